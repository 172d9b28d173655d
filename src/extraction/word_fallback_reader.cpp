/*
 * Turns the bytes of a Word archive into plain text in three steps: index the archive's parts by
 * name, decide which parts count and in what order, then run each part's XML through an
 * event-driven pass that collects text. All steps share one LenientArchive, which remembers the
 * stretches of bytes it has already handed out. Asking for a part is therefore not repeatable: a
 * second request for the same stretch finds nothing, so each step keeps the data it got. Damage is
 * met by keeping what came before it, which is why the results of the XML parses are ignored here.
 */
#include "extraction/word_fallback_reader.h"

#include <zlib.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string_view>

#include "extraction/xml_parser.h"
#include "extraction/zip_file.h"

namespace orvik::WordFallbackReader {
namespace {

// Limits the uncompressed size of one part. A larger part is cut to its first 4 MiB, not refused;
// the XML then breaks off in the middle, and the text gathered up to there still counts.
constexpr qint64 kPartCap = 4 * 1024 * 1024;
constexpr quint32 kLocalSignature = 0x04034b50;

// Reads a little-endian 16-bit value, so the bytes 11 00 give 17. An offset out of range gives 0,
// which the callers then treat as a length or method of zero.
quint16 readUInt16(const QByteArray& bytes, qint64 offset) {
    if (offset < 0 || offset + 2 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
    return quint16(p[0] | (p[1] << 8));
}

// Inflates raw DEFLATE data until its end, the end of the input or the cap, keeping
// whatever came out before damage.
QByteArray inflatePartially(const char* data, qint64 length, qint64 cap) {
    QByteArray output;
    z_stream stream{};
    // Negative window bits tell zlib to expect bare DEFLATE data with no zlib header or checksum,
    // which is how zip entries are stored.
    if (inflateInit2(&stream, -15) != Z_OK) return output;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    // zlib counts its input in 32 bits, so the length is held to 1 GiB before the cast; input
    // beyond that is not looked at.
    stream.avail_in = uInt(std::min<qint64>(length, 1 << 30));
    char buffer[65536];
    while (output.size() < cap) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        const int status = inflate(&stream, Z_NO_FLUSH);
        const qint64 produced = qint64(sizeof buffer) - stream.avail_out;
        // The output is appended before the status is tested, so bytes produced by the very call
        // that hits the damage are kept. The inner minimum stops the total from passing the cap.
        output.append(buffer, qsizetype(std::min<qint64>(produced, cap - output.size())));
        if (status != Z_OK) break;  // stream end, damage, or no progress possible
    }
    inflateEnd(&stream);
    return output;
}

// One local file header found in the bytes.
struct LocalRecord {
    QString name;
    qint64 headerOffset = 0;
};

// Parts of an archive that may be damaged: the central directory when it reads,
// else the local headers found by walking the bytes.
class LenientArchive {
public:
    // Builds the name index. The local headers are walked here only if the central directory gives
    // no records; otherwise that walk waits until part() cannot find a part. Names found by such a
    // later walk serve part() but are not added to names() or contains().
    explicit LenientArchive(const QByteArray& bytes) : bytes_(bytes) {
        central_ = ZipFile::entries(bytes);
        if (central_.isEmpty()) scanLocalHeaders();
        for (qsizetype i = 0; i < central_.size(); ++i) {
            names_.append(central_[i].name);
            centralByName_[central_[i].name].append(i);
        }
        for (const LocalRecord& r : local_) names_.append(r.name);
        nameSet_ = QSet<QString>(names_.begin(), names_.end());
    }

    bool contains(const QString& name) const { return nameSet_.contains(name); }
    const QStringList& names() const { return names_; }

