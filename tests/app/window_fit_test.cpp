// The main window and its settings sheet on the screen this program was started with
// (ctest starts it once per screen size and scale factor: see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <vector>

#include "app/main_window.h"
#include "app/root_view.h"
#include "app_test_support.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"
#include "ui/layout_faults.h"
#include "ui/main_window/content_view.h"
#include "ui/settings/grouped_form.h"
#include "ui/settings/settings_view.h"
#include "ui/shared/app_ui_state.h"
#include "ui/shared/sheet_close_button.h"
#include "ui/shared/sheet_host.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

using test::waitFor;

// What the window does on each screen, in logical pixels (the screen's size divided by
// the scale factor).
struct ScreenCase {
    // Compared with the primary screen's name; a name can fill several rows, so it picks one only
    // together with `scale`.
    const char* screen;
    // Matched against QT_SCALE_FACTOR, where an unset variable counts as 1.
    double scale;
    // In each row this is 1080 × 720 capped at the logical screen less 32 either way: 800 × 500
    // gives 768 × 468.
    QSize window;        // opened at
    // 760 × 520 under the same cap, so on 800 × 500 only the height gives way, to 468.
    QSize minimum;       // never smaller than
    // The height is `window` plus 32 in each row. The width changes only where `window` is
    // narrower than the 800 wide card: 768 becomes 800 and 668 becomes 700, the full screen width.
    QSize withSettings;  // while the settings sheet is shown
    // At most 800 wide. The height is 32 less than `withSettings`, except in the three rows where
    // the window is at most 128 wider than the card: there it is 50 less, as in 500 - 50 = 450.
    QSize settingsCard;  // the sheet's card then
};

const ScreenCase kCases[] = {
    // Room for the design's sizes: the window grows by the sheet's margins only.
    {"desktop-1920x1200", 1, {1080, 720}, {760, 520}, {1080, 752}, {800, 720}},
    {"laptop-1600x1000", 1, {1080, 720}, {760, 520}, {1080, 752}, {800, 720}},
    // 1067 × 667: the window takes the screen less its margins; the sheet shrinks and
    // its pane scrolls.
    {"laptop-1600x1000", 1.5, {1035, 635}, {760, 520}, {1035, 667}, {800, 635}},
    // 800 × 500: smaller than the minimum too.
    {"laptop-1600x1000", 2, {768, 468}, {760, 468}, {800, 500}, {768, 450}},
    // 960 × 600.
    {"desktop-1920x1200", 2, {928, 568}, {760, 520}, {928, 600}, {800, 550}},
    {"small-1024x600", 1, {992, 568}, {760, 520}, {992, 600}, {800, 568}},
    {"tiny-700x480", 1, {668, 448}, {668, 448}, {700, 480}, {668, 430}},
};

// Finds the row for the running screen and scale, or null when the table has none, which SetUp
// turns into a failure. The pointer is into a constant table, so it stays valid for the whole run.
const ScreenCase* thisScreen() {
    const QString name = QGuiApplication::primaryScreen()->name();
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    for (const ScreenCase& c : kCases)
        if (name == QLatin1String(c.screen) && qFuzzyCompare(scale, c.scale)) return &c;
    return nullptr;
}

