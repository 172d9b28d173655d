/*
 * Follows a change of interface language from the settings store to the open views. Writing the
 * language setting makes the shared language object signal a new locale, run the registered text
 * functions again and update the locale of each root and its content. The fixture starts from
 * fresh settings with English as the system's language, so the counts and texts do not depend on
 * the machine's setup. The last test covers the flags shared across the interface.
 */
#include "ui/shared/ui_locale_root.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"
#include "ui/shared/app_ui_state.h"
#include "ui/shared/palette.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

// A key the Dutch table translates.
constexpr TextKey kOnlineOnly = {
    "This file is online-only. Download it in its cloud app first, then try again.",
    "Shown on a file row when the file's content is not on this computer"};

// A small view that keeps its text in the interface language the documented way.
class SampleView : public QLabel {
public:
    SampleView() {
        // The function runs once on registration and again at each change of language. Passing the
        // view ties the registration to its lifetime, so the captured pointer is not used after
        // the view is gone.
        UILanguage::retranslate(this, [this] {
            ++applied;
            setText(UILanguage::text(kOnlineOnly));
        });
    }
    // The initialiser runs before the constructor's body, so the call made on registration already
    // brings this to 1.
    int applied = 0;
};

// The steps of SetUp build on each other: the store is replaced, the language object is given a
// turn to follow it, the system's languages are fixed, and the reload comes last so that it reads
// both.
class UILocaleRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshDefaults();
        // The shared language object follows the replaced settings store on the next turn
        // of the event loop.
        QCoreApplication::processEvents();
        StringBundle::setSystemLanguagesForTesting({QStringLiteral("en-US")});
        UILanguage::shared().reload();
    }
    // Writes only the setting, as a settings view would; the tests rely on the language object
    // noticing by itself.
    void setLanguage(const QString& code) {
        Defaults::standard().setString(SettingsKey::uiLanguage, code);
    }
};

TEST_F(UILocaleRootTest, UnsetFollowsTheSystemLocale) {
    EXPECT_EQ(UILanguage::shared().code(), QStringLiteral("system"));
    UILocaleRoot root(new SampleView);
    EXPECT_EQ(root.locale(), QLocale::system());
    EXPECT_EQ(root.content()->locale(), QLocale::system());
    EXPECT_EQ(static_cast<QLabel*>(root.content())->text(), QString::fromUtf8(kOnlineOnly.source));
}

TEST_F(UILocaleRootTest, KnownCodesGiveExactlyThatLocaleAndOthersTheSystems) {
    struct Case {
        const char* code;
        QLocale expected;
    };
    // A code outside the three languages, such as "de", gives the system's locale and not a German
    // one.
    const Case cases[] = {{"en", QLocale(QStringLiteral("en"))},
                          {"nl", QLocale(QStringLiteral("nl"))},
                          {"es", QLocale(QStringLiteral("es"))},
                          {"system", QLocale::system()},
                          {"de", QLocale::system()},
                          {"", QLocale::system()}};
    for (const Case& c : cases)
        EXPECT_EQ(UILanguage::localeFor(QString::fromLatin1(c.code)), c.expected) << c.code;
}

