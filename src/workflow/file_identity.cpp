#include "workflow/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "workflow/path_parts.h"

namespace orvik {
namespace {

// The path the system holds for an open folder.
QByteArray pathOf(int fd) {
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    QByteArray buffer(4096, '\0');
    const ssize_t n = ::readlink(link.constData(), buffer.data(), size_t(buffer.size()));
    if (n <= 0 || n >= buffer.size()) return {};
    buffer.truncate(qsizetype(n));
    // Only a path will do to open it again (a removed folder's path opens no folder, or
    // another whose identity does not match).
    if (!buffer.startsWith('/')) return {};
    return buffer;
}

}  // namespace

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

int openFolderWithoutLinks(const QByteArray& path) {
    if (!path.startsWith('/')) {
        errno = ENOENT;
        return -1;
    }
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& part : path.split('/')) {
        if (fd < 0) return -1;
        if (part.isEmpty() || part == ".") continue;
        // ".." would step out of the folder the path names.
        const int next = part == ".." ? (errno = ELOOP, -1)
                                      : ::openat(fd, part.constData(),
                                                 O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(fd);
        errno = error;
        fd = next;
    }
    // O_PATH with O_NOFOLLOW would open a link itself: only a folder will do.
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))) {
        ::close(fd);
        errno = ENOTDIR;
        return -1;
    }
    return fd;
}

std::optional<FileIdentity> FileIdentity::ofFolder(int folderFd) {
    struct stat st {};
    if (::fstat(folderFd, &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    FileIdentity identity;
    identity.folderDevice = quint64(st.st_dev);
    identity.folderInode = quint64(st.st_ino);
    identity.folder = pathOf(folderFd);
    if (identity.folder.isEmpty()) return std::nullopt;
    return identity;
}

std::optional<FileIdentity> FileIdentity::of(const QString& path) {
    // The folder as the user's path leads to it, links and all: the user chose it so.
    const Descriptor folder(::open(QFile::encodeName(PathParts::folder(path)).constData(),
                                   O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return std::nullopt;
    std::optional<FileIdentity> identity = ofFolder(folder.get());
    if (!identity) return std::nullopt;
    struct stat st {};
    const QByteArray name = QFile::encodeName(PathParts::lastComponent(path));
    if (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode)) {
        identity->device = quint64(st.st_dev);
        identity->inode = quint64(st.st_ino);
    }
    return identity;
}

int FileIdentity::openFolder() const {
    const int fd = openFolderWithoutLinks(folder);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || quint64(st.st_dev) != folderDevice ||
        quint64(st.st_ino) != folderInode) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<FileIdentity> FileIdentity::reread(const QString& path) const {
    // Whoever reads by `path` follows its links: it must still lead into this folder.
    struct stat viaPath {};
    if (::stat(QFile::encodeName(PathParts::folder(path)).constData(), &viaPath) != 0 ||
        quint64(viaPath.st_dev) != folderDevice || quint64(viaPath.st_ino) != folderInode)
        return std::nullopt;
    const Descriptor fd(openFolder());
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    const QByteArray name = QFile::encodeName(PathParts::lastComponent(path));
    if (::fstatat(fd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
        return std::nullopt;
    FileIdentity now = *this;
    now.device = quint64(st.st_dev);
    now.inode = quint64(st.st_ino);
    return now;
}

}  // namespace orvik
