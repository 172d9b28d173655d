#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QString>

namespace orvik {

// A regular file opened for reading. What the path names is checked on the descriptor
// itself, before anything opens it for reading, so a pipe or device put in the file's
// place at any moment can neither block a reader nor be read. Libraries that open files
// by name are given descriptorPath(), which names this very file, not the path again.
class RegularFile {
public:
    explicit RegularFile(const QString& path);
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    bool isOpen() const { return fd_ >= 0; }
    // Why it is not open: the error of opening, EISDIR for a folder, ENODEV for anything
    // else that is not a regular file.
    int error() const { return error_; }
    int descriptor() const { return fd_; }
    // The file's status when it was opened.
    const struct stat& status() const { return status_; }
    // "/proc/self/fd/N": opening it opens this file, whatever the path names by then.
    QByteArray descriptorPath() const;

private:
    int fd_ = -1;
    int error_ = 0;
    struct stat status_ {};
};

}  // namespace orvik
