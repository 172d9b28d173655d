#include "platform/ui_language_bundle.h"

#include <gtest/gtest.h>

#include <QtCore>
#include <thread>
#include <vector>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"

using namespace orvik;

namespace {

const TextKey kOnlineOnly = QT_TRANSLATE_NOOP3(
    "Orvik", "This file is online-only. Download it in its cloud app first, then try again.",
    "Error for cloud placeholder files whose content is not on this Mac");
const QString kEnglish =
    QStringLiteral("This file is online-only. Download it in its cloud app first, then try again.");

class UILanguageBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshDefaults();
        StringBundle::setSystemLanguagesForTesting({QStringLiteral("en-US")});
    }
    void TearDown() override {
        StringBundle::setSystemLanguagesForTesting({QStringLiteral("en-US")});
    }
    void setLanguage(const QString& code) {
        Defaults::standard().setString(SettingsKey::uiLanguage, code);
    }
};

}  // namespace

TEST_F(UILanguageBundleTest, ChosenLanguageWinsOverTheSystem) {
    setLanguage(QStringLiteral("nl"));
    const QString dutch = localized(kOnlineOnly);
    EXPECT_NE(dutch, kEnglish);
    EXPECT_TRUE(dutch.contains(QStringLiteral("online")));  // "alleen online beschikbaar"
    setLanguage(QStringLiteral("es"));
    EXPECT_NE(localized(kOnlineOnly), kEnglish);
    EXPECT_NE(localized(kOnlineOnly), dutch);
    setLanguage(QStringLiteral("en"));
    EXPECT_EQ(localized(kOnlineOnly), kEnglish);
}

TEST_F(UILanguageBundleTest, SystemUnknownAndUnsetFollowTheSystem) {
    for (const char* value : {"", "system", "fr"}) {
        test::freshDefaults();
        if (*value) setLanguage(QString::fromLatin1(value));
        StringBundle::setSystemLanguagesForTesting({QStringLiteral("en-GB")});
        EXPECT_EQ(localized(kOnlineOnly), kEnglish) << value;
        StringBundle::setSystemLanguagesForTesting(
            {QStringLiteral("fr-FR"), QStringLiteral("nl-BE")});
        EXPECT_EQ(uiLanguageBundle().language(), QStringLiteral("nl")) << value;
        StringBundle::setSystemLanguagesForTesting({QStringLiteral("de-DE")});
        EXPECT_EQ(uiLanguageBundle().language(), QStringLiteral("en")) << value;
    }
}

TEST_F(UILanguageBundleTest, MissingTranslationGivesTheKey) {
    setLanguage(QStringLiteral("nl"));
    EXPECT_EQ(localized(TextKey{"A text nobody translated", "none"}),
              QStringLiteral("A text nobody translated"));
}

TEST_F(UILanguageBundleTest, ConcurrentLookupsFromFiveThreads) {
    setLanguage(QStringLiteral("es"));
    const QString spanish = localized(kOnlineOnly);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 5; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i)
                if (localized(kOnlineOnly) != spanish) ++wrong;
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(FormatLocalizedTest, FillsPlaceholdersInOrderAndByPosition) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formatLocalized(QStringLiteral("Orvik supports %lld+ file types"), {38}),
              QStringLiteral("Orvik supports 38+ file types"));
    EXPECT_EQ(formatLocalized(QStringLiteral("%@ of %lld"), {QStringLiteral("a"), 12345}),
              QStringLiteral("a of 12,345"));
    EXPECT_EQ(formatLocalized(QStringLiteral("%2$@ %1$@ 100%%"),
                              {QStringLiteral("x"), QStringLiteral("y")}),
              QStringLiteral("y x 100%"));
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    EXPECT_EQ(formatLocalized(QStringLiteral("%lld"), {12345}), QStringLiteral("12.345"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(UILanguageBundleTest, TheSameTextInTwoAreasKeepsEachAreasTranslation) {
    // "Edit" is the window's menu title and, elsewhere, the template picker's button.
    setLanguage(QStringLiteral("nl"));
    const QString menu = localized(QT_TRANSLATE_NOOP3("Orvik", "Edit", "Menu title"));
    const QString picker = localized(QT_TRANSLATE_NOOP3(
        "Orvik", "Edit", "Template picker: opens the template settings"));
    EXPECT_EQ(menu, QStringLiteral("Wijzig"));
    EXPECT_EQ(picker, QStringLiteral("Bewerk"));
}
