#include "platform/text.h"

#include <gtest/gtest.h>

using namespace orvik;

TEST(TextTest, CountsUserPerceivedCharacters) {
    struct Case {
        QString text;
        qsizetype count;
    } cases[] = {
        {QStringLiteral(""), 0},
        {QStringLiteral("abc"), 3},
        {QStringLiteral("a\r\nb"), 3},      // CR LF is one
        {QString::fromUtf8("e\u0301"), 1},  // e + combining acute
        {QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1},  // family emoji
        {QString::fromUtf8("\U0001F1F3\U0001F1F1x"), 2},                       // flag + x
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::graphemeCount(c.text), c.count) << c.text.toStdString();
}

TEST(TextTest, PrefixNeverSplitsACluster) {
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    EXPECT_EQ(text::graphemePrefix(family + family + QStringLiteral("z"), 2), family + family);
    EXPECT_EQ(text::graphemePrefix(QString::fromUtf8("e\u0301x"), 1), QString::fromUtf8("e\u0301"));
    EXPECT_EQ(text::graphemePrefix(QStringLiteral("ab"), 5), QStringLiteral("ab"));
}

TEST(TextTest, FullLowerCasing) {
    EXPECT_EQ(text::lowercased(QString::fromUtf8("ÁRBOL Más")), QString::fromUtf8("árbol más"));
    // Full mapping: capital I with dot above becomes i plus a combining dot.
    EXPECT_EQ(text::lowercased(QString::fromUtf8("\u0130")), QString::fromUtf8("i\u0307"));
}

TEST(TextTest, CollapsesEveryWhiteSpaceCharacter) {
    // Line and paragraph separators, no-break space and ideographic space are White_Space.
    const QString in = QString::fromUtf8("a \t\n\r\u00A0\u2028\u2029\u3000\u0085b");
    EXPECT_EQ(text::collapseWhiteSpace(in), QStringLiteral("a b"));
    EXPECT_EQ(text::trimSpacesAndTabs(QString::fromUtf8("\u00A0\t x \u3000")), QStringLiteral("x"));
}
