#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace orvik {

// A whole file read through a memory map rather than copied, so a large document
// costs only the pages that are touched. The bytes stay valid while the object
// lives.
class MappedFile {
public:
    explicit MappedFile(const QString& path);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // Whether the file could be opened and read (an empty file is read).
    bool isOpen() const { return open_; }
    // The file's bytes, without a copy; empty when it could not be read.
    const QByteArray& bytes() const { return bytes_; }

private:
    QFile file_;
    uchar* map_ = nullptr;
    QByteArray copy_;  // used only when the file cannot be mapped
    QByteArray bytes_;
    bool open_ = false;
};

}  // namespace orvik