    // Records found by name, not by a walk over all of them, and each stretch of the
    // bytes read for one part at most: records pointing into each other cannot make this
    // go over the same data again and again.
    std::optional<QByteArray> part(const QString& name) {
        // Several records may bear the same name; they are tried in directory order until one
        // gives data. An unknown name gives an empty list and falls through to the local headers.
        for (const qsizetype i : centralByName_.value(name)) {
            const ZipFile::Entry& e = central_[i];
            if (const auto extent = ZipFile::extent(e, bytes_)) {
                // A lenient read of this record would start at the same header and be refused as
                // well, so the record is skipped altogether.
                if (overlapsRead(*extent)) continue;
                // The strict extraction comes first. It gives nothing for a deflated stream that
                // ends early, and the lenient read below then takes what can still be inflated.
                if (std::optional<QByteArray> data = ZipFile::extract(e, bytes_, kPartCap)) {
                    read_.emplace(extent->first, extent->second);
                    return data;
                }
            }
            // The central record goes along so that its method and size are used in place of those
            // in the local header.
            if (std::optional<QByteArray> data = fromLocalHeader(e.localHeaderOffset, &e))
                return data;
        }
        // The last resort when the directory lacks the part or its records led nowhere.
        if (!scanned_) scanLocalHeaders();
        for (const qsizetype i : localByName_.value(name)) {
            if (std::optional<QByteArray> data = fromLocalHeader(local_[i].headerOffset, nullptr))
                return data;
        }
        return std::nullopt;
    }

private:
    // Fills local_ and localByName_ by searching the bytes for the local header signature, without
    // regard to the central directory.
    void scanLocalHeaders() {
        scanned_ = true;
        const qint64 n = bytes_.size();
        const char* data = bytes_.constData();
        qint64 p = 0;
        // A local header has 30 fixed bytes followed by the name, whose length stands at offset
        // 26. Fewer than 30 bytes left cannot hold another one.
        while (p + 30 <= n) {
            const void* hit = memmem(data + p, size_t(n - p), "PK\x03\x04", 4);
            if (!hit) break;
            const qint64 h = static_cast<const char*>(hit) - data;
            if (h + 30 > n) break;
            const qint64 nameLength = readUInt16(bytes_, h + 26);
            if (h + 30 + nameLength > n) break;
            local_.append({QString::fromUtf8(data + h + 30, qsizetype(nameLength)), h});
            // The map holds positions in local_, so the record must be appended first: after the
            // third record the position stored is 2.
            localByName_[local_.last().name].append(local_.size() - 1);
            p = h + 4;  // the data may itself hold further headers' bytes; only names matter
        }
    }

    // The entry's data read from its local header, tolerating a cut-off archive or
    // sizes that do not match: stored data up to what is there, deflated data up to
    // where its stream breaks.
    std::optional<QByteArray> fromLocalHeader(qint64 h, const ZipFile::Entry* central) {
        std::optional<QByteArray> data;
        const qint64 end = readLocal(h, central, &data);
        // The overlap test needs the end that readLocal answers. Data stays unset when there is no
        // header at h or the method is neither 0 nor 8, and then no stretch is recorded.
        if (!data || overlapsRead({h, end})) return std::nullopt;
        read_.emplace(h, end);
        return data;
    }

    // The recorded stretches never overlap each other, since each is added only after this test,
    // so looking at the two neighbours of begin is enough. With [100, 200) recorded, [50, 120)
    // hits the next stretch because 100 < 120, [150, 160) hits the previous one because 200 > 150,
    // and [200, 250) is free.
    bool overlapsRead(std::pair<qint64, qint64> extent) const {
        const auto [begin, end] = extent;
        const auto next = read_.upper_bound(begin);
        if (next != read_.end() && next->first < end) return true;
        return next != read_.begin() && std::prev(next)->second > begin;
    }

