#pragma once

#include <QString>

namespace orvik {

// A document's text layer read page by page, telling when the pages still to come can
// no longer change what the PDF reader makes of the whole text: the stop-word test only
// sees the first 200 words of two letters or more, and the cleaned text keeps only its
// first 8000 characters. Pages are joined with a line break, which ends any word and
// any character cluster at the page boundary.
class TextLayerPrefix {
public:
    void append(const QString& pageText);

    // True once the rest of the document cannot change `readsLikeText` nor, when it
    // reads like text, `ContentExtractor::finishText` of `text()`.
    bool settled() const { return settled_; }

    // The pages appended so far, joined.
    const QString& text() const { return text_; }

    // `ContentExtractor::looksLikeText` of the whole document, given that the walk
    // stopped when `settled()` became true or after the last page.
    bool readsLikeText() const;

private:
    static constexpr int kWords = 200;
    // Extra characters beyond the cap, so that the cluster at the cut is complete.
    static constexpr qsizetype kCapMargin = 16;

    QString text_;
    QString collapsed_;  // text_ with white-space runs collapsed
    // Joining texts can only merge character clusters at the seam, so the sum of the
    // pieces' counts bounds the count from above; the exact count of the whole is only
    // taken when the bound has grown enough to reach the cap.
    qsizetype countBound_ = 0;
    qsizetype boundAtLastCount_ = 0;
    qsizetype shortOfCap_ = 0;
    bool first_ = true;
    int words_ = 0;
    bool decided_ = false;
    bool looksLikeText_ = false;
    bool settled_ = false;
};

}  // namespace orvik
