#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// A small reader for the zip archives Office documents are: it lists the central
// directory and extracts single stored or deflated entries, up to a size cap. No
// ZIP64, no encryption, no multi-disk archives, no checksum test. It never fails
// loudly and never reads outside the given bytes: a malformed archive yields fewer
// entries or no data.
namespace orvik::ZipFile {

// One central-directory record.
struct Entry {
    QString name;       // UTF-8 with repair: ill-formed bytes become U+FFFD
    qint64 method = 0;  // 0 stored, 8 deflate
    qint64 compressedSize = 0;
    qint64 uncompressedSize = 0;
    qint64 localHeaderOffset = 0;

    bool operator==(const Entry&) const = default;
};

// Offset of the end-of-central-directory record, searched backwards over the last
// 22 + 65,535 bytes.
std::optional<qsizetype> findEndOfCentralDirectory(const QByteArray& bytes);

// The little-endian 32-bit value at `offset`. Callers make sure offset + 4 <= size;
// out of range answers 0 rather than reading past the end.
quint32 readUInt32(const QByteArray& bytes, qsizetype offset);

// The central directory's records in directory order; possibly empty.
QList<Entry> entries(const QByteArray& bytes);

// Where the entry lies in the archive: from its local header to the end of its data, as
// offsets [begin, end); none when the local header is not there or the data runs past the
// end. Records of a sound archive never share bytes.
std::optional<std::pair<qint64, qint64>> extent(const Entry& entry, const QByteArray& bytes);

// The entry's uncompressed bytes, at most `maxLength` of them; none when the entry
// cannot be extracted. A deflated entry whose stream does not fill
// min(maxLength, uncompressedSize) gives none.
std::optional<QByteArray> extract(const Entry& entry, const QByteArray& bytes, qint64 maxLength);

}  // namespace orvik::ZipFile