    // Reads the data behind a local header into `out`; answers where that data ends.
    qint64 readLocal(qint64 h, const ZipFile::Entry* central,
                     std::optional<QByteArray>* out) const {
        const qint64 n = bytes_.size();
        // Without a signature at h, `out` stays unset, which tells the caller that there is no
        // data; the offset answered then has no meaning.
        if (h < 0 || h + 30 > n || ZipFile::readUInt32(bytes_, qsizetype(h)) != kLocalSignature)
            return h;
        const qint64 method = central ? central->method : readUInt16(bytes_, h + 8);
        qint64 size = central ? central->compressedSize : ZipFile::readUInt32(bytes_, h + 18);
        // The name and extra field lengths come from the local header even when a central record
        // is given, because the extra field may differ in length between the two.
        const qint64 start = h + 30 + readUInt16(bytes_, h + 26) + readUInt16(bytes_, h + 28);
        if (start > n) return h;
        // A size of zero or one reaching past the end is replaced by all that is left: with 1000
        // bytes, a start of 900 and a stated size of 500, the size becomes 100.
        if (size <= 0 || start + size > n) size = n - start;
        const char* data = bytes_.constData() + start;
        if (method == 0) {
            if (!central && readUInt32Local(h + 18) == 0) {
                // Stored with a trailing descriptor: the data runs to the next header.
                const void* next = memmem(data, size_t(size), "PK", 2);
                // The letters PK can occur inside the stored data, so a hit ends the data only if
                // its four bytes form one of the three signatures tested. If none does, the data
                // runs to the end of the archive.
                while (next) {
                    const qint64 at = static_cast<const char*>(next) - bytes_.constData();
                    const quint32 sig = ZipFile::readUInt32(bytes_, qsizetype(at));
                    if (sig == kLocalSignature || sig == 0x02014b50 || sig == 0x08074b50) {
                        size = at - start;
                        break;
                    }
                    // The search resumes one byte after the hit and covers the rest of the
                    // archive: a hit at 50 in 100 bytes leaves 49 to search.
                    next = memmem(static_cast<const char*>(next) + 1, size_t(n - at - 1), "PK", 2);
                }
            }
            *out = QByteArray(data, qsizetype(std::min(size, kPartCap)));
        } else if (method == 8) {
            *out = inflatePartially(data, size, kPartCap);
        }
        // The end follows from the size of the data in the archive, not from the output, so a part
        // cut by the cap still claims its whole stretch.
        return start + size;
    }

    quint32 readUInt32Local(qint64 offset) const {
        return ZipFile::readUInt32(bytes_, qsizetype(offset));
    }

