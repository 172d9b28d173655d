/*
 * Reads zip structures straight from a byte array. The end record is found from the back and leads
 * to the central directory, whose records become entries; an entry's offset then leads to its
 * local header and the data behind it. No state is kept between calls, so an entry must be used
 * with the same bytes it was listed from. Malformed input ends a listing early or gives no value.
 */
#include "extraction/zip_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace orvik::ZipFile {
namespace {

constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;
constexpr qint64 kEndRecordSize = 22;
// The comment after the end record has a 16-bit length, so the record cannot begin further from
// the end than this plus its own 22 bytes.
constexpr qint64 kMaxCommentLength = 65535;
// The fixed part of a record; name, extra field and comment follow it in that order.
constexpr qint64 kCentralRecordSize = 46;
constexpr qint64 kLocalHeaderSize = 30;

// Every offset below is computed in 64 bits from 16- and 32-bit fields, so sums
// cannot wrap; each read checks its own bounds as well.
quint16 readUInt16(const QByteArray& bytes, qint64 offset) {
    if (offset < 0 || offset + 2 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
    return quint16(p[0] | (p[1] << 8));
}

// Raw DEFLATE into a buffer of fixed size; answers the number of bytes written,
// never more than the buffer holds. A damaged or short stream gives fewer.
qint64 inflateInto(const char* source, qint64 sourceLength, char* destination,
                   qint64 destinationLength) {
    z_stream stream{};
    // Zip entries hold bare DEFLATE data, which zlib reads when the window bits are negative.
    if (inflateInit2(&stream, -15) != Z_OK) return 0;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(source));
    stream.next_out = reinterpret_cast<Bytef*>(destination);
    qint64 inputLeft = sourceLength;
    qint64 outputLeft = destinationLength;
    constexpr qint64 kStep = 1 << 30;  // zlib counts in 32 bits
    for (;;) {
        // Input and output are refilled separately, in steps of at most 1 GiB, whenever zlib has
        // used up its share. The sums left shrink at once, so zero means that all has been handed
        // over.
        if (stream.avail_in == 0 && inputLeft > 0) {
            stream.avail_in = uInt(std::min(inputLeft, kStep));
            inputLeft -= stream.avail_in;
        }
        if (stream.avail_out == 0 && outputLeft > 0) {
            stream.avail_out = uInt(std::min(outputLeft, kStep));
            outputLeft -= stream.avail_out;
        }
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) break;
        if (status != Z_OK) break;  // damaged data, or no progress possible
        if (stream.avail_out == 0 && outputLeft == 0) break;  // buffer full
        if (stream.avail_in == 0 && inputLeft == 0) break;    // input used up
    }
    // Holds however the loop ended; the caller compares it with the length it expected.
    const qint64 written = qint64(stream.total_out);
    inflateEnd(&stream);
    return written;
}

// UTF-8 with repair the way Unicode recommends: each maximal ill-formed subpart
// (a bad lead byte, or a lead byte with the continuation bytes that fit it before the
// sequence breaks off) becomes one U+FFFD. The decoder of QString gives one per byte.
QString decodeName(const char* data, qint64 size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    QString name;
    name.reserve(qsizetype(size));
    qint64 i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            name.append(QChar(c));
            ++i;
            continue;
        }
        int length = 0;
        // Bounds for the first continuation byte alone; later ones may be 80 to BF. The narrower
        // values set below shut out overlong forms after E0 and F0, surrogates after ED and values
        // above U+10FFFF after F4.
        unsigned char low = 0x80, high = 0xBF;
        char32_t value = 0;
        // Bytes that match none of these ranges, such as a lone continuation byte or C0, keep the
        // length 0 and become one replacement character.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            value = c & 0x0F;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            value = c & 0x07;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        }
        // j stops at the first byte that does not fit, and decoding goes on from there. E2 82 AC
        // gives U+20AC, while E2 82 41 gives one U+FFFD and then the letter A.
        qint64 j = i + 1;
        for (int k = 1; k < length && j < size; ++k, ++j) {
            const unsigned char b = p[j];
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) break;
            value = (value << 6) | (b & 0x3F);
        }
        if (length > 0 && j - i == length) {
            const char32_t code[] = {value};
            // Going through UCS-4 lets QString make a surrogate pair of a value above U+FFFF.
            name.append(QString::fromUcs4(code, 1));
        } else {
            name.append(QChar(QChar::ReplacementCharacter));
        }
        i = j;
    }
    return name;
}

}  // namespace

std::optional<qsizetype> findEndOfCentralDirectory(const QByteArray& bytes) {
    const qint64 n = bytes.size();
    if (n < kEndRecordSize) return std::nullopt;
    const qint64 lower = std::max<qint64>(0, n - (kEndRecordSize + kMaxCommentLength));
    // Searching from the back finds the last signature first. For 100,000 bytes the offsets run
    // from 99,978 down to 34,443.
    for (qint64 offset = n - kEndRecordSize; offset >= lower; --offset) {
        if (readUInt32(bytes, offset) == kEndSignature) return qsizetype(offset);
    }
    return std::nullopt;
}

