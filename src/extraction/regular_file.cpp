#include "extraction/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace orvik {
namespace {

int openRetrying(const char* path, int flags) {
    int fd;
    do {
        fd = ::open(path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

RegularFile::RegularFile(const QString& path) {
    // O_PATH only names the file: not even a pipe's open is run, so nothing can block
    // and no pipe ever sees a reader.
    const int named = openRetrying(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (named < 0) {
        error_ = errno;
        return;
    }
    if (::fstat(named, &status_) != 0) {
        error_ = errno;
    } else if (!S_ISREG(status_.st_mode)) {
        error_ = S_ISDIR(status_.st_mode) ? EISDIR : ENODEV;
    } else {
        // Reopening through the descriptor opens the same file, with the permission
        // check of a real open.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(named);
        fd_ = openRetrying(self.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) error_ = errno;
    }
    ::close(named);
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

QByteArray RegularFile::descriptorPath() const {
    return "/proc/self/fd/" + QByteArray::number(fd_);
}

}  // namespace orvik
