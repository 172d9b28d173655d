#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QString>

#include "extraction/regular_file.h"

namespace orvik {

// A whole file read through a memory map rather than copied, so a large document
// costs only the pages that are touched; mapped only where that is safe, read
// otherwise. The bytes stay valid while the object lives.
//
// A mapped file that is cut short while it is read would end the process on the next
// touch of a page that is gone: read it under a TruncationGuard.
class MappedFile {
public:
    // Whether files on a file system of this type (statfs f_type) may be mapped: local
    // disk and memory file systems. On network, FUSE and removable-media file systems
    // a failing read of a mapped page kills the process, where read() reports an error.
    static bool isMapSafeFileSystem(qint64 type);

    explicit MappedFile(const QString& path);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // Whether the file could be opened and read (an empty file is read).
    bool isOpen() const { return open_; }
    // The file's bytes, without a copy; empty when it could not be read.
    const QByteArray& bytes() const { return bytes_; }
    bool isMapped() const { return map_ != nullptr; }
    // The file read from; checked to be a regular file on its own descriptor.
    const RegularFile& file() const { return file_; }

    // Whether the file was cut short or written to since it was opened, as far as can be
    // told: a short read, or another size or modification time now.
    bool changed() const;

private:
    RegularFile file_;
    void* map_ = nullptr;
    size_t mapSize_ = 0;
    QByteArray copy_;  // used only when the file cannot be mapped
    QByteArray bytes_;
    bool shortRead_ = false;
    bool open_ = false;
};

}  // namespace orvik
