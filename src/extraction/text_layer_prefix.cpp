#include "extraction/text_layer_prefix.h"

#include "extraction/content_extractor.h"
#include "platform/text.h"

namespace orvik {
namespace {

// Words of two letters or more in `page`, counted as the stop-word test counts them,
// up to `limit`.
int countWords(const QString& page, int limit) {
    const QString lower = text::lowercased(page);
    const QStringView view(lower);
    int words = 0;
    qsizetype letters = 0;
    text::forEachGrapheme(view, [&](qsizetype begin, qsizetype end) {
        char32_t first = view[begin].unicode();
        if (QChar::isHighSurrogate(first) && begin + 1 < end)
            first = QChar::surrogateToUcs4(view[begin], view[begin + 1]);
        if (text::isAlphabetic(first)) {
            ++letters;
        } else {
            if (letters >= 2) ++words;
            letters = 0;
        }
        return words < limit;
    });
    if (words < limit && letters >= 2) ++words;
    return words;
}

}  // namespace

void TextLayerPrefix::append(const QString& pageText) {
    if (settled_) return;
    const QString piece = first_ ? pageText : QStringLiteral("\n") + pageText;
    first_ = false;
    text_ += piece;

    // Collapsing is local: the run at the seam merges into the one space already there.
    QString collapsedPiece = text::collapseWhiteSpace(piece);
    if (collapsed_.endsWith(QLatin1Char(' ')) && collapsedPiece.startsWith(QLatin1Char(' ')))
        collapsedPiece.remove(0, 1);
    collapsed_ += collapsedPiece;
    countBound_ += text::graphemeCount(collapsedPiece);

    if (!decided_) {
        words_ += countWords(pageText, kWords - words_);
        if (words_ >= kWords) {
            decided_ = true;
            looksLikeText_ = ContentExtractor::looksLikeText(text_);
        }
    }
    if (decided_ && !looksLikeText_) {
        settled_ = true;
    } else if (decided_ && countBound_ - boundAtLastCount_ >= shortOfCap_) {
        const qsizetype count = text::graphemeCount(text::trimSpacesAndTabs(collapsed_));
        boundAtLastCount_ = countBound_;
        // The spaces trimmed from both ends may count again once more text follows.
        shortOfCap_ = ContentExtractor::kMaxTextLength + kCapMargin - count - 2;
        settled_ = count >= ContentExtractor::kMaxTextLength + kCapMargin;
    }
}

bool TextLayerPrefix::readsLikeText() const {
    return decided_ ? looksLikeText_ : ContentExtractor::looksLikeText(text_);
}

}  // namespace orvik
