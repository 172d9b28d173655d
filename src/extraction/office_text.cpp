#include "extraction/office_text.h"

#include <unicode/uchar.h>

#include <QHash>
#include <QList>
#include <algorithm>
#include <iterator>
#include <limits>
#include <map>

#include "extraction/content_extractor.h"
#include "extraction/extract_content.h"
#include "extraction/mapped_file.h"
#include "extraction/rtf_text.h"
#include "extraction/text_element_collector.h"
#include "extraction/word_fallback_reader.h"
#include "platform/text.h"

namespace orvik::ContentExtractor {
namespace {

// One document's archive: mapped once, its directory listed once, its parts found by
// name, and each stretch of its bytes read for one part at most, so that records pointing
// into each other cannot make a reader go over the same data again and again.
class Archive {
public:
    explicit Archive(const QString& path) : file_(path) {
        if (!file_.isOpen()) return;
        entries_ = ZipFile::entries(file_.bytes());
        for (const ZipFile::Entry& entry : entries_) {
            if (!byName_.contains(entry.name)) byName_.insert(entry.name, &entry);
        }
    }

    bool isOpen() const { return file_.isOpen(); }
    bool changed() const { return file_.changed(); }
    const QList<ZipFile::Entry>& entries() const { return entries_; }

    // The text of the first part of that name; none when there is none, it cannot be
    // extracted, or its bytes were read for a part before.
    std::optional<QString> partText(const QString& name) {
        const ZipFile::Entry* entry = byName_.value(name);
        if (!entry) return std::nullopt;
        const std::optional<std::pair<qint64, qint64>> extent =
            ZipFile::extent(*entry, file_.bytes());
        if (!extent || overlapsRead(*extent)) return std::nullopt;
        read_.emplace(extent->first, extent->second);
        return ContentExtractor::partText(*entry, file_.bytes());
    }

private:
    bool overlapsRead(std::pair<qint64, qint64> extent) const {
        const auto [begin, end] = extent;
        const auto next = read_.upper_bound(begin);
        if (next != read_.end() && next->first < end) return true;
        return next != read_.begin() && std::prev(next)->second > begin;
    }

    MappedFile file_;
    QList<ZipFile::Entry> entries_;
    QHash<QString, const ZipFile::Entry*> byName_;
    std::map<qint64, qint64> read_;  // begin to end of each stretch read
};

// A character is at least one UTF-16 unit, so shorter texts need no count.
bool reachedCap(const QString& text) {
    return text.size() >= kMaxTextLength && text::graphemeCount(text) >= kMaxTextLength;
}

// The run of numeric characters right after "ppt/slides/slide" read as a decimal
// number; 0 when there is none or it does not read as one (a digit of another
// script, a superscript or a fraction in the run, or too many digits).
qint64 slideNumber(const QString& name) {
    static const QString prefix = QStringLiteral("ppt/slides/slide");
    const QStringView rest = QStringView(name).sliced(prefix.size());
    qsizetype end = 0;
    text::forEachGrapheme(rest, [&](qsizetype begin, qsizetype clusterEnd) {
        char32_t first = rest[begin].unicode();
        if (QChar::isHighSurrogate(first) && begin + 1 < clusterEnd)
            first = QChar::surrogateToUcs4(rest[begin], rest[begin + 1]);
        if (u_getIntPropertyValue(UChar32(first), UCHAR_NUMERIC_TYPE) == U_NT_NONE) return false;
        end = clusterEnd;
        return true;
    });
    const QStringView digits = rest.first(end);
    if (digits.isEmpty()) return 0;
    qint64 number = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return 0;
        const int digit = c.unicode() - u'0';
        if (number > (std::numeric_limits<qint64>::max() - digit) / 10) return 0;
        number = number * 10 + digit;
    }
    return number;
}

Extraction wordFallback(const QString& path) {
    const MappedFile file(path);
    if (!file.isOpen()) return Extraction::noTextFound();
    const std::optional<QString> text = WordFallbackReader::plainText(file.bytes());
    if (file.changed()) return changedWhileRead();
    if (!text) return Extraction::noTextFound();
    return finishText(*text);
}

}  // namespace

std::optional<QString> partText(const ZipFile::Entry& entry, const QByteArray& archive) {
    const std::optional<QByteArray> xml = ZipFile::extract(entry, archive, kOfficePartCap);
    if (!xml) return std::nullopt;
    TextElementCollector collector;
    collector.parse(*xml);  // what came before an error or the stop counts
    return collector.texts().join(u' ');
}

Extraction extractDOCX(const QString& path) {
    {
        Archive archive(path);
        if (archive.isOpen()) {
            const std::optional<QString> text =
                archive.partText(QStringLiteral("word/document.xml"));
            if (archive.changed()) return changedWhileRead();
            if (text) {
                Extraction result = finishText(*text);
                if (result.isContent()) return result;
            }
        }
    }
    return wordFallback(path);
}

Extraction extractXLSX(const QString& path) {
    Archive archive(path);
    const QString shared =
        archive.partText(QStringLiteral("xl/sharedStrings.xml")).value_or(QString());
    if (archive.changed()) return changedWhileRead();
    // The shared-string table alone stands for the workbook when it has any real size.
    if (text::graphemeCount(shared) > 19) return finishText(shared);

    // Plain string order, sheet10 before sheet2: code points of the composed form
    // (the order of their UTF-8 bytes), not UTF-16 units.
    QList<std::pair<QByteArray, QString>> sheets;  // sort key and name
    for (const ZipFile::Entry& entry : archive.entries()) {
        const QString& name = entry.name;
        if (name.startsWith(u"xl/worksheets/") && name.endsWith(u".xml"))
            sheets.append({name.normalized(QString::NormalizationForm_C).toUtf8(), name});
    }
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    QString text = shared;
    for (const auto& [key, sheet] : sheets) {
        const std::optional<QString> sheetText = archive.partText(sheet);
        if (!sheetText) continue;
        text += u' ';
        text += *sheetText;
        if (reachedCap(text)) break;
    }
    if (archive.changed()) return changedWhileRead();
    return finishText(text);
}

Extraction extractPPTX(const QString& path) {
    Archive archive(path);
    QList<std::pair<qint64, QString>> slides;  // number and name
    for (const ZipFile::Entry& entry : archive.entries()) {
        const QString& name = entry.name;
        if (name.startsWith(u"ppt/slides/slide") && name.endsWith(u".xml"))
            slides.append({slideNumber(name), name});
    }
    std::stable_sort(slides.begin(), slides.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    QString text;
    for (const auto& [number, slide] : slides) {
        const std::optional<QString> slideText = archive.partText(slide);
        if (!slideText) continue;
        text += u' ';
        text += *slideText;
        if (reachedCap(text)) break;
    }
    if (archive.changed()) return changedWhileRead();
    return finishText(text);
}

Extraction extractRTF(const QString& path) {
    const MappedFile file(path);
    if (!file.isOpen()) return Extraction::noTextFound();
    const std::optional<QString> text = RtfText::plainText(file.bytes(), kMaxTextLength);
    if (file.changed()) return changedWhileRead();
    if (!text) return Extraction::noTextFound();
    return finishText(*text);
}

}  // namespace orvik::ContentExtractor
