#include "platform/version_number.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

TEST(VersionNumberTest, ReadsDottedDecimalsAndRefusesEverythingElse) {
    struct Case {
        const char* text;
        bool valid;
        const char* normal;
    };
    const Case cases[] = {
        {"1", true, "1"},
        {"1.4", true, "1.4"},
        {"2.0.11", true, "2.0.11"},
        {"01.002", true, "1.2"},
        {"999999999.0", true, "999999999.0"},
        {"", false, ""},
        {"1.", false, ""},
        {".1", false, ""},
        {"1..2", false, ""},
        {"v1.2", false, ""},
        {"1.2-beta", false, ""},
        {"1.2 ", false, ""},
        {"-1.2", false, ""},
        {"+1", false, ""},
        {"1,2", false, ""},
        {"1234567890", false, ""},  // ten digits
        {"١.٢", false, ""},         // Arabic-Indic digits are digits, but not ours
    };
    for (const Case& c : cases) {
        const std::optional<VersionNumber> version =
            VersionNumber::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(version.has_value(), c.valid) << c.text;
        if (version) {
            EXPECT_EQ(version->toString(), QString::fromLatin1(c.normal)) << c.text;
        }
    }
}

TEST(VersionNumberTest, ComparesPartByPartAsNumbersWithMissingPartsZero) {
    auto v = [](const char* text) { return *VersionNumber::parse(QString::fromLatin1(text)); };
    EXPECT_LT(v("1.2.9"), v("1.2.10"));
    EXPECT_LT(v("1.9"), v("1.10"));
    EXPECT_LT(v("0.9.9"), v("1"));
    EXPECT_LT(v("1.4"), v("1.4.1"));
    EXPECT_GT(v("2"), v("1.99.99"));
    EXPECT_EQ(v("1.4"), v("1.4.0"));
    EXPECT_EQ(v("1.4.0.0"), v("1.4"));
    EXPECT_EQ(v("01.4"), v("1.4"));
}

}  // namespace
}  // namespace orvik
