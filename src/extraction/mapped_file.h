#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace orvik {

// A whole file read through a memory map rather than copied, so a large document
// costs only the pages that are touched; mapped only where that is safe, read
// otherwise. The bytes stay valid while the object lives.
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

private:
    QFile file_;
    uchar* map_ = nullptr;
    QByteArray copy_;  // used only when the file cannot be mapped
    QByteArray bytes_;
    bool open_ = false;
};

}  // namespace orvik
