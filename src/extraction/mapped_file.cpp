#include "extraction/mapped_file.h"

#include <QFileInfo>

namespace orvik {

MappedFile::MappedFile(const QString& path) : file_(path) {
    // Only regular files: a pipe or device under a document name must not block.
    if (!QFileInfo(path).isFile() || !file_.open(QIODevice::ReadOnly)) return;
    const qint64 size = file_.size();
    if (size == 0) {
        open_ = true;
        return;
    }
    if (size > 0 && size <= qint64(std::numeric_limits<qsizetype>::max())) {
        map_ = file_.map(0, size);
        if (map_) {
            bytes_ = QByteArray::fromRawData(reinterpret_cast<const char*>(map_), qsizetype(size));
            open_ = true;
            return;
        }
    }
    // Some file systems cannot map; read instead.
    copy_ = file_.readAll();
    if (file_.error() != QFileDevice::NoError) {
        copy_.clear();
        return;
    }
    bytes_ = copy_;
    open_ = true;
}

MappedFile::~MappedFile() {
    bytes_.clear();
    if (map_) file_.unmap(map_);
}

}  // namespace orvik
