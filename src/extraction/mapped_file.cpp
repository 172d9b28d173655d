/*
 * Loads a whole file as one read-only byte array, through a memory map on the file systems listed
 * here and through read() elsewhere or when mapping fails. The constructor does all the work and
 * sets open_ last, so after a failure isOpen() stays false and bytes() stays empty. Neither way
 * locks the file, so changed() has to be asked after the bytes have been used, not before.
 */
#include "extraction/mapped_file.h"

#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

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
    if (!file_.isOpen()) return;
    const qint64 size = file_.status().st_size;
    // mmap refuses a length of zero, so an empty file counts as open with no map and no bytes.
    if (size == 0) {
        open_ = true;
        return;
    }
    const int fd = file_.descriptor();
    struct statfs fileSystem {};
    const bool mapSafe =
        ::fstatfs(fd, &fileSystem) == 0 && isMapSafeFileSystem(qint64(fileSystem.f_type));
    if (mapSafe && size > 0 && quint64(size) <= quint64(std::numeric_limits<qsizetype>::max())) {
        void* map = ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            map_ = map;
            mapSize_ = size_t(size);
            bytes_ = QByteArray::fromRawData(static_cast<const char*>(map), qsizetype(size));
            open_ = true;
            return;
        }
    }
    // Not safe to map here, or the map failed; read instead.
    if (quint64(size) > quint64(std::numeric_limits<qsizetype>::max())) return;
    copy_.resize(qsizetype(size));
    qsizetype total = 0;
    while (total < copy_.size()) {
        const ssize_t got = ::read(fd, copy_.data() + total, size_t(copy_.size() - total));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            copy_.clear();
            return;
        }
        if (got == 0) break;
        total += got;
    }
    // A file of 100 bytes that ends after 60 sets this, and changed() then answers true without
    // another fstat.
    shortRead_ = total != size;
    copy_.truncate(total);
    bytes_ = copy_;
    open_ = true;
}

MappedFile::~MappedFile() {
    // When mapped, bytes_ points into the map, so it is dropped before the pages go. A QByteArray
    // copied from bytes() points there too and must not outlive this object.
    bytes_.clear();
    if (map_) ::munmap(map_, mapSize_);
}

bool MappedFile::changed() const {
    if (!open_) return false;
    if (shortRead_) return true;
    struct stat now {};
    return ::fstat(file_.descriptor(), &now) != 0 || !sameFile(now, file_.status());
}

}  // namespace orvik