    // Held by reference, so the bytes must outlive the archive object.
    const QByteArray& bytes_;
    QList<ZipFile::Entry> central_;
    QList<LocalRecord> local_;
    QStringList names_;
    QSet<QString> nameSet_;
    // Positions in central_, in directory order, for each name; localByName_ does the same for
    // local_.
    QHash<QString, QList<qsizetype>> centralByName_;
    QHash<QString, QList<qsizetype>> localByName_;
    std::map<qint64, qint64> read_;  // begin to end of each stretch read
    // Set as soon as a walk starts, so an archive is walked once at most, however many missing
    // parts are asked for.
    bool scanned_ = false;
};

// Element and attribute names arrive with their prefix. Cutting it off makes "w:t" and "t" the
// same, whatever prefix a document has chosen; the namespace itself is not checked.
std::string_view localName(std::string_view name) {
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Expat passes attributes as alternating names and values ended by a null pointer. The first match
// wins, and a missing attribute gives a null string.
QString attribute(const char** attributes, std::string_view wanted) {
    for (int i = 0; attributes && attributes[i] && attributes[i + 1]; i += 2) {
        if (localName(attributes[i]) == wanted) return QString::fromUtf8(attributes[i + 1]);
    }
    return {};
}

struct Relationship {
    QString type;
    QString target;
};

// Lists the relationships that point inside the package; external targets are no archive parts. A
// missing TargetMode reads as empty, differs from "External" and so counts as internal. Entries
// read before damage in the XML are kept.
QList<Relationship> relationships(const QByteArray& xml) {
    QList<Relationship> result;
    xml::Handlers handlers;
    handlers.startElement = [&](std::string_view name, const char** attributes) {
        if (localName(name) == "Relationship" &&
            attribute(attributes, "TargetMode").compare(u"External", Qt::CaseInsensitive) != 0) {
            result.append({attribute(attributes, "Type"), attribute(attributes, "Target")});
        }
        return true;
    };
    xml::parse(xml, handlers);
    return result;
}

// A relationship target resolved against the folder of the part that names it.
QString resolve(const QString& folder, const QString& target) {
    // A leading slash means the root of the package. From "word/", the target "header1.xml" gives
    // "word/header1.xml", "/word/a.xml" gives "word/a.xml" and "../b.xml" gives "b.xml".
    QString path = target.startsWith(u'/') ? target.mid(1) : folder + target;
    QStringList kept;
    for (const QString& segment : path.split(u'/')) {
        if (segment.isEmpty() || segment == u".") continue;
        if (segment == u"..") {
            // Steps above the root are dropped, so the result never begins with "..".
            if (!kept.isEmpty()) kept.removeLast();
            continue;
        }
        kept.append(segment);
    }
    return kept.join(u'/');
}

// Keeps the trailing slash so that a name can be appended directly: "word/document.xml" gives
// "word/". A part at the root gives an empty string.
QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// Collects candidates from the package relationships, then from the content types, then the usual
// name, and takes the first whose name the archive knows. That the name is known does not mean its
// data can be read.
std::optional<QString> mainDocument(LenientArchive& archive) {
    QStringList candidates;
    if (std::optional<QByteArray> rels = archive.part(QStringLiteral("_rels/.rels"))) {
        for (const Relationship& r : relationships(*rels)) {
            // Only the end of the type is compared, so the URI in front of it may vary.
            if (r.type.endsWith(u"/officeDocument"))
                candidates.append(resolve(QString(), r.target));
        }
    }
    if (std::optional<QByteArray> types = archive.part(QStringLiteral("[Content_Types].xml"))) {
        xml::Handlers handlers;
        handlers.startElement = [&](std::string_view name, const char** attributes) {
            if (localName(name) != "Override") return true;
            const QString type = attribute(attributes, "ContentType");
            if (type.contains(u"wordprocessingml.document.main") ||
                type.contains(u"wordprocessingml.template.main") ||
                type.contains(u"ms-word.document.macroEnabled.main") ||
                type.contains(u"ms-word.template.macroEnabledTemplate.main")) {
                // Part names are written from the root with a leading slash, which resolve()
                // removes to match the names in the archive.
                candidates.append(resolve(QString(), attribute(attributes, "PartName")));
            }
            return true;
        };
        xml::parse(*types, handlers);
    }
    candidates.append(QStringLiteral("word/document.xml"));
    for (const QString& candidate : candidates) {
        if (archive.contains(candidate)) return candidate;
    }
    return std::nullopt;
}

// Headers, then footers, then footnotes and endnotes of the main document: those its
// relationships name and, should they be lost, those named so in its folder.
QStringList companionParts(LenientArchive& archive, const QString& main) {
    const QString folder = folderOf(main);
    // For "word/document.xml" this gives "word/_rels/document.xml.rels".
    const QString relsName =
        folder + QStringLiteral("_rels/") + main.mid(folder.size()) + QStringLiteral(".rels");
    // The order here is the order of the text in the result; byKind uses the same positions.
    static const char* const kKinds[] = {"header", "footer", "footnotes", "endnotes"};
    QList<QStringList> byKind(4);
    if (std::optional<QByteArray> rels = archive.part(relsName)) {
        for (const Relationship& r : relationships(*rels)) {
            for (int k = 0; k < 4; ++k) {
                // The slash makes the whole last segment of the type match, not merely its ending.
                if (r.type.endsWith(u'/' + QLatin1String(kKinds[k])))
                    byKind[k].append(resolve(folder, r.target));
            }
        }
    }
    for (const QString& name : archive.names()) {
        if (!name.startsWith(folder) || !name.endsWith(u".xml")) continue;
        const QString file = name.mid(folder.size());
        // Only files directly in the folder count, not those in its subfolders.
        if (file.contains(u'/')) continue;
        for (int k = 0; k < 4; ++k) {
            if (file.startsWith(QLatin1String(kKinds[k]))) byKind[k].append(name);
        }
    }
    QStringList result;
    // Starting with the main part keeps it from becoming its own companion. The set also drops
    // parts found both through a relationship and by name.
    QSet<QString> taken{main};
    for (QStringList& names : byKind) {
        // header2 before header10
        std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        for (const QString& name : names) {
            if (!taken.contains(name) && archive.contains(name)) {
                taken.insert(name);
                result.append(name);
            }
        }
    }
    return result;
}

// What a word processor shows of one WordprocessingML part.
QString partText(const QByteArray& xml) {
    QString out;
    int textDepth = 0;
    // Tab and break elements count only inside a run. Outside one, a tab element defines a tab
    // stop in the paragraph properties and stands for no character. Depths are counted because a
    // run can hold a text box with runs of its own.
    int runDepth = 0;
    int hiddenDepth = 0;  // inside alternate renderings or moved-away text
    xml::Handlers handlers;
    handlers.startElement = [&](std::string_view name, const char**) {
        const std::string_view local = localName(name);
        // A Fallback repeats content already given in another form, and text under moveFrom
        // appears again at its new place, so reading either would give it twice.
        if (local == "Fallback" || local == "moveFrom") ++hiddenDepth;
        // Hidden elements leave the text and run depths alone; the end handler skips them too, so
        // the counters stay balanced.
        if (hiddenDepth > 0) return true;
        if (local == "t") {
            ++textDepth;
        } else if (local == "r") {
            ++runDepth;
        } else if (runDepth > 0 && (local == "tab" || local == "ptab")) {
            out.append(u'\t');
        } else if (runDepth > 0 && (local == "br" || local == "cr")) {
            out.append(u'\n');
        } else if (runDepth > 0 && local == "noBreakHyphen") {
            out.append(u'-');
        }
        return true;
    };
    handlers.endElement = [&](std::string_view name) {
        const std::string_view local = localName(name);
        // Handled ahead of the hidden test, as the closing tag of a hidden element must be able to
        // end the hiding.
        if (local == "Fallback" || local == "moveFrom") {
            if (hiddenDepth > 0) --hiddenDepth;
            return true;
        }
        if (hiddenDepth > 0) return true;
        if (local == "t" && textDepth > 0) {
            --textDepth;
        } else if (local == "r" && runDepth > 0) {
            --runDepth;
        } else if (local == "p") {
            out.append(u'\n');
        } else if (local == "tc") {
            // Cells end with a tab after the line break of their last paragraph: a row with the
            // cells A and B gives "A\n\tB\n\t".
            out.append(u'\t');
        }
        return true;
    };
    handlers.characters = [&](std::string_view utf8) {
        // One text may arrive in several pieces, which are simply appended. Characters outside
        // text elements, such as indentation or field instructions, are dropped.
        if (textDepth > 0 && hiddenDepth == 0)
            out.append(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        return true;
    };
    xml::parse(xml, handlers);
    return out;
}

}  // namespace

std::optional<QString> plainText(const QByteArray& bytes) {
    LenientArchive archive(bytes);
    const std::optional<QString> main = mainDocument(archive);
    if (!main) return std::nullopt;
    QStringList texts;
    bool found = false;
    // The body comes first, then its companions in the order companionParts gives them.
    QStringList parts{*main};
    parts.append(companionParts(archive, *main));
    for (const QString& name : parts) {
        // A part that cannot be read is passed over; one readable part is enough for an answer.
        if (std::optional<QByteArray> xml = archive.part(name)) {
            found = true;
            texts.append(partText(*xml));
        }
    }
    // Tells a document without text, which gives an empty string, from one of which no part could
    // be read.
    if (!found) return std::nullopt;
    return texts.join(u'\n');
}

}  // namespace orvik::WordFallbackReader
