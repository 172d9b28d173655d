/*
 * Supplies the extension and stop-word tables and two independent text steps: one cleans and caps
 * a reader's text, the other judges whether text reads like language by its share of stop words.
 * Each table is built on first use and then shared by reference; C++ runs that initialisation once
 * even when several threads arrive together.
 */
#include "extraction/content_extractor.h"

#include "platform/text.h"

namespace orvik::ContentExtractor {
namespace {

QSet<QString> makeSet(std::initializer_list<const char*> words) {
    QSet<QString> set;
    set.reserve(qsizetype(words.size()));
    for (const char* w : words) set.insert(QString::fromUtf8(w));
    return set;
}

}  // namespace

const QSet<QString>& textExtensions() {
    static const QSet<QString> set =
        makeSet({"txt", "md", "csv", "tsv", "log", "json", "xml", "html", "htm", "yaml", "yml",
                 "svg", "srt", "vtt", "eml"});
    return set;
}

const QSet<QString>& pdfExtensions() {
    static const QSet<QString> set = makeSet({"pdf", "ai"});
    return set;
}

const QSet<QString>& imageExtensions() {
    static const QSet<QString> set =
        makeSet({"jpg", "jpeg", "jpe", "png", "webp", "gif", "heic", "heif", "heics", "tiff", "tif",
                 "bmp", "avif", "tga", "exr", "ico", "icns"});
    return set;
}

const QSet<QString>& officeExtensions() {
    static const QSet<QString> set = makeSet({"docx", "xlsx", "pptx", "rtf"});
    return set;
}

QSet<QString> supportedExtensions() {
    // A copy, so uniting the other sets into it leaves the shared static set as it was.
    QSet<QString> all = textExtensions();
    all.unite(pdfExtensions()).unite(imageExtensions()).unite(officeExtensions());
    return all;
}

// looksLikeText looks words up lower-cased, in NFC and from two letters up, so an entry in another
// form would not be hit.
const QSet<QString>& stopWords() {
    static const QSet<QString> set =
        makeSet({// English
                 "the", "and", "of", "to", "in", "for", "is", "on", "with", "this", "that", "you",
                 "your", "from", "are", "not", "be", "at", "will",
                 // Dutch
                 "de", "het", "een", "en", "van", "voor", "met", "niet", "aan", "dat", "je", "op",
                 "te", "als", "bij", "naar", "door", "wordt",
                 // Spanish
                 "el", "la", "los", "las", "del", "un", "una", "para", "con", "por", "que", "no",
                 "es", "se", "su", "al", "como", "más"});
    return set;
}

// Cleans before cutting, so runs of white space do not use up the cap. Lengths are in graphemes:
// 19 left after cleaning give noTextFound, 20 pass. extractPlainText stops decoding once the
// cleaned text exceeds the cap, which relies on nothing past it affecting the result.
Extraction finishText(const QString& text) {
    const QString cleaned = text::trimSpacesAndTabs(text::collapseWhiteSpace(text));
    const QString capped = text::graphemePrefix(cleaned, kMaxTextLength);
    if (text::graphemeCount(capped) < kMinTextLength) return Extraction::noTextFound();
    return Extraction::content(FileContent::text(capped));
}

bool looksLikeText(const QString& text) {
    const QString lower = text::lowercased(text);
    const QSet<QString>& stops = stopWords();
    constexpr int kMaxWords = 200;
    int words = 0;
    int hits = 0;

    // Walks grapheme clusters; a cluster is a letter when its first code point is
    // Alphabetic, so a base letter with combining accents stays one letter.
    QString word;
    qsizetype wordLength = 0;
    auto endWord = [&] {
        // One-letter words count neither as words nor as hits, so a stray "a" does not lower the
        // share.
        if (wordLength >= 2) {
            ++words;
            // Canonically equivalent spellings are the same word: a decomposed "más"
            // is a hit too.
            if (stops.contains(word.normalized(QString::NormalizationForm_C))) ++hits;
        }
        word.clear();
        wordLength = 0;
    };
    const QStringView view(lower);
    text::forEachGrapheme(view, [&](qsizetype begin, qsizetype end) {
        char32_t first = view[begin].unicode();
        if (QChar::isHighSurrogate(first) && begin + 1 < end)
            first = QChar::surrogateToUcs4(view[begin], view[begin + 1]);
        if (text::isAlphabetic(first)) {
            word.append(view.sliced(begin, end - begin));
            ++wordLength;
        } else {
            endWord();
        }
        return words < kMaxWords;
    });
    // Only a non-letter closes a word, so text ending in a letter leaves its last word open until
    // here.
    if (words < kMaxWords) endWord();
    if (words == 0) return false;
    // 200 words need 16 hits; with a single hit, 12 words pass (0.083) and 13 do not (0.077).
    return double(hits) / double(words) >= 0.08;
}

}  // namespace orvik::ContentExtractor
