#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/defaults.h"

namespace orvik {

class FolderBookmarks;

// The process-wide folder grants: stored under "folderBookmarks" (folder path to bookmark
// data), the folders whose access was started in this run, and the folders whose access
// panel was refused during the current rename action. Main thread only.
namespace FolderAccess {

// The open panel that asks for a folder: folders only, one item, opened in `directory`,
// with `message` and the confirm button `confirmLabel`. Returns the chosen folder, or
// absent when cancelled.
struct FolderRequest {
    QString directory;
    QString message;
    QString confirmLabel;
};
using FolderChooser = std::function<std::optional<QString>(const FolderRequest&)>;

// The UI layer installs the modal panel; until then every request counts as cancelled.
void setFolderChooser(FolderChooser chooser);

// True when `path` equals one of the folders or lies below one ("/a/b" covers "/a/b/c"
// but not "/a/bc").
bool isInside(const QString& path, const QStringList& folders);

// The stored grants; empty when nothing is stored or any value is not data.
Defaults::DataDictionary storedBookmarks();

// Folder path -> folder, for the folders whose access was started in this run.
const QMap<QString, QString>& activeFolders();

// Folders whose panel was cancelled in the current rename action. Each rename action
// (one row's Rename, Rename All) empties it first.
QSet<QString>& declinedFolders();

// Whether access to a folder containing `path` (a file or a folder) is now started,
// through this run's folders or a stored grant. Never shows anything.
bool startAccessing(const QString& path);

// Grants a folder the user just chose: starts access and stores its grant.
void addFolder(const QString& folderPath);

// Whether `folderPath` can now be reached, asking with the open panel when no grant
// covers it (unless it was refused earlier in this rename action).
bool ensureAccess(const QString& folderPath);

// Stops access to a listed folder and deletes its grant.
void removeFolder(const QString& folderPath);

// Tests: forget this run's folders and declined folders, and use `bookmarks` (nullptr:
// the platform's own) from now on.
void resetForTesting(FolderBookmarks* bookmarks = nullptr);

}  // namespace FolderAccess

}  // namespace orvik
