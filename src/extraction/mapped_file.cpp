#include "extraction/mapped_file.h"

#include <sys/vfs.h>

#include <QFileInfo>

namespace orvik {
namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

bool MappedFile::isMapSafeFileSystem(qint64 type) {
    switch (quint32(type)) {
        case 0xEF53:      // ext2, ext3, ext4
        case 0x58465342:  // xfs
        case 0x9123683E:  // btrfs
        case 0xF2F52010:  // f2fs
        case 0x2FC12FC1:  // zfs
        case 0xCA451A4E:  // bcachefs
        case 0x01021994:  // tmpfs
        case 0x858458F6:  // ramfs
        case 0x794C7630:  // overlayfs
            return true;
        default:
            return false;
    }
}

MappedFile::MappedFile(const QString& path) : file_(path) {
    // Only regular files: a pipe or device under a document name must not block.
    if (!QFileInfo(path).isFile() || !file_.open(QIODevice::ReadOnly)) return;
    if (::fstat(file_.handle(), &opened_) != 0) return;
    const qint64 size = opened_.st_size;
    if (size == 0) {
        open_ = true;
        return;
    }
    struct statfs fileSystem {};
    const bool mapSafe = ::fstatfs(file_.handle(), &fileSystem) == 0 &&
                         isMapSafeFileSystem(qint64(fileSystem.f_type));
    if (mapSafe && size > 0 && size <= qint64(std::numeric_limits<qsizetype>::max())) {
        map_ = file_.map(0, size);
        if (map_) {
            bytes_ = QByteArray::fromRawData(reinterpret_cast<const char*>(map_), qsizetype(size));
            open_ = true;
            return;
        }
    }
    // Not safe to map here, or the map failed; read instead.
    copy_ = file_.readAll();
    if (file_.error() != QFileDevice::NoError) {
        copy_.clear();
        return;
    }
    shortRead_ = copy_.size() != size;
    bytes_ = copy_;
    open_ = true;
}

MappedFile::~MappedFile() {
    bytes_.clear();
    if (map_) file_.unmap(map_);
}

bool MappedFile::changed() const {
    if (!open_) return false;
    if (shortRead_) return true;
    struct stat now {};
    return ::fstat(file_.handle(), &now) != 0 || !sameFile(now, opened_);
}

}  // namespace orvik
