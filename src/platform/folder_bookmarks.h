#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvik {

// Lasting grants to folders. There is no sandbox here: a bookmark is the folder's path,
// it resolves while that folder exists, it is never stale and starting access always
// succeeds. Tests put a fake in its place to exercise renewal and refusal.
class FolderBookmarks {
public:
    struct Resolved {
        QString path;
        bool stale = false;
    };

    virtual ~FolderBookmarks() = default;

    // Data from which a later run finds the folder again; absent when it cannot be made.
    virtual std::optional<QByteArray> make(const QString& folderPath) = 0;
    // The folder the data names; absent when it cannot be resolved.
    virtual std::optional<Resolved> resolve(const QByteArray& data) = 0;
    virtual bool startAccessing(const QString& folderPath) = 0;
    virtual void stopAccessing(const QString& folderPath) = 0;

    // The implementation of this platform.
    static FolderBookmarks& standard();
};

}  // namespace orvik
