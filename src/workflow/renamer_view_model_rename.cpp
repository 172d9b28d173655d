// RenamerViewModel, renaming one file: the Finder way where it may be used, else the
// direct one.

#include "platform/ui_language_bundle.h"
#include "platform/file_system_error.h"
#include "platform/script_runner.h"
#include "workflow/file_renamer.h"
#include "workflow/finder_renamer.h"
#include "workflow/finder_tags.h"
#include "workflow/folder_access.h"
#include "workflow/logging.h"
#include "workflow/path_parts.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace orvik {

void RenamerViewModel::setFinderWay(FinderPermissionCheck permission, ScriptRunner* runner) {
    finderPermission_ = permission ? std::move(permission) : &FinderPermission::determine;
    scriptRunner_ = runner ? runner : &ScriptRunner::standard();
}

void RenamerViewModel::rename(const QUuid& id) {
    const auto row = indexOfID(id);
    if (!row || !files_[*row].isRenamable()) return;
    FolderAccess::declinedFolders().clear();
    renameItem(*row);
}

namespace {

// A failed attempt, classified once where it is caught: its kind decides what the rename
// does next, its message is what the row shows when it stops there.
struct RenameFailure {
    enum class Kind {
        automationDenied,  // Finder may not be controlled: the direct way is tried
        noPermission,      // the folder refused: access may be asked for
        other,
    };
    Kind kind = Kind::other;
    QString message;
};

}  // namespace

void RenamerViewModel::renameItem(int index) {
    if (index < 0 || index >= files_.size()) return;
    using Kind = RenameFailure::Kind;
    // Looked up by id after each attempt: the access panel runs an event loop, during
    // which suggestion results and deliveries may change the list.
    const QUuid id = files_[index].id;
    auto attempt = [&](RenameWay way) -> std::optional<RenameFailure> {
        const auto row = indexOfID(id);
        if (!row) return std::nullopt;
        try {
            performRename(*row, way);
            return std::nullopt;
        } catch (const FinderRenameError& error) {
            return RenameFailure{error.kind() == FinderRenameError::automationDenied
                                     ? Kind::automationDenied
                                     : Kind::other,
                                 error.localizedDescription()};
        } catch (const FileSystemError& error) {
            return RenameFailure{error.isNoPermission() ? Kind::noPermission : Kind::other,
                                 error.localizedDescription()};
        } catch (const Error& error) {
            return RenameFailure{Kind::other, error.localizedDescription()};
        } catch (const std::exception& error) {
            return RenameFailure{Kind::other, QString::fromLocal8Bit(error.what())};
        } catch (...) {
            return RenameFailure{Kind::other, {}};
        }
    };
    auto fail = [&](const QString& message) {
        qCWarning(workflowLog).noquote() << "a rename failed:" << message;
        if (const auto row = indexOfID(id)) {
            changeFile(*row, [&](FileItem& f) { f.status = FileItem::Status::failed(message); });
        }
    };

    if (finderPermission_(FinderPermission::Prompt::never) == FinderPermission::granted) {
        const std::optional<RenameFailure> failure = attempt(RenameWay::finder);
        if (!failure) return;
        if (failure->kind != Kind::automationDenied) {
            fail(failure->message);
            return;
        }
    }

    const QString folder = PathParts::folder(files_[index].url);
    FolderAccess::startAccessing(folder);
    const std::optional<RenameFailure> failure = attempt(RenameWay::direct);
    if (!failure) return;
    if (failure->kind != Kind::noPermission) {
        fail(failure->message);
        return;
    }
    // The access panel runs an event loop and the window repaints under it: what this
    // action renamed so far is stored before it shows.
    renameLog_.flush();
    if (!FolderAccess::ensureAccess(folder)) {
        fail(localized(QT_TRANSLATE_NOOP3("Orvik", "No permission to rename in this folder.",
                                          "Error when the user declined folder access for "
                                          "renaming")));
        return;
    }
    if (const std::optional<RenameFailure> retry = attempt(RenameWay::direct)) fail(retry->message);
}

void RenamerViewModel::performRename(int index, RenameWay way) {
    const FileItem copy = files_.at(index);
    // The direct way moves only the file that was read, in the folder it was found in.
    const QString newPath =
        way == RenameWay::finder
            ? FinderRenamer::rename(copy.url, copy.suggestedName, *scriptRunner_)
        : copy.identity ? FileRenamer::rename(copy.url, copy.suggestedName, *copy.identity)
                        : throw RenameError(RenameError::changedSinceRead);
    // The file has moved: neither the tags nor the history may turn that into a failure.
    try {
        FinderTags::apply(copy.suggestedTags, newPath);
    } catch (...) {
    }
    try {
        renameLog_.record(copy.url, newPath);
    } catch (...) {
    }
    changeFile(index, [&](FileItem& f) {
        f.previousName = PathParts::lastComponent(copy.url);
        f.url = newPath;
        f.status = FileItem::Status::renamed();
    });
    qCDebug(workflowLog).noquote() << "renamed file" << copy.id.toString(QUuid::WithoutBraces);
}

}  // namespace orvik