TEST_F(UILocaleRootTest, ChangingTheLanguageSwitchesOpenViewsAtOnceAndLaterOnes) {
    // The rest compares Dutch with English text, which means nothing without a Dutch table.
    ASSERT_TRUE(StringBundle::hasLocalization(QStringLiteral("nl")));
    auto* view = new SampleView;
    UILocaleRoot root(view);
    root.show();
    const QString english = view->text();
    // Showing the root adds no call: the one counted here came from the constructor.
    EXPECT_EQ(view->applied, 1);
    QSignalSpy locales(&UILanguage::shared(), &UILanguage::localeChanged);

    setLanguage(QStringLiteral("nl"));
    // No events are processed after the write, so the signal and the new text must arrive during
    // it.
    EXPECT_EQ(locales.count(), 1);
    EXPECT_EQ(view->applied, 2);
    // The expected text comes from a separate bundle, independent of the shared language object.
    const QString dutch = StringBundle(QStringLiteral("nl")).localized(kOnlineOnly);
    // If both texts were the same, the next check would pass without any switch.
    EXPECT_NE(dutch, english);
    EXPECT_EQ(view->text(), dutch);
    EXPECT_EQ(root.locale().language(), QLocale::Dutch);
    EXPECT_EQ(view->locale().language(), QLocale::Dutch);

    // A sheet opened afterwards starts in Dutch too.
    auto* later = new SampleView;
    UILocaleRoot sheet(later);
    EXPECT_EQ(later->text(), dutch);
    EXPECT_EQ(sheet.locale().language(), QLocale::Dutch);

    // An unknown code follows the system (English here) again, everywhere.
    setLanguage(QStringLiteral("de"));
    EXPECT_EQ(view->text(), english);
    EXPECT_EQ(later->text(), english);
    EXPECT_EQ(root.locale(), QLocale::system());
}

TEST_F(UILocaleRootTest, OtherSettingsAndRewritingTheSameValueChangeNothing) {
    auto* view = new SampleView;
    UILocaleRoot root(view);
    setLanguage(QStringLiteral("es"));
    // One call from the constructor and one for Spanish. Writing "es" again, or another setting,
    // must leave the count at 2.
    EXPECT_EQ(view->applied, 2);
    setLanguage(QStringLiteral("es"));
    Defaults::standard().setFlag(SettingsKey::writeFinderTags, true);
    EXPECT_EQ(view->applied, 2);
}

TEST_F(UILocaleRootTest, ViewsGoneAreNotCalled) {
    int calls = 0;
    {
        QObject owner;
        // Registration makes the one call that is counted. The owner is gone when the language
        // changes, so a second call would mean the function outlived it.
        UILanguage::retranslate(&owner, [&] { ++calls; });
    }
    setLanguage(QStringLiteral("nl"));
    EXPECT_EQ(calls, 1);
}

TEST_F(UILocaleRootTest, TintedRootsGiveTheirContentTheAccent) {
    UILocaleRoot sheet(new QLabel, nullptr, UILocaleRoot::Look::tinted);
    UILocaleRoot popover(new QLabel);
    EXPECT_EQ(sheet.content()->palette().color(QPalette::Highlight), Palette::accent);
    EXPECT_EQ(sheet.content()->palette().color(QPalette::Link), Palette::accent);
    // Without the tinted look the content keeps another highlight, so the accent above comes from
    // the look and not from a default.
    EXPECT_NE(popover.content()->palette().color(QPalette::Highlight), Palette::accent);
}

TEST(AppUIStateTest, SharedFlagsStartFalseAndNotifyEveryWrite) {
    AppUIState& state = AppUIState::shared();
    EXPECT_EQ(&state, &AppUIState::shared());
    // The object is shared by the whole process, so this holds only while earlier tests leave the
    // flags false.
    EXPECT_FALSE(state.showingSettings());
    EXPECT_FALSE(state.showingHistory());
    QSignalSpy settings(&state, &AppUIState::showingSettingsChanged);
    QSignalSpy history(&state, &AppUIState::showingHistoryChanged);
    state.setShowingSettings(true);
    state.setShowingSettings(true);
    state.setProperty("showingHistory", true);
    EXPECT_TRUE(state.showingSettings());
    EXPECT_TRUE(state.showingHistory());
    // Two writes of true give two signals: the setter does not drop a value that is already set.
    EXPECT_EQ(settings.count(), 2);
    EXPECT_EQ(history.count(), 1);
    // Puts the shared flags back for later tests; the last signal then carries false.
    state.setShowingSettings(false);
    state.setShowingHistory(false);
    EXPECT_EQ(settings.last().at(0).toBool(), false);
}

}  // namespace
}  // namespace orvik
