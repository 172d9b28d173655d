/*
 * Checks how one stored flag decides whether the root view shows the onboarding over the main
 * window or the main window alone. Each test starts from fresh defaults and builds a root view
 * with shownRoot(); building a second one in the same test stands for the next start, as the
 * stored flag carries over. pressOn() walks through the steps by clicking the button of whichever
 * step is current.
 */
#include "app/root_view.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app_test_support.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"
#include "ui/main_window/content_view.h"
#include "ui/main_window/empty_state.h"
#include "ui/onboarding/permission_step.h"
#include "ui/onboarding/ready_step.h"
#include "ui/onboarding/welcome_step.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

using test::waitFor;
// Tests use the key on its own with contains() to tell a flag that was never stored from one
// stored as false.
const FlagSetting kCompleted = SettingsKey::hasCompletedOnboarding;

class RootViewTest : public ::testing::Test {
protected:
    RootViewTest() { test::freshDefaults(); }

    // makeRoot() gives a plain pointer, which is owned here from the start. As EXPECT does not
    // return, a root that is not exposed in time still reaches the test.
    std::unique_ptr<RootView> shownRoot() {
        auto root = std::unique_ptr<RootView>(test::makeRoot(finder));
        root->resize(1080, 720);
        root->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(root.get()));
        return root;
    }

    // Presses the current step's own button and waits for the next step to be live.
    static void pressOn(OnboardingView& onboarding) {
        // Looked up on every call, because each step has its own widget and its type decides which
        // button to press.
        QWidget* step = onboarding.stepContent();
        if (auto* welcome = qobject_cast<WelcomeStep*>(step))
            QTest::mouseClick(welcome->getStartedButton(), Qt::LeftButton);
        else if (auto* permission = qobject_cast<PermissionStep*>(step))
            QTest::mouseClick(permission->continueButton(), Qt::LeftButton);
        else if (auto* ready = qobject_cast<ReadyStep*>(step))
            QTest::mouseClick(ready->startRenamingButton(), Qt::LeftButton);
        // Being hidden also ends the wait, as there is no further step after the last. The content
        // is fetched again on each check so that it is the new step's widget that is tested. A
        // timeout leaves only this helper; the calling test goes on.
        ASSERT_TRUE(waitFor([&] {
            return onboarding.isHidden() ||
                   (!onboarding.isTransitioning() && onboarding.stepContent()->isVisible());
        }));
    }

    test::FakeFinderAccess finder;
};

TEST_F(RootViewTest, AFirstStartLaysTheWelcomeStepOverTheMainWindow) {
    ASSERT_FALSE(Defaults::standard().contains(kCompleted.key));
    auto root = shownRoot();
    EXPECT_FALSE(root->completed());
    ASSERT_NE(root->onboarding(), nullptr);
    EXPECT_EQ(root->onboarding()->step(), OnboardingView::Step::welcome);
    EXPECT_TRUE(root->onboarding()->isVisible());
    // It covers the main window completely, and the main window is built underneath.
    EXPECT_EQ(root->onboarding()->geometry(), root->rect());
    ASSERT_NE(root->contentView(), nullptr);
    EXPECT_TRUE(root->contentView()->isVisible());
    // Visible but disabled: while it is covered, the main window must not react to keys or clicks.
    EXPECT_FALSE(root->contentView()->isEnabled());
    const QImage image = test::grabbed(*root);
    EXPECT_EQ(QColor(image.pixel(100, 30)), Palette::windowBackground);
}

TEST_F(RootViewTest, AStartWithTheOnboardingDoneShowsTheMainWindowAlone) {
    Defaults::standard().setFlag(kCompleted, true);
    auto root = shownRoot();
    EXPECT_TRUE(root->completed());
    EXPECT_EQ(root->onboarding(), nullptr);
    EXPECT_TRUE(root->contentView()->isEnabled());
    EXPECT_TRUE(root->findChildren<OnboardingView*>().isEmpty());
}

TEST_F(RootViewTest, FinishingStoresTheFlagOnceFadesOutAndNeverShowsItAgain) {
    auto root = shownRoot();
    QSignalSpy completed(root.get(), &RootView::completedChanged);
    // Connected once the root is up, so only writes from here on count. The single change expected
    // below also shows that going through the steps stores nothing else.
    QSignalSpy stored(&Defaults::standard(), &Defaults::changed);
    OnboardingView* onboarding = root->onboarding();
    pressOn(*onboarding);
    EXPECT_EQ(onboarding->step(), OnboardingView::Step::permission);
    EXPECT_FALSE(Defaults::standard().contains(kCompleted.key));
    pressOn(*onboarding);
    EXPECT_EQ(onboarding->step(), OnboardingView::Step::ready);
    EXPECT_FALSE(Defaults::standard().contains(kCompleted.key));

    // Clicked directly and not through pressOn(), which would wait until the onboarding is hidden.
    // The flag, the signals and the enabled main window are checked without any wait, so they must
    // all be settled within the click.
    QTest::mouseClick(qobject_cast<ReadyStep*>(onboarding->stepContent())->startRenamingButton(),
                      Qt::LeftButton);
    EXPECT_TRUE(Defaults::standard().flag(kCompleted));
    EXPECT_EQ(stored.count(), 1);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_TRUE(root->completed());
    // The accessor is null at once, while the view itself may remain as a child a little longer;
    // that is why the search for children below is awaited.
    EXPECT_EQ(root->onboarding(), nullptr);
    EXPECT_TRUE(root->contentView()->isEnabled());
    // The keyboard is on the first thing to do, a button a screen reader names.
    ASSERT_TRUE(
        waitFor([&] { return root->contentView()->emptyState()->addFilesButton()->hasFocus(); }));
    // The onboarding's picture fades out over 0.3 s, then nothing is left of it.
    EXPECT_TRUE(root->isFading());
    ASSERT_TRUE(waitFor([&] { return !root->isFading(); }));
    ASSERT_TRUE(waitFor([&] { return root->findChildren<OnboardingView*>().isEmpty(); }));

    // The next start shows the main window alone.
    root.reset();
    // The first root is destroyed before this one is built, so the only thing left to tell it that
    // the onboarding is done is the stored flag.
    auto again = shownRoot();
    EXPECT_EQ(again->onboarding(), nullptr);
}

TEST_F(RootViewTest, EndingBeforeStartRenamingShowsTheOnboardingAgainFromTheWelcome) {
    {
        // The inner scope destroys the root while the ready step is showing, which stands for
        // ending the application there. Neither the two presses nor the destruction may store the
        // flag.
        auto root = shownRoot();
        pressOn(*root->onboarding());
        pressOn(*root->onboarding());
        EXPECT_EQ(root->onboarding()->step(), OnboardingView::Step::ready);
    }
    EXPECT_FALSE(Defaults::standard().contains(kCompleted.key));
    auto root = shownRoot();
    ASSERT_NE(root->onboarding(), nullptr);
    EXPECT_EQ(root->onboarding()->step(), OnboardingView::Step::welcome);
}

TEST_F(RootViewTest, TheOnboardingFollowsTheWindowsSize) {
    auto root = shownRoot();
    root->resize(800, 560);
    // Only the root is resized; the onboarding has to follow by itself. The step's frame then
    // takes 560 of the 800 pixels in width.
    ASSERT_TRUE(waitFor([&] { return root->onboarding()->size() == QSize(800, 560); }));
    EXPECT_EQ(root->onboarding()->stepFrame().width(), 560);
}

}  // namespace
}  // namespace orvik
