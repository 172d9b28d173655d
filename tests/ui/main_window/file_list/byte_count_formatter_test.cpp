/*
 * Pins the text that ByteCountFormatter::fileStyle gives for a byte count. The locale goes in with
 * each call, but the interface language is state shared by the process: setLanguage stores the
 * code and reloads UILanguage, so it must run before the calls it is meant for.
 */
#include "ui/main_window/file_list/byte_count_formatter.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/defaults.h"
#include "test_support.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

struct Case {
    qint64 bytes;
    const char* text;
};

class ByteCountFormatterTest : public ::testing::Test {
protected:
    void SetUp() override { test::freshDefaults(); }
    void setLanguage(const QString& code) {
        Defaults::standard().setString(QStringLiteral("uiLanguage"), code);
        UILanguage::shared().reload();
    }
};

TEST_F(ByteCountFormatterTest, WritesSizesInDecimalUnitsAsTheFileStyleDoes) {
    setLanguage(QStringLiteral("en"));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // KB are written whole, MB with at most one decimal and GB upwards with at most two, without
    // trailing zeros. Halves go to the even digit: 1.25 MB gives 1.2, 1.35 MB gives 1.4. Rounding
    // can move the unit up: 999'950'000 is 999.95 MB, which rounds to 1000 MB and so reads 1 GB.
    const Case cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {2500, "2 KB"},  // halves go to the even number
        {12'345, "12 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},  // 1000 KB is written in the next unit
        {1'000'000, "1 MB"},
        {1'234'567, "1.2 MB"},
        {1'250'000, "1.2 MB"},
        {1'350'000, "1.4 MB"},
        {10'000'000, "10 MB"},
        {999'950'000, "1 GB"},
        {1'234'567'890, "1.23 GB"},
        {1'500'000'000, "1.5 GB"},
        {5'000'000'000'000, "5 TB"},
        {7'890'000'000'000'000, "7.89 PB"},
        {std::numeric_limits<qint64>::max(), "9.22 EB"},
        {-1500, "-2 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ByteCountFormatter::fileStyle(c.bytes, english), QString::fromUtf8(c.text));
    }
}

TEST_F(ByteCountFormatterTest, TheNumberFollowsTheLocaleAndTheWordsTheInterfaceLanguage) {
    setLanguage(QStringLiteral("nl"));
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    // The comma comes from the locale passed in, while "Nul" below comes from the language set
    // above.
    EXPECT_EQ(ByteCountFormatter::fileStyle(1'234'567, dutch), QStringLiteral("1,2 MB"));
    EXPECT_EQ(ByteCountFormatter::fileStyle(0, dutch), QStringLiteral("Nul KB"));
    EXPECT_EQ(ByteCountFormatter::fileStyle(1, dutch), QStringLiteral("1 byte"));
    EXPECT_EQ(ByteCountFormatter::fileStyle(500, dutch), QStringLiteral("500 bytes"));
    setLanguage(QStringLiteral("es"));
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    EXPECT_EQ(ByteCountFormatter::fileStyle(1'234'567'890, spanish), QStringLiteral("1,23 GB"));
    EXPECT_EQ(ByteCountFormatter::fileStyle(0, spanish), QStringLiteral("Cero KB"));
    // The shared language outlives this test, so it is put back to English.
    setLanguage(QStringLiteral("en"));
}

}  // namespace
}  // namespace orvik
