/*
 * Turns an absolute folder path into UTF-8 bytes without looking at the disk, and turns them back
 * only while a directory stands there.
 */
#include "platform/folder_bookmarks.h"

#include <QDir>
#include <QFileInfo>

namespace orvik {
namespace {

class PathBookmarks final : public FolderBookmarks {
public:
    std::optional<QByteArray> make(const QString& folderPath) override {
        // A relative path would name another folder once the working directory changed.
        if (!QDir::isAbsolutePath(folderPath)) return std::nullopt;
        // Cleaned as text, links not followed: "/srv/a/../b/" is kept as "/srv/b".
        return QDir::cleanPath(folderPath).toUtf8();
    }

    std::optional<Resolved> resolve(const QByteArray& data) override {
        const QString path = QString::fromUtf8(data);
        // A folder that is gone cannot be found again, as with a real bookmark.
        if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo(path).isDir())
            return std::nullopt;
        return Resolved{QDir::cleanPath(path), false};
    }

    bool startAccessing(const QString&) override { return true; }
    void stopAccessing(const QString&) override {}
};

}  // namespace

FolderBookmarks& FolderBookmarks::standard() {
    // Built on the first call, once even if threads race.
    static PathBookmarks bookmarks;
    return bookmarks;
}

}  // namespace orvik