class WindowFitTest : public ::testing::Test {
protected:
    // The stored settings are reset and filled in before the window exists, so that it is built
    // from them. A failed ASSERT here makes GoogleTest skip the test's body but still run
    // TearDown, possibly with a null `window`.
    void SetUp() override {
        test::freshDefaults();
        Defaults::standard().setFlag(SettingsKey::hasCompletedOnboarding, true);
        test::useAppLook();
        expected = thisScreen();
        ASSERT_NE(expected, nullptr)
            << "no case for the screen " << QGuiApplication::primaryScreen()->name().toStdString();
        window = std::make_unique<MainWindow>(test::makeRoot(finder), *updater);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The settings flag lives in shared state that outlasts the fixture, so it is cleared for the
    // next test, and while the window still exists.
    void TearDown() override {
        AppUIState::shared().setShowingSettings(false);
        window.reset();
    }

    QRect available() const { return window->screen()->availableGeometry(); }

    // Stores the tab before raising the flag, so the sheet finds it when it opens. The top sheet
    // is read at once, without waiting, and may be null: callers assert on it first.
    Sheet* openSettings(const QString& tab) {
        Defaults::standard().setString(SettingsKey::settingsSelectedTab, tab);
        AppUIState::shared().setShowingSettings(true);
        return SheetHost::of(window.get())->topSheet();
    }

    QString shotName(const QString& what) const {
        return QStringLiteral("%1-%2@scale%3")
            .arg(what, QString::fromLatin1(expected->screen), QString::number(expected->scale));
    }

    const ScreenCase* expected = nullptr;
    test::FakeFinderAccess finder;
    std::unique_ptr<UpdaterModel> updater = test::idleUpdater();
    // Declared last, so it is destroyed before the members its constructor was given.
    std::unique_ptr<MainWindow> window;
};

TEST_F(WindowFitTest, TheWindowOpensWithinTheScreenCentredAndNoSmallerThanItAllows) {
    EXPECT_EQ(window->size(), expected->window);
    EXPECT_EQ(window->minimumSize(), expected->minimum);
    EXPECT_TRUE(available().contains(window->geometry()));
    const QPoint offCentre = window->geometry().center() - available().center();
    // Integer centres round, so a pixel of difference on each axis is allowed.
    EXPECT_LE(offCentre.manhattanLength(), 2);
    // Far below every row's minimum: the window has to stop at the minimum instead.
    window->resize(100, 100);
    ASSERT_TRUE(waitFor([&] { return window->size() == expected->minimum; }));
    EXPECT_TRUE(test::saveScreenshots(*window, shotName(QStringLiteral("window-minimum"))));
    window->resize(expected->window);
    ASSERT_TRUE(waitFor([&] { return window->size() == expected->window; }));
    EXPECT_TRUE(test::saveScreenshots(*window, shotName(QStringLiteral("window"))));
    // And in the screen's own pixels.
    EXPECT_TRUE(test::rendered(*window, window->devicePixelRatioF())
                    .save(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/") +
                          shotName(QStringLiteral("window")) + QStringLiteral("@screen.png")));
}

TEST_F(WindowFitTest, SettingsGrowTheWindowOnlyWhileShownAndWithinTheScreen) {
    // Position as well as size: the last check wants the window back exactly where it was.
    const QRect before = window->geometry();
    Sheet* sheet = openSettings(QStringLiteral("about"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitFor([&] { return window->size() == expected->withSettings; }))
        << window->width() << "x" << window->height();
    EXPECT_TRUE(available().contains(window->geometry()));
    ASSERT_TRUE(waitFor([&] { return sheet->size() == expected->settingsCard; }))
        << sheet->width() << "x" << sheet->height();
    const QRect card = sheet->geometry();
    EXPECT_TRUE(window->rect().contains(card));
    // The window's own buttons stay uncovered and within reach.
    EXPECT_FALSE(card.intersects(window->windowButtonsArea()));
    // The sheet's close button lies inside its card.
    auto* settings = qobject_cast<SettingsView*>(sheet->content());
    ASSERT_NE(settings, nullptr);
    SheetCloseButton* close = settings->closeButton();
    // Brought into window coordinates, the ones `card` is compared in.
    const QRect closeInWindow(close->mapTo(window.get(), QPoint(0, 0)), close->size());
    EXPECT_TRUE(card.contains(closeInWindow));
    // A card shorter than the pane lets the pane scroll: all of it is reachable.
    GroupedForm* form = settings->detail()->form();
    // The scroll range has to equal the height that doesn't fit: content of 700 in a viewport of
    // 550 needs a maximum of 150, and content that fits needs 0. The width must fit outright.
    EXPECT_TRUE(waitFor([&] {
        return form->verticalScrollBar()->maximum() ==
                   std::max(0, form->widget()->height() - form->viewport()->height()) &&
               form->widget()->width() <= form->viewport()->width();
    })) << form->verticalScrollBar()->isVisible()
        << " " << form->widget()->width() << "×" << form->widget()->height() << " in "
        << form->viewport()->width() << "×" << form->viewport()->height();
    EXPECT_TRUE(test::saveScreenshots(*window, shotName(QStringLiteral("window-settings"))));

    sheet->dismiss();
    ASSERT_TRUE(waitFor([&] { return window->geometry() == before; }))
        << window->width() << "x" << window->height();
}

TEST_F(WindowFitTest, SettingsOpenedAtTheMinimumSizeGiveTheSizeBackWhenClosed) {
    window->resize(expected->minimum);
    ASSERT_TRUE(waitFor([&] { return window->size() == expected->minimum; }));
    const QSize before = window->size();
    Sheet* sheet = openSettings(QStringLiteral("language"));
    ASSERT_NE(sheet, nullptr);
    // The table has no size for a sheet opened from the minimum, so any change of size counts as
    // having grown.
    ASSERT_TRUE(waitFor([&] { return sheet->isVisible() && window->size() != before; }));
    EXPECT_TRUE(available().contains(window->geometry()));
    ASSERT_TRUE(waitFor([&] {
        return !sheet->geometry().intersects(window->windowButtonsArea()) &&
               window->rect().contains(sheet->geometry());
    }));
    sheet->dismiss();
    ASSERT_TRUE(waitFor([&] { return window->size() == before; }))
        << window->width() << "x" << window->height();
}

TEST_F(WindowFitTest, AWindowTheUserResizedWhileTheSheetWasShownKeepsThatSize) {
    Sheet* sheet = openSettings(QStringLiteral("language"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitFor([&] { return window->size() == expected->withSettings; }));
    // Differs from both `window` and `withSettings`, so neither going back nor staying grown could
    // pass for it. It is still above `minimum` in every row: the tiniest gives 690 × 470 against
    // 668 × 448.
    const QSize chosen = expected->withSettings - QSize(10, 10);
    window->resize(chosen);
    ASSERT_TRUE(waitFor([&] { return window->size() == chosen; }));
    // The card follows the window, never past its edges or over its buttons.
    ASSERT_TRUE(waitFor([&] { return window->rect().contains(sheet->geometry()); }));
    EXPECT_FALSE(sheet->geometry().intersects(window->windowButtonsArea()));
    sheet->dismiss();
    // The size already equals `chosen`, so a wait would succeed at once and prove nothing. Pending
    // events are delivered first, to let a wrong restore show itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), chosen);
}

TEST_F(WindowFitTest, EveryPaneFitsTheSettingsSheetInEveryLanguage) {
    for (const char* language : {"en", "nl", "es"}) {
        // Changed while the window is open, so its texts have to follow without a restart.
        Defaults::standard().setString(SettingsKey::uiLanguage, QString::fromLatin1(language));
        for (const QString& tab : SettingsView::tabIDs()) {
            Sheet* sheet = openSettings(tab);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(waitFor([&] { return sheet->size() == expected->settingsCard; }));
            QStringList faults;
            // Settled once the pane's scroll area has taken the card's size.
            waitFor([&] {
                // Keeps the latest list, so that if the wait runs out the check below can print
                // the faults that remained. The wait's own result is not needed.
                faults = test::layoutFaults(window.get());
                return faults.isEmpty();
            });
            EXPECT_TRUE(faults.isEmpty()) << language << ", " << tab.toStdString() << ":\n  "
                                          << faults.join(QStringLiteral("\n  ")).toStdString();
            // English panes are checked for faults like the others but not photographed.
            if (qstrcmp(language, "en") != 0) {
                EXPECT_TRUE(test::saveScreenshots(
                    *window, shotName(QStringLiteral("settings-%1-%2").arg(tab, language))));
            }
            sheet->dismiss();
            AppUIState::shared().setShowingSettings(false);
            // The old sheet must be gone before the next round, or `openSettings` could return it
            // instead of the new one.
            ASSERT_TRUE(waitFor([&] { return !SheetHost::of(window.get())->topSheet(); }));
        }
    }
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("system"));
}

// Same checks for two sheets opened by different routes: history through the shared state, formats
// through the content view.
TEST_F(WindowFitTest, TheHistoryAndFormatsSheetsFitTooInSpanish) {
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("es"));
    ContentView* content = window->rootView()->contentView();
    for (const auto& open :
         std::vector<std::function<void()>>{[] { AppUIState::shared().setShowingHistory(true); },
                                            [content] { content->showFormats(); }}) {
        open();
        Sheet* sheet = SheetHost::of(window.get())->topSheet();
        ASSERT_NE(sheet, nullptr);
        QStringList faults;
        // Only gives the layout time to settle. The conditions are checked again one by one below,
        // so a failure tells which of them did not hold.
        waitFor([&] {
            faults = test::layoutFaults(window.get());
            return faults.isEmpty() && window->rect().contains(sheet->geometry()) &&
                   available().contains(window->geometry());
        });
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n  ")).toStdString();
        EXPECT_TRUE(window->rect().contains(sheet->geometry()));
        EXPECT_TRUE(available().contains(window->geometry()));
        EXPECT_FALSE(sheet->geometry().intersects(window->windowButtonsArea()));
        sheet->dismiss();
        // Both flags are cleared whichever sheet was open, as the two rounds share this body.
        AppUIState::shared().setShowingHistory(false);
        content->setShowingFormats(false);
        ASSERT_TRUE(waitFor([&] { return !SheetHost::of(window.get())->topSheet(); }));
    }
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("system"));
}

}  // namespace
}  // namespace orvik
