/*
 * Drives a real main window with synthetic mouse and focus events and reads back its geometry,
 * state flags and painted buttons. The fixture prepares the stored settings and the application
 * look, and most tests then take an exposed window from shownWindow(). Clicks on the window
 * buttons go to the widgets, while edge drags go to the platform window. Maximising, minimising
 * and repainting may arrive later and are awaited with waitFor, but moves and resizes are compared
 * straight after the release.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "app/edge_resize.h"
#include "app/root_view.h"
#include "app/traffic_light_inset.h"
#include "app_test_support.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"
#include "ui/onboarding/onboarding_view.h"
#include "ui/shared/orvik_lockup.h"
#include "ui/shared/ui_locale_root.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

using Kind = WindowButton::Kind;
using test::waitFor;

class MainWindowTest : public ::testing::Test {
protected:
    // The default member initialisers run before this body, so idleUpdater() has been called
    // before the defaults are reset. The flag is set after the reset so that it lands in the fresh
    // store, and both must precede the window, which a test builds later.
    MainWindowTest() {
        test::freshDefaults();
        // The main window alone, without the onboarding over it.
        Defaults::standard().setFlag(SettingsKey::hasCompletedOnboarding, true);
        test::useAppLook();
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A window that
    // is not exposed in time therefore marks the test as failed but is still returned, and the
    // test goes on with it.
    std::unique_ptr<MainWindow> shownWindow() {
        auto window = std::make_unique<MainWindow>(test::makeRoot(finder), *updater);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // The finder and the updater are handed over by reference. As members of the fixture they
    // outlive every window a test holds in a local variable.
    test::FakeFinderAccess finder;
    std::unique_ptr<UpdaterModel> updater = test::idleUpdater();
};

TEST_F(MainWindowTest, OpensFramelessAtTheDefaultSizeTitledOrvikAndStaysAboveTheMinimum) {
    auto window = shownWindow();
    EXPECT_EQ(window->size(), QSize(1080, 720));
    EXPECT_EQ(window->minimumSize(), QSize(760, 520));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Orvik"));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->isWindow());

    // 500x300 is below the minimum in both directions, so both are raised to 760x520. 900x600 is
    // above it in both and is taken as it is.
    window->resize(500, 300);
    EXPECT_EQ(window->size(), QSize(760, 520));
    window->resize(900, 600);
    EXPECT_EQ(window->size(), QSize(900, 600));

    // The root view fills the window inside the tinted locale root.
    EXPECT_EQ(window->localeRoot()->content(), window->rootView());
    EXPECT_EQ(window->rootView()->size(), window->size());
    // The tint is compared with literal numbers, so changing the colour means changing it here
    // too.
    EXPECT_EQ(window->localeRoot()->palette().color(QPalette::Highlight), QColor(43, 80, 105));
}

TEST_F(MainWindowTest, TheButtonsSitAtTheirInsetPlacesOverTheTopBarsLeadingSpace) {
    auto window = shownWindow();
    // The bar is mapped into window coordinates so that it can be compared with the buttons' own
    // geometry; the lockup's left edge is mapped the same way.
    const QRect bar(window->rootView()->topBar()->mapTo(window.get(), QPoint(0, 0)),
                    window->rootView()->topBar()->size());
    const auto* lockup = window->rootView()->topBar()->findChild<OrvikLockup*>();
    ASSERT_NE(lockup, nullptr);
    const int lockupLeft = lockup->mapTo(window.get(), QPoint(0, 0)).x();
    int i = 0;
    for (Kind kind : {Kind::close, Kind::minimize, Kind::zoom}) {
        WindowButton* button = window->standardButton(kind);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->pos(), WindowButton::layoutOrigin(kind) + QPoint(4, 4));
        // The loop order matters, as i counts along with it: close, minimize and zoom sit at x =
        // 11, 31 and 51. Together with the line above this fixes layoutOrigin at (7, 6), (27, 6)
        // and (47, 6). The last button covers x = 51 to 64, so the lockup has to start beyond 64.
        EXPECT_EQ(button->pos(), QPoint(11 + 20 * i++, 10));
        EXPECT_EQ(button->size(), QSize(14, 16));
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(bar.contains(button->geometry()));
        EXPECT_LT(button->geometry().right(), lockupLeft);
    }
    // Ten sizes from 800x560 to 980x650, all above the minimum so that each one takes effect. The
    // buttons must not drift or scale with the window.
    for (int n = 0; n < 10; ++n) window->resize(800 + 20 * n, 560 + 10 * n);
    for (Kind kind : {Kind::close, Kind::minimize, Kind::zoom})
        EXPECT_EQ(window->standardButton(kind)->pos(),
                  WindowButton::layoutOrigin(kind) + QPoint(4, 4));
    test::saveScreenshots(*window, QStringLiteral("main_window"));
}

TEST_F(MainWindowTest, TheButtonsAreNamedForAssistiveToolsAndTabReachesThem) {
    auto window = shownWindow();
    EXPECT_EQ(window->standardButton(Kind::close)->accessibleName(), QStringLiteral("Close"));
    EXPECT_EQ(window->standardButton(Kind::minimize)->accessibleName(), QStringLiteral("Minimize"));
    EXPECT_EQ(window->standardButton(Kind::zoom)->accessibleName(), QStringLiteral("Zoom"));
    for (Kind kind : {Kind::close, Kind::minimize, Kind::zoom}) {
        QAccessibleInterface* face =
            QAccessible::queryAccessibleInterface(window->standardButton(kind));
        // Stops here on null, since the role is read through this pointer next.
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Button);
        // Tab reaches them, a click does not take the focus.
        EXPECT_EQ(window->standardButton(kind)->focusPolicy(), Qt::TabFocus);
    }
}

TEST_F(MainWindowTest, TheMarksShowWhileThePointerIsOverAnyOfTheButtons) {
    auto window = shownWindow();
    // The events are sent straight to one button, so the real pointer plays no part and the result
    // can be checked without waiting. Only minimize gets the enter and the leave, yet all three
    // marks have to follow: the hover belongs to the group, not to the single button.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(window->standardButton(Kind::minimize), &enter);
    for (Kind kind : {Kind::close, Kind::minimize, Kind::zoom})
        EXPECT_TRUE(window->standardButton(kind)->showsMark());
    test::saveScreenshots(*window, QStringLiteral("main_window_buttons_hovered"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window->standardButton(Kind::minimize), &leave);
    for (Kind kind : {Kind::close, Kind::minimize, Kind::zoom})
        EXPECT_FALSE(window->standardButton(kind)->showsMark());
}

// Notes, for each paint of a window button, whether its window was active then: what the
// screen shows is what the last paint drew.
class PaintWatch final : public QObject {
public:
    // A button that has not painted yet gives an empty optional, which differs from both true and
    // false. It therefore never passes for drawn in either state.
    std::optional<bool> lastPaintActive(QObject* button) const { return seen_.value(button); }

protected:
    // Runs before the button handles the event, and returns false so that the paint still happens.
    // The cast relies on the filter being installed on widgets only.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            seen_[watched] = static_cast<QWidget*>(watched)->window()->isActiveWindow();
        return false;
    }

private:
    QHash<QObject*, std::optional<bool>> seen_;
};

TEST_F(MainWindowTest, TheButtonsDrawInColourWhenTheWindowBecomesActiveAndGreyWhenItIsNot) {
    PaintWatch watch;
    // Built by hand instead of through shownWindow(), because the filters have to be in place
    // before show() for the first paint to be noted. The watch is declared first, so it outlives
    // the buttons it filters.
    auto window = std::make_unique<MainWindow>(test::makeRoot(finder), *updater);
    for (Kind kind : {Kind::close, Kind::minimize, Kind::zoom})
        window->standardButton(kind)->installEventFilter(&watch);
    auto allDrawn = [&](bool active) {
        for (Kind kind : {Kind::close, Kind::minimize, Kind::zoom})
            if (watch.lastPaintActive(window->standardButton(kind)) != active) return false;
        return true;
    };
    // At start: shown, then activated.
    window->show();
    // Activation is requested separately from showing, so a button painted grey in between must be
    // painted again. The wait below ends only once the last paint of all three was made in the
    // active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(waitFor([&] { return allDrawn(true); }));

    // Another window of the application in front (as the open panel is), then closed.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The other window is active by now; what is awaited is the repaint. If losing activation did
    // not repaint the buttons, their last noted paint would stay true and this would time out.
    EXPECT_TRUE(waitFor([&] { return allDrawn(false); }));
    other.close();
    // Activated explicitly, so the test does not depend on which window the platform picks after
    // the other one closes.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(waitFor([&] { return allDrawn(true); }));
}

TEST_F(MainWindowTest, ZoomFillsTheScreenAndRestoresAndTheTopBarsDoubleClickDoesTheSame) {
    auto window = shownWindow();
    // Zoom is a toggle, so each click is awaited before the next one; otherwise the second could
    // meet a window whose state has not changed yet.
    QTest::mouseClick(window->standardButton(Kind::zoom), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return window->isMaximized(); }));
    QTest::mouseClick(window->standardButton(Kind::zoom), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !window->isMaximized(); }));

    QWidget* bar = window->rootView()->topBar();
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 20));
    ASSERT_TRUE(waitFor([&] { return window->isMaximized(); }));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 20));
    ASSERT_TRUE(waitFor([&] { return !window->isMaximized(); }));

    window->setWindowState(Qt::WindowFullScreen);
    // From full screen, zoom() has to leave that state. Whether the window is maximised afterwards
    // is left open here.
    window->zoom();
    ASSERT_TRUE(waitFor([&] { return !window->isFullScreen(); }));
}

TEST_F(MainWindowTest, MinimiseAndCloseActOnTheWindow) {
    auto window = shownWindow();
    QTest::mouseClick(window->standardButton(Kind::minimize), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return window->isMinimized(); }));
    // Brought back and exposed first, so that the close button is clicked in a window that is on
    // the screen.
    window->showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(window->standardButton(Kind::close), Qt::LeftButton);
    // Closing has to hide the window and not delete it, as the unique_ptr still owns it and it is
    // read here.
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }));
}

TEST_F(MainWindowTest, DraggingEmptyTopBarSpaceMovesTheWindowAndDraggingAButtonDoesNot) {
    auto window = shownWindow();
    QWidget* bar = window->rootView()->topBar();
    const QPoint start = window->pos();
    const QPoint grab = bar->mapToGlobal(QPoint(bar->width() / 2, 20));
    // Positions are given in the bar's coordinates, which move with the window.
    auto local = [bar](QPoint global) { return bar->mapFromGlobal(global); };
    QTest::mousePress(bar, Qt::LeftButton, {}, local(grab));
    QTest::mouseMove(bar, local(grab + QPoint(30, 12)));
    // Converted at the moment of use: once the window has followed the first move by (30, 12),
    // this global point lies only (30, 13) from the pressed spot in the bar. Coordinates worked
    // out before the drag would count the first move twice.
    QTest::mouseMove(bar, local(grab + QPoint(60, 25)));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, local(grab + QPoint(60, 25)));
    // The offscreen platform cannot move windows itself, so the window moved by hand.
    EXPECT_EQ(window->pos(), start + QPoint(60, 25));

    const QPoint moved = window->pos();
    WindowButton* close = window->standardButton(Kind::close);
    // (7, 8) is the middle of the 14x16 button. The release at (300, 300) lies well outside it, so
    // the gesture is a drag off the button and not a click that closes the window.
    QTest::mousePress(close, Qt::LeftButton, {}, QPoint(7, 8));
    QTest::mouseMove(close, QPoint(57, 38));
    QTest::mouseRelease(close, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(window->pos(), moved);
}

TEST_F(MainWindowTest, DuringTheOnboardingItsStripOverTheTopBarMovesTheWindow) {
    // Overrides the fixture's value and has to come before shownWindow(), because the onboarding
    // is expected as soon as the window is built.
    Defaults::standard().setFlag(SettingsKey::hasCompletedOnboarding, false);
    auto window = shownWindow();
    OnboardingView* onboarding = window->rootView()->onboarding();
    ASSERT_NE(onboarding, nullptr);
    auto local = [onboarding](QPoint global) { return onboarding->mapFromGlobal(global); };
    const QPoint start = window->pos();
    const QPoint grab = onboarding->mapToGlobal(QPoint(500, 20));
    QTest::mousePress(onboarding, Qt::LeftButton, {}, local(grab));
    QTest::mouseMove(onboarding, local(grab + QPoint(20, 10)));
    QTest::mouseMove(onboarding, local(grab + QPoint(40, 15)));
    QTest::mouseRelease(onboarding, Qt::LeftButton, {}, local(grab + QPoint(40, 15)));
    EXPECT_EQ(window->pos(), start + QPoint(40, 15));

    // Lower down, its background is not a title bar.
    const QPoint moved = window->pos();
    // Fixed local points will do here, since the window is expected to stay where it is.
    QTest::mousePress(onboarding, Qt::LeftButton, {}, QPoint(500, 200));
    QTest::mouseMove(onboarding, QPoint(540, 230));
    QTest::mouseRelease(onboarding, Qt::LeftButton, {}, QPoint(540, 230));
    EXPECT_EQ(window->pos(), moved);

    QTest::mouseDClick(onboarding, Qt::LeftButton, {}, QPoint(500, 20));
    ASSERT_TRUE(waitFor([&] { return window->isMaximized(); }));
}

TEST_F(MainWindowTest, EdgesAndCornersResizeTheWindowDownToItsMinimum) {
    EXPECT_EQ(EdgeResize::edgesAt({800, 600}, {2, 300}), Qt::LeftEdge);
    EXPECT_EQ(EdgeResize::edgesAt({800, 600}, {797, 300}), Qt::RightEdge);
    EXPECT_EQ(EdgeResize::edgesAt({800, 600}, {400, 599}), Qt::BottomEdge);
    EXPECT_EQ(EdgeResize::edgesAt({800, 600}, {400, 0}), Qt::TopEdge);
    EXPECT_EQ(EdgeResize::edgesAt({800, 600}, {799, 595}), Qt::RightEdge | Qt::BottomEdge);
    // A corner reaches further along an edge than the edge is thick. At mid height x = 6 is
    // already no edge, but y = 10 still counts as top when x = 3 is on the left edge, and x = 790
    // counts as right when y = 2 is on the top edge.
    EXPECT_EQ(EdgeResize::edgesAt({800, 600}, {3, 10}), Qt::LeftEdge | Qt::TopEdge);
    EXPECT_EQ(EdgeResize::edgesAt({800, 600}, {790, 2}), Qt::RightEdge | Qt::TopEdge);
    EXPECT_EQ(EdgeResize::edgesAt({800, 600}, {400, 300}), Qt::Edges());
    EXPECT_EQ(EdgeResize::edgesAt({800, 600}, {6, 300}), Qt::Edges());

    auto window = shownWindow();
    const QRect before = window->geometry();
    // The press lands on the platform window, which the window's edge watches.
    QWindow* handle = window->windowHandle();
    // Two pixels inside the bottom right corner, (1078, 718) at the default size. The drag gives
    // 1120x750, and the top left must stay in place.
    const QPoint corner(before.width() - 2, before.height() - 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, corner);
    QTest::mouseMove(handle, corner + QPoint(40, 30));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, corner + QPoint(40, 30));
    EXPECT_EQ(window->size(), before.size() + QSize(40, 30));
    EXPECT_EQ(window->pos(), before.topLeft());

    const QRect grown = window->geometry();
    const QPoint left(1, grown.height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, left);
    // Pulling the left edge 1000 to the right would leave 120 of the 1120 pixels, so the width
    // stops at 760. The left edge then has moved by 360 and the right edge not at all: at the
    // minimum the window must not be pushed along.
    QTest::mouseMove(handle, left + QPoint(1000, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, left + QPoint(1000, 0));
    EXPECT_EQ(window->width(), 760);
    EXPECT_EQ(window->geometry().right(), grown.right());

    window->showMaximized();
    const QSize maximised = window->screen()->availableGeometry().size();
    // Waits for the size as well as the state, since the press below needs the final geometry. At
    // (1, 300) it would grab the left edge of a normal window, but a maximised one must not
    // resize.
    ASSERT_TRUE(waitFor([&] { return window->isMaximized() && window->size() == maximised; }));
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 300));
    QTest::mouseMove(handle, QPoint(200, 300));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_EQ(window->size(), maximised);
}

TEST_F(MainWindowTest, NoMenuBarIsDrawnInTheWindow) {
    auto window = shownWindow();
    // A menu bar may exist as long as it is native and hidden; having none at all passes too.
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        EXPECT_TRUE(bar->isNativeMenuBar() && !bar->isVisible());
}

}  // namespace
}  // namespace orvik
