#include "platform/file_tags.h"

#include <sys/xattr.h>

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <cerrno>

namespace orvik::FileTags {

std::optional<QStringList> read(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    QByteArray value;
    // The attribute may grow between the size query and the read: ask again then.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = getxattr(name.constData(), kAttributeName, nullptr, 0);
        if (size < 0) {
            if (errno == ENODATA) return QStringList();
            return std::nullopt;
        }
        value.resize(size);
        const ssize_t got = getxattr(name.constData(), kAttributeName, value.data(), size);
        if (got >= 0) {
            value.resize(got);
            // Text that is not UTF-8 cannot be rewritten faithfully: report it unreadable.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
            const QString text = decoder(value);
            if (decoder.hasError()) return std::nullopt;
            return text.split(u',', Qt::SkipEmptyParts);
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

bool write(const QString& path, const QStringList& tags) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray value = tags.join(u',').toUtf8();
    return setxattr(name.constData(), kAttributeName, value.constData(), size_t(value.size()), 0) ==
           0;
}

}  // namespace orvik::FileTags
