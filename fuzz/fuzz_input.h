#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "extraction/content_extractor.h"

namespace orvik::fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Text from fuzz bytes: the first byte picks UTF-8 (with repair) or raw UTF-16, so
// lone surrogates and odd code units reach the code too.
inline QString text(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    if (data[0] & 1)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(data + 1),
                                  qsizetype((size - 1) / 2));
    return QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
}

// A property that does not hold is a finding, like a crash.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

// Fuzz bytes as a picture file: the first byte picks the extension (the index in sorted
// order), the rest is the file. Empty when there is nothing to write or it cannot be written.
inline QString pictureFile(const uint8_t* data, size_t size) {
    static const QStringList extensions = [] {
        QStringList list = ContentExtractor::imageExtensions().values();
        std::sort(list.begin(), list.end());
        return list;
    }();
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/picture_fuzz-XXXXXX"));
    if (size < 1 || !dir.isValid()) return {};
    const QString path =
        dir.filePath(QStringLiteral("input.") + extensions[data[0] % extensions.size()]);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    return path;
}

}  // namespace orvik::fuzz
