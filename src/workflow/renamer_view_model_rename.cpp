// RenamerViewModel, renaming one file: the Finder way where it may be used, else the
// direct one.

#include "platform/ui_language_bundle.h"
#include "platform/file_system_error.h"
#include "platform/script_runner.h"
#include "workflow/file_renamer.h"
#include "workflow/finder_renamer.h"
#include "workflow/finder_tags.h"
#include "workflow/folder_access.h"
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

// The text a failed rename shows.
QString describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.localizedDescription();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return {};
    }
}

}  // namespace

void RenamerViewModel::renameItem(int index) {
    if (index < 0 || index >= files_.size()) return;
    // Looked up by id after each attempt: the access panel runs an event loop, during
    // which suggestion results and deliveries may change the list.
    const QUuid id = files_[index].id;
    auto attempt = [&](RenameWay way) -> std::exception_ptr {
        const auto row = indexOfID(id);
        if (!row) return {};
        try {
            performRename(*row, way);
            return {};
        } catch (...) {
            return std::current_exception();
        }
    };
    auto fail = [&](const QString& message) {
        if (const auto row = indexOfID(id)) {
            changeFile(*row, [&](FileItem& f) { f.status = FileItem::Status::failed(message); });
        }
    };

    if (finderPermission_(FinderPermission::Prompt::never) == FinderPermission::granted) {
        const std::exception_ptr failure = attempt(RenameWay::finder);
        if (!failure) return;
        bool automationDenied = false;
        try {
            std::rethrow_exception(failure);
        } catch (const FinderRenameError& error) {
            automationDenied = error.kind() == FinderRenameError::automationDenied;
        } catch (...) {
        }
        if (!automationDenied) {
            fail(describe(failure));
            return;
        }
    }

    const QString folder = PathParts::folder(files_[index].url);
    FolderAccess::startAccessing(folder);
    const std::exception_ptr failure = attempt(RenameWay::direct);
    if (!failure) return;
    bool noPermission = false;
    try {
        std::rethrow_exception(failure);
    } catch (const FileSystemError& error) {
        noPermission = error.isNoPermission();
    } catch (...) {
    }
    if (!noPermission) {
        fail(describe(failure));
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
    if (const std::exception_ptr retry = attempt(RenameWay::direct)) fail(describe(retry));
}

void RenamerViewModel::performRename(int index, RenameWay way) {
    const FileItem copy = files_.at(index);
    const QString newPath =
        way == RenameWay::direct
            ? FileRenamer::rename(copy.url, copy.suggestedName)
            : FinderRenamer::rename(copy.url, copy.suggestedName, *scriptRunner_);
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
}

}  // namespace orvik