quint32 readUInt32(const QByteArray& bytes, qsizetype offset) {
    if (offset < 0 || qint64(offset) + 4 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
    // Each byte is widened before the shift; as a plain int, a high byte moved by 24 bits would
    // run into the sign bit.
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

QList<Entry> entries(const QByteArray& bytes) {
    const std::optional<qsizetype> end = findEndOfCentralDirectory(bytes);
    if (!end) return {};
    const qint64 n = bytes.size();
    const int count = readUInt16(bytes, *end + 10);
    const qint64 directory = readUInt32(bytes, *end + 16);
    // An empty list stands for a missing, empty or unusable directory alike. LenientArchive takes
    // it as the sign to walk the local headers instead.
    if (count == 0 || n < directory + kCentralRecordSize ||
        readUInt32(bytes, directory) != kCentralSignature) {
        return {};
    }

    QList<Entry> result;
    // The count comes from a 16-bit field, so at most 65,535 entries are reserved.
    result.reserve(count);
    qint64 p = directory;
    for (int index = 0; index < count; ++index) {
        // Here p + 46 <= n and the signature at p matched.
        const qint64 nameLength = readUInt16(bytes, p + 28);
        const qint64 extraLength = readUInt16(bytes, p + 30);
        const qint64 commentLength = readUInt16(bytes, p + 32);
        // A name cut off by the end of the bytes ends the listing; the entries before it are kept.
        if (p + kCentralRecordSize + nameLength > n) break;

        Entry entry;
        entry.name = decodeName(bytes.constData() + p + kCentralRecordSize, nameLength);
        entry.method = readUInt16(bytes, p + 10);
        entry.compressedSize = readUInt32(bytes, p + 20);
        entry.uncompressedSize = readUInt32(bytes, p + 24);
        entry.localHeaderOffset = readUInt32(bytes, p + 42);
        result.append(std::move(entry));

        // With the 17 characters of "word/document.xml" and no extra field or comment, the next
        // record begins 63 bytes further on.
        const qint64 next = p + kCentralRecordSize + nameLength + extraLength + commentLength;
        if (index + 1 == count) break;
        // Restores what the top of the loop relies on: a full fixed part and a matching signature
        // at p.
        if (next + kCentralRecordSize > n || readUInt32(bytes, next) != kCentralSignature) break;
        p = next;
    }
    return result;
}

namespace {

// The entry's data, [start, end), behind its local header.
std::optional<std::pair<qint64, qint64>> dataOf(const Entry& entry, const QByteArray& bytes) {
    const qint64 n = bytes.size();
    const qint64 header = entry.localHeaderOffset;
    if (header < 0 || header + kLocalHeaderSize > n ||
        readUInt32(bytes, header) != kLocalSignature) {
        return std::nullopt;
    }
    if (entry.compressedSize < 0) return std::nullopt;
    // The lengths are read from the local header because its extra field need not be as long as
    // the central one. A header at 0 with a name of 17 bytes and no extra field puts the data at
    // 47.
    const qint64 start =
        header + kLocalHeaderSize + readUInt16(bytes, header + 26) + readUInt16(bytes, header + 28);
    const qint64 end = start + entry.compressedSize;
    if (end > n) return std::nullopt;
    return std::pair{start, end};
}

}  // namespace

std::optional<std::pair<qint64, qint64>> extent(const Entry& entry, const QByteArray& bytes) {
    const std::optional<std::pair<qint64, qint64>> data = dataOf(entry, bytes);
    if (!data) return std::nullopt;
    // The local header is part of the range, so even an entry without data covers some bytes, and
    // two records sharing a header are seen to overlap.
    return std::pair{entry.localHeaderOffset, data->second};
}

std::optional<QByteArray> extract(const Entry& entry, const QByteArray& bytes, qint64 maxLength) {
    const std::optional<std::pair<qint64, qint64>> data = dataOf(entry, bytes);
    if (!data) return std::nullopt;
    const auto [start, end] = *data;

    switch (entry.method) {
        case 0: {
            // Stored data is as long as its compressed size, so that field sets the limit; a
            // negative maxLength counts as 0.
            const qint64 length = std::clamp<qint64>(maxLength, 0, entry.compressedSize);
            return QByteArray(bytes.constData() + start, qsizetype(length));
        }
        case 8: {
            const qint64 length = std::min(maxLength, entry.uncompressedSize);
            // An empty entry is a valid result, not a failure, and needs no inflating.
            if (length < 1 || entry.compressedSize == 0) return QByteArray();
            // Sized by the cap, so a lying size field cannot make it larger.
            QByteArray output(qsizetype(length), '\0');
            const qint64 written =
                inflateInto(bytes.constData() + start, end - start, output.data(), length);
            // Only the requested length must be reached: of a 10 MiB entry with a cap of 4 MiB,
            // the first 4 MiB are enough. A shorter result is refused whole, as the zeros left in
            // the buffer would pass for data.
            if (written != length) return std::nullopt;
            return output;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace orvik::ZipFile
