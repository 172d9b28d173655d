#include "extraction/office_text.h"

#include <unicode/uchar.h>

#include <QList>
#include <algorithm>
#include <limits>

#include "extraction/content_extractor.h"
#include "extraction/extract_content.h"
#include "extraction/mapped_file.h"
#include "extraction/rtf_text.h"
#include "extraction/text_element_collector.h"
#include "extraction/word_fallback_reader.h"
#include "platform/text.h"

namespace orvik::ContentExtractor {
namespace {

const ZipFile::Entry* findEntry(const QList<ZipFile::Entry>& entries, const QString& name) {
    for (const ZipFile::Entry& entry : entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// The text of the part named `name` in the file, read anew; none on any failure.
std::optional<QString> partTextOfFile(const QString& path, const QString& name, bool* changed) {
    const MappedFile file(path);
    if (!file.isOpen()) return std::nullopt;
    const QList<ZipFile::Entry> entries = ZipFile::entries(file.bytes());
    const ZipFile::Entry* entry = findEntry(entries, name);
    std::optional<QString> text = entry ? partText(*entry, file.bytes()) : std::nullopt;
    if (file.changed()) *changed = true;
    return text;
}

QStringList entryNames(const QString& path, bool* changed) {
    const MappedFile file(path);
    QStringList names;
    if (!file.isOpen()) return names;
    for (const ZipFile::Entry& entry : ZipFile::entries(file.bytes())) names.append(entry.name);
    if (file.changed()) *changed = true;
    return names;
}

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
        const MappedFile file(path);
        if (file.isOpen()) {
            const QList<ZipFile::Entry> entries = ZipFile::entries(file.bytes());
            const ZipFile::Entry* entry = findEntry(entries, QStringLiteral("word/document.xml"));
            const std::optional<QString> text =
                entry ? partText(*entry, file.bytes()) : std::nullopt;
            if (file.changed()) return changedWhileRead();
            if (text) {
                Extraction result = finishText(*text);
                if (result.isContent()) return result;
            }
        }
    }
    return wordFallback(path);
}

Extraction extractXLSX(const QString& path) {
    QString shared;
    bool changed = false;
    {
        const MappedFile file(path);
        if (file.isOpen()) {
            const QList<ZipFile::Entry> entries = ZipFile::entries(file.bytes());
            if (const ZipFile::Entry* entry =
                    findEntry(entries, QStringLiteral("xl/sharedStrings.xml"))) {
                shared = partText(*entry, file.bytes()).value_or(QString());
            }
            if (file.changed()) return changedWhileRead();
        }
    }
    // The shared-string table alone stands for the workbook when it has any real size.
    if (text::graphemeCount(shared) > 19) return finishText(shared);

    // Plain string order, sheet10 before sheet2: code points of the composed form
    // (the order of their UTF-8 bytes), not UTF-16 units.
    QList<std::pair<QByteArray, QString>> sheets;  // sort key and name
    for (const QString& name : entryNames(path, &changed)) {
        if (name.startsWith(u"xl/worksheets/") && name.endsWith(u".xml"))
            sheets.append({name.normalized(QString::NormalizationForm_C).toUtf8(), name});
    }
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    QString text = shared;
    for (const auto& [key, sheet] : sheets) {
        const std::optional<QString> sheetText = partTextOfFile(path, sheet, &changed);
        if (changed) return changedWhileRead();
        if (!sheetText) continue;
        text += u' ';
        text += *sheetText;
        if (reachedCap(text)) break;
    }
    if (changed) return changedWhileRead();
    return finishText(text);
}

Extraction extractPPTX(const QString& path) {
    bool changed = false;
    QList<std::pair<qint64, QString>> slides;  // number and name
    for (const QString& name : entryNames(path, &changed)) {
        if (name.startsWith(u"ppt/slides/slide") && name.endsWith(u".xml"))
            slides.append({slideNumber(name), name});
    }
    std::stable_sort(slides.begin(), slides.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    QString text;
    for (const auto& [number, slide] : slides) {
        const std::optional<QString> slideText = partTextOfFile(path, slide, &changed);
        if (changed) return changedWhileRead();
        if (!slideText) continue;
        text += u' ';
        text += *slideText;
        if (reachedCap(text)) break;
    }
    if (changed) return changedWhileRead();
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
