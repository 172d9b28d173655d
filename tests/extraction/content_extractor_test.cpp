/*
 * Pins down the edges of three things: the clean-up of extracted text, the stop-word check that
 * tells prose from noise, and the sets of supported extensions. Clean-up collapses white space
 * first, so both the 20-character minimum and the cap are measured on the collapsed text, in
 * user-perceived characters.
 */
#include "extraction/content_extractor.h"

#include <gtest/gtest.h>

using namespace orvik;
using namespace orvik::ContentExtractor;

namespace {

// Anything but text content gives an empty string, so asText() is not called on another kind and
// the comparison simply fails.
QString textOf(const Extraction& e) {
    return e.isContent() && e.fileContent().isText() ? e.fileContent().asText().text : QString();
}

}  // namespace

TEST(FinishTextTest, CollapsesAndTrims) {
    // Collapses to "a b", 3 characters, which is under the minimum; the next input gives 21 and
    // passes.
    EXPECT_EQ(finishText(QStringLiteral("  a\n\n\tb  ")), Extraction::noTextFound());
    EXPECT_EQ(textOf(finishText(QStringLiteral("\n  Invoice\r\n\r\n 2025   total\t12  "))),
              QStringLiteral("Invoice 2025 total 12"));
}

TEST(FinishTextTest, TwentyCharacterBoundCountsClusters) {
    EXPECT_EQ(finishText(QString(19, u'x')).kind(), Extraction::Kind::noTextFound);
    EXPECT_EQ(textOf(finishText(QString(20, u'x'))), QString(20, u'x'));
    // Nineteen accented letters written with combining marks are 19 characters, not 38.
    QString accented;
    for (int i = 0; i < 19; ++i) accented += QString::fromUtf8("e\u0301");
    EXPECT_EQ(finishText(accented).kind(), Extraction::Kind::noTextFound);
    EXPECT_TRUE(finishText(accented + QStringLiteral("z")).isContent());
}

TEST(FinishTextTest, CapAppliesAfterCollapse) {
    // Blank lines must not eat into the cap.
    QString in;
    // 18,000 characters collapse to 9,999, still over the cap. Cutting at 8,000 before collapsing
    // would leave only about 4,440.
    for (int i = 0; i < 2000; ++i) in += QStringLiteral("abcd\n\n\n\n\n");
    const QString out = textOf(finishText(in));
    EXPECT_EQ(out.size(), kMaxTextLength);
    EXPECT_TRUE(out.startsWith(QStringLiteral("abcd abcd ")));

    // One visible character made of 8 UTF-16 units, so a cap of 8,000 characters keeps 64,000
    // units and splits no family.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    QString emoji;
    for (int i = 0; i < 8005; ++i) emoji += family;
    const QString capped = textOf(finishText(emoji));
    EXPECT_EQ(capped.size(), 8000 * family.size());
}

TEST(LooksLikeTextTest, StopWordRatio) {
    // Builds n words of which the first `hits` are stop words: words(200, 15) is 7.5%, under the
    // 8% bound. With four more hits appended, counting all 204 words would give 9.3% and pass.
    auto words = [](int n, int hits) {
        QStringList list;
        for (int i = 0; i < n; ++i)
            list << (i < hits ? QStringLiteral("the") : QStringLiteral("xyz"));
        return list.join(u' ');
    };
    struct Case {
        QString text;
        bool expected;
    } cases[] = {
        {QStringLiteral("123 456 7,89"), false},
        {QStringLiteral(""), false},
        {QStringLiteral("the cat"), true},
        {words(25, 2), true},   // 8% exactly: inclusive
        {words(13, 1), false},  // 7.7%
        {words(12, 1), true},
        {words(200, 16), true},
        {words(200, 15), false},
        // Only the first 200 words count.
        {words(200, 15) + QStringLiteral(" the the the the"), false},
        // One-letter words are neither words nor hits.
        {QStringLiteral("a y a y a y cat dog"), false},
        {QString::fromUtf8("MÁS palabra"), true},
        {QString::fromUtf8("MA\u0301S palabra"), true},  // decomposed: the same word
        {QString::fromUtf8("l\u2019\u00E9t\u00E9 chaud"), false},
        // Digits split words: "the1the" is two hits.
        {QStringLiteral("the1the"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looksLikeText(c.text), c.expected) << c.text.left(60).toStdString();
}

// 15 + 2 + 17 + 4 = 38, so an extension placed in two sets would make the union smaller than the
// sum.
TEST(ExtensionSetsTest, UnionIsDisjointSum) {
    EXPECT_EQ(textExtensions().size(), 15);
    EXPECT_EQ(pdfExtensions().size(), 2);
    EXPECT_EQ(imageExtensions().size(), 17);
    EXPECT_EQ(officeExtensions().size(), 4);
    EXPECT_EQ(supportedExtensions().size(), 38);
    EXPECT_EQ(stopWords().size(), 55);
    EXPECT_TRUE(stopWords().contains(QString::fromUtf8("más")));
}
