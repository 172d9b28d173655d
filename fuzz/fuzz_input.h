#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

}  // namespace orvik::fuzz
