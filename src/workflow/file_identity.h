#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvik {

// Which file a row stands for: the folder it was found in and the regular file in it
// that was read. A rename moves that file only, so whatever another program has put at
// the same path meanwhile (a folder, another file saved over it, a link to elsewhere) is
// never moved.
struct FileIdentity {
    quint64 folderDevice = 0;
    quint64 folderInode = 0;
    // The folder's path as the system resolved it when it was found: free of links, so
    // it is opened again without following any.
    QByteArray folder;
    // The regular file; both 0 when the entry was no regular file.
    quint64 device = 0;
    quint64 inode = 0;

    bool isFile() const { return device != 0 || inode != 0; }
    bool operator==(const FileIdentity&) const = default;

    // The folder and the regular file at `path` as they are now; nothing when the folder
    // cannot be opened. A link or anything but a regular file gives no file.
    static std::optional<FileIdentity> of(const QString& path);
    // The folder open at `folderFd` (any descriptor of it), with no file yet.
    static std::optional<FileIdentity> ofFolder(int folderFd);

    // The same folder with the file now at `path` in it, when the path still leads into
    // this folder and names a regular file there; else nothing.
    std::optional<FileIdentity> reread(const QString& path) const;

    // A descriptor (O_PATH) of the recorded folder, reached without following a link and
    // checked to be that folder; -1 otherwise. The caller closes it.
    int openFolder() const;
};

// A descriptor, closed with the object.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A descriptor of the folder at `path`, walked one component at a time without following
// a link; -1 (errno set) otherwise. The caller closes it.
int openFolderWithoutLinks(const QByteArray& path);

}  // namespace orvik
