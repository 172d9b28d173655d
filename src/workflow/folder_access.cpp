/*
 * Decides whether a folder may be used, trying the cheapest source first: folders started in this
 * run, then stored bookmarks, then the chooser. The first two run in startAccessing, and
 * ensureAccess adds the chooser and remembers refusals. All functions share one process-wide
 * state, whose paths are compared in cleaned form. Stored grants are read strictly for use but
 * leniently as the base for adding or removing one, so a single bad value does not wipe the rest.
 */
#include "workflow/folder_access.h"

#include <QDir>

#include "platform/ui_language_bundle.h"
#include "platform/folder_bookmarks.h"
#include "platform/settings_keys.h"

namespace orvik::FolderAccess {
namespace {

// `active` maps the cleaned path or stored key to the path access was started with; the two can
// differ once a bookmark resolves elsewhere.
struct State {
    QMap<QString, QString> active;
    QSet<QString> declined;
    FolderChooser chooser;
    FolderBookmarks* bookmarks = nullptr;
};

State& state() {
    static State s;
    return s;
}

FolderBookmarks& bookmarks() {
    FolderBookmarks* b = state().bookmarks;
    return b ? *b : FolderBookmarks::standard();
}

// Works on the text alone: "/a/x/../b/" becomes "/a/b", while symbolic links stay unresolved.
QString standardized(const QString& path) { return QDir::cleanPath(path); }

// The base for writing the grants back: every data value that is stored, so that one
// unreadable value does not cost the user the other grants.
Defaults::DataDictionary writableBookmarks() {
    return Defaults::standard()
        .dataDictionary(SettingsKey::folderBookmarks)
        .value_or(Defaults::DataDictionary());
}

// Replaces the whole stored dictionary, so callers pass every grant to be kept, not just the
// changed one.
void store(const Defaults::DataDictionary& grants) {
    Defaults& defaults = Defaults::standard();
    // Grants that do not all read as data are kept as the file has them before they are
    // written anew; without that copy nothing is written.
    if (defaults.contains(SettingsKey::folderBookmarks.key) &&
        !defaults.strictDataDictionary(SettingsKey::folderBookmarks))
        defaults.keepFileAsideBeforeWriting();
    defaults.setDataDictionary(SettingsKey::folderBookmarks, grants);
}

}  // namespace

void setFolderChooser(FolderChooser chooser) { state().chooser = std::move(chooser); }

bool isInside(const QString& path, const QStringList& folders) {
    for (const QString& folder : folders) {
        if (path == folder) return true;
        // The root already ends in a slash; a second one would give "//", which no cleaned path
        // starts with.
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        if (path.startsWith(prefix)) return true;
    }
    return false;
}

Defaults::DataDictionary storedBookmarks() {
    return Defaults::standard()
        .strictDataDictionary(SettingsKey::folderBookmarks)
        .value_or(Defaults::DataDictionary());
}

const QMap<QString, QString>& activeFolders() { return state().active; }

QSet<QString>& declinedFolders() { return state().declined; }

bool startAccessing(const QString& path) {
    const QString p = standardized(path);
    State& s = state();
    if (isInside(p, s.active.keys())) return true;

    Defaults::DataDictionary grants = storedBookmarks();
    for (auto it = grants.cbegin(); it != grants.cend(); ++it) {
        const QString& key = it.key();
        if (!isInside(p, {key})) continue;
        const std::optional<FolderBookmarks::Resolved> resolved = bookmarks().resolve(it.value());
        // A grant that does not resolve or start is passed over, since another stored folder may
        // also cover the path.
        if (!resolved) continue;
        if (!bookmarks().startAccessing(resolved->path)) continue;
        // A stale bookmark still gave access. If no fresh one can be made, the old data stays
        // stored and the call succeeds all the same.
        if (resolved->stale) {
            if (const std::optional<QByteArray> fresh = bookmarks().make(resolved->path)) {
                Defaults::DataDictionary renewed = grants;
                renewed.insert(key, *fresh);
                store(renewed);
            }
        }
        s.active.insert(key, resolved->path);
        return true;
    }
    return false;
}

void addFolder(const QString& folderPath) {
    bookmarks().startAccessing(folderPath);
    const QString key = standardized(folderPath);
    state().active.insert(key, folderPath);
    const std::optional<QByteArray> data = bookmarks().make(folderPath);
    if (!data) return;  // reachable in this run only
    Defaults::DataDictionary grants = writableBookmarks();
    grants.insert(key, *data);
    store(grants);
}

bool ensureAccess(const QString& folderPath) {
    if (startAccessing(folderPath)) return true;
    const QString key = standardized(folderPath);
    State& s = state();
    if (s.declined.contains(key)) return false;

    std::optional<QString> chosen;
    // Calling an empty std::function would throw, so without a chooser `chosen` stays absent and
    // the folder ends up declined.
    if (s.chooser) {
        chosen = s.chooser(FolderRequest{
            folderPath,
            localized(
                QT_TRANSLATE_NOOP3("Orvik", "To rename files here, allow access to this folder.",
                                   "Open-panel message asking for folder access before renaming")),
            localized(QT_TRANSLATE_NOOP3("Orvik", "Allow",
                                         "Open-panel confirm button granting folder access")),
        });
    }
    if (chosen && !chosen->isEmpty() && bookmarks().startAccessing(*chosen)) {
        // Asked for "/a/b", choosing "/a" gives true; choosing "/c" stores that grant but gives
        // false.
        addFolder(*chosen);
        // A folder that does not hold this one is granted but not counted as declined,
        // so the next file of this folder asks again.
        return isInside(key, {standardized(*chosen)});
    }
    s.declined.insert(key);
    return false;
}

// The path is looked up as given, so pass the key exactly as listed.
void removeFolder(const QString& folderPath) {
    State& s = state();
    const auto active = s.active.constFind(folderPath);
    if (active != s.active.cend()) {
        // Copied first, because removing the entry invalidates the iterator.
        const QString url = active.value();
        s.active.remove(folderPath);
        bookmarks().stopAccessing(url);
    }
    Defaults::DataDictionary grants = writableBookmarks();
    grants.remove(folderPath);
    store(grants);
}

// The chooser and the stored grants are kept.
void resetForTesting(FolderBookmarks* replacement) {
    State& s = state();
    s.active.clear();
    s.declined.clear();
    s.bookmarks = replacement;
}

}  // namespace orvik::FolderAccess
