/*
 * Walks through the onboarding window as a user would, from welcome through permission to ready,
 * by pressing the buttons of the current step. A press changes step() at once, while the new
 * step's widget stays hidden behind a moving picture until the transition ends; settled() waits
 * for that, and a further click has to come after it. The Finder permission is played by a
 * FakeFinder, which counts checks and requests and answers from the event loop or, when told to
 * hold, only when the test calls the answer.
 */
#include "ui/onboarding/onboarding_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include "eventually.h"
#include "test_support.h"
#include "ui/announcements.h"
#include "ui/onboarding/fake_finder_access.h"
#include "ui/onboarding/finder_access_source.h"
#include "ui/onboarding/permission_step.h"
#include "ui/onboarding/ready_step.h"
#include "ui/onboarding/welcome_step.h"
#include "ui/shared/palette.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

using Step = OnboardingView::Step;

using FakeFinder = test::FakeFinderAccess;

bool waitFor(const std::function<bool()>& condition) { return test::eventually(condition); }

class OnboardingViewTest : public ::testing::Test {
protected:
    // Uses EXPECT because GoogleTest's ASSERT macros return from the function, which a constructor
    // does not allow.
    OnboardingViewTest() {
        test::freshDefaults();
        view = std::make_unique<OnboardingView>(finder);
        view->resize(1080, 720);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Gives null when the current step is of another type; clickThroughTo() uses this to find out
    // which button to press.
    template <typename T>
    T* stepAs() const {
        return qobject_cast<T*>(view->stepContent());
    }

    // Waits for the step's transition to end, so its widget is live.
    bool settled() {
        // Both conditions count: the new step is already the content while its picture is moving,
        // but it is not visible yet.
        return waitFor(
            [&] { return !view->isTransitioning() && view->stepContent()->isVisible(); });
    }

    // Presses the current step's button until `step` is shown.
    void clickThroughTo(Step step) {
        // Steps are compared by their raw values, so this only goes forward and does nothing when
        // the step is already reached. From welcome to ready it takes two presses.
        while (int(view->step()) < int(step)) {
            if (auto* welcome = stepAs<WelcomeStep>())
                QTest::mouseClick(welcome->getStartedButton(), Qt::LeftButton);
            else if (auto* permission = stepAs<PermissionStep>())
                QTest::mouseClick(permission->continueButton(), Qt::LeftButton);
            // The next button can only be pressed once its step is live. A failure here leaves the
            // helper, not the test that called it.
            ASSERT_TRUE(settled());
        }
    }

    // The one dot drawn in the accent colour.
    int accentDot() const {
        // Negative results tell the failures apart: -1 for no accent dot, -2 for more than one,
        // and -3 for a dot in neither colour, as happens while the colours are still blending.
        int found = -1;
        for (int i = 0; i < 3; ++i) {
            if (view->dotColor(i) == Palette::accent) {
                if (found >= 0) return -2;
                found = i;
            } else if (view->dotColor(i) != Palette::borderStrong) {
                return -3;
            }
        }
        return found;
    }

    // Declared before the view, so it is destroyed after it. The view works with this very object:
    // tests change its answers and read its counters while the view is alive.
    FakeFinder finder;
    std::unique_ptr<OnboardingView> view;
};

// The raw values run from 0 to 2 in the order of the steps; the values just outside, -1 and 3,
// give nothing instead of the nearest step.
TEST(OnboardingStepTest, StepsHaveRawValuesInOrderAndOtherValuesGiveNone) {
    EXPECT_EQ(OnboardingView::allSteps(),
              (QList<Step>{Step::welcome, Step::permission, Step::ready}));
    for (int raw = 0; raw < 3; ++raw) {
        ASSERT_TRUE(OnboardingView::stepFromRawValue(raw).has_value());
        EXPECT_EQ(int(*OnboardingView::stepFromRawValue(raw)), raw);
    }
    EXPECT_FALSE(OnboardingView::stepFromRawValue(-1).has_value());
    EXPECT_FALSE(OnboardingView::stepFromRawValue(3).has_value());
}

TEST_F(OnboardingViewTest, TheWelcomeStepShowsItsTextsCentredAtMost560Wide) {
    ASSERT_EQ(view->step(), Step::welcome);
    auto* welcome = stepAs<WelcomeStep>();
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->title()->text(), QStringLiteral("Welcome to Orvik"));
    EXPECT_EQ(welcome->message()->text(),
              QStringLiteral("Orvik suggests a new name based on what’s in your files."));
    EXPECT_EQ(welcome->getStartedButton()->text(), QStringLiteral("Get Started"));
    ASSERT_EQ(welcome->featureRows().size(), 2);

    const QRect frame = view->stepFrame();
    EXPECT_EQ(frame.width(), 560);
    // In a window 1080 wide this leaves 260 on each side.
    EXPECT_EQ(frame.left(), (view->width() - 560) / 2);
    // Worked out with halves instead of QRect::center(), which rounds to whole pixels.
    EXPECT_NEAR(frame.top() + frame.height() / 2.0, view->height() / 2.0, 1);
    // The feature rows fill the step's width; the button is centred.
    for (QWidget* row : welcome->featureRows()) EXPECT_EQ(row->width(), 560);
    // Measured within the step, not the window: 280 is half of its 560.
    EXPECT_NEAR(welcome->getStartedButton()->geometry().center().x(), 280, 1);

    // A narrow window keeps 48 points free on each side.
    view->resize(600, 600);
    // 600 less 48 on both sides is 504, below the limit of 560, so here the window decides the
    // width.
    EXPECT_EQ(view->stepFrame().width(), 600 - 96);
    // Back to the usual size before the picture is taken.
    view->resize(1080, 720);
    test::saveScreenshots(*view, QStringLiteral("onboarding_welcome"));
}

TEST_F(OnboardingViewTest, TheDotsSitAtTheBottomWithOneAccentDotAtTheCurrentStep) {
    const QList<QRectF> dots = view->dotRects();
    ASSERT_EQ(dots.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dots[i].size(), QSizeF(6, 6));
    // For QRectF, right() is the left edge plus the width, so the difference is the real gap.
    // Three dots of 6 and two gaps of 7 make a row 32 wide, from 524 to 556 in a window of 1080.
    EXPECT_EQ(dots[1].left() - dots[0].right(), 7);
    EXPECT_EQ(dots[2].left() - dots[1].right(), 7);
    EXPECT_EQ(dots[0].bottom(), view->height() - 28);
    EXPECT_NEAR((dots[0].left() + dots[2].right()) / 2, view->width() / 2.0, 0.01);
    EXPECT_EQ(accentDot(), 0);

    // As painted.
    const QImage image = test::grabbed(*view);
    // The middle of a dot is read because its round edge is mixed with the background.
    EXPECT_EQ(QColor(image.pixel(dots[0].center().toPoint())), Palette::accent);
    EXPECT_EQ(QColor(image.pixel(dots[1].center().toPoint())), Palette::borderStrong);
    EXPECT_EQ(QColor(image.pixel(5, 5)), Palette::windowBackground);

    clickThroughTo(Step::permission);
    // clickThroughTo() has waited for the transition, so the colours have stopped changing.
    EXPECT_EQ(accentDot(), 1);
    clickThroughTo(Step::ready);
    EXPECT_EQ(accentDot(), 2);
}

TEST_F(OnboardingViewTest, EachChangeOfStepSlidesAndFadesOverAQuarterSecondAndThereIsNoWayBack) {
    QSignalSpy changed(view.get(), &OnboardingView::stepChanged);
    auto* getStarted = stepAs<WelcomeStep>()->getStartedButton();
    QTest::mouseClick(getStarted, Qt::LeftButton);
    // At once the step is the permission step, shown only as the moving picture for now.
    EXPECT_EQ(view->step(), Step::permission);
    EXPECT_TRUE(view->isTransitioning());
    EXPECT_FALSE(view->stepContent()->isVisible());
    // The signal comes with the press, not with the end of the animation.
    ASSERT_EQ(changed.size(), 1);
    // The dots change colour within the same animation.
    EXPECT_NE(view->dotColor(1), Palette::accent);
    ASSERT_TRUE(settled());
    EXPECT_EQ(accentDot(), 1);
    ASSERT_NE(stepAs<PermissionStep>(), nullptr);

    // No going back, and no skipping: only the current step's own action moves on.
    view->advanceToPermission();
    // The call is ignored completely: the step stays and no new transition begins.
    EXPECT_EQ(view->step(), Step::permission);
    EXPECT_FALSE(view->isTransitioning());

    QTest::mouseClick(stepAs<PermissionStep>()->continueButton(), Qt::LeftButton);
    EXPECT_EQ(view->step(), Step::ready);
    ASSERT_TRUE(settled());
    view->advanceToPermission();
    view->advanceToReady();
    EXPECT_EQ(view->step(), Step::ready);
    // Only the two presses have been counted; the three direct calls added no signal.
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(OnboardingViewTest, APictureHalfwayShowsBothStepsMoving) {
    QTest::mouseClick(stepAs<WelcomeStep>()->getStartedButton(), Qt::LeftButton);
    // About halfway, going by the dot's colour on its way from grey to the accent.
    ASSERT_TRUE(waitFor([&] { return view->dotColor(1).red() < 125; }));
    // Makes sure that the wait did not run past the end, as the picture below is meant to show
    // both steps.
    EXPECT_TRUE(view->isTransitioning());
    test::saveScreenshots(*view, QStringLiteral("onboarding_transition"));
    ASSERT_TRUE(settled());
}

TEST_F(OnboardingViewTest, ThePermissionStepOffersGrantAccessWhileFinderControlIsDenied) {
    clickThroughTo(Step::permission);
    auto* permission = stepAs<PermissionStep>();
    ASSERT_NE(permission, nullptr);
    EXPECT_EQ(permission->title()->text(), QStringLiteral("Give Orvik access to Finder"));
    EXPECT_FALSE(permission->isGranted());
    EXPECT_TRUE(permission->grantAccessButton()->isVisible());
    EXPECT_FALSE(permission->grantedMark()->isVisible());
    EXPECT_EQ(permission->grantAccessButton()->text(), QStringLiteral("Grant access"));
    EXPECT_EQ(permission->continueButton()->text(), QStringLiteral("Continue"));
    EXPECT_EQ(permission->accessCard()->width(), 560);
    test::saveScreenshots(*view, QStringLiteral("onboarding_permission"));

    // Refused: the button stays, and pressing it asks again.
    QTest::mouseClick(permission->grantAccessButton(), Qt::LeftButton);
    // The request is counted on the press, but its answer is queued. The events have to be
    // processed afterwards, or the button would be checked before the refusal arrived.
    ASSERT_TRUE(waitFor([&] { return finder.requests == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(permission->grantAccessButton()->isVisible());
    QTest::mouseClick(permission->grantAccessButton(), Qt::LeftButton);
    // The refusal left the button working, and a second press makes a second request.
    EXPECT_EQ(finder.requests, 2);

    // Continue without the permission still leads on.
    QTest::mouseClick(permission->continueButton(), Qt::LeftButton);
    EXPECT_EQ(view->step(), Step::ready);
}

TEST_F(OnboardingViewTest, AGrantedAnswerSwitchesTheCardToGranted) {
    // Set before the press, because the fake copies its answer at the moment of the request.
    finder.answer = FinderPermission::granted;
    clickThroughTo(Step::permission);
    auto* permission = stepAs<PermissionStep>();
    QSignalSpy granted(permission, &PermissionStep::grantedChanged);
    QTest::mouseClick(permission->grantAccessButton(), Qt::LeftButton);
    // The answer comes through the event loop, so the card is still in its old state right after
    // the click.
    ASSERT_TRUE(waitFor([&] { return permission->isGranted(); }));
    EXPECT_FALSE(permission->grantAccessButton()->isVisible());
    EXPECT_TRUE(permission->grantedMark()->isVisible());
    // One answer gives one signal, with no repeat for the same state.
    EXPECT_EQ(granted.size(), 1);
    test::saveScreenshots(*view, QStringLiteral("onboarding_permission_granted"));
}

// Builds its own finder and view, the finder first so that it outlives the view, and has the
// permission granted before the permission step is made.
TEST(OnboardingPermissionTest, AlreadyAllowedShowsGrantedAtOnceWithNoButton) {
    FakeFinder finder;
    finder.status = FinderPermission::granted;
    OnboardingView view(finder);
    view.resize(1080, 720);
    view.show();
    QTest::mouseClick(qobject_cast<WelcomeStep*>(view.stepContent())->getStartedButton(),
                      Qt::LeftButton);
    // The new step is the content straight after the click, though it is not visible yet.
    auto* permission = qobject_cast<PermissionStep*>(view.stepContent());
    ASSERT_NE(permission, nullptr);
    // Checked silently when the step is made, before it is even on screen.
    EXPECT_TRUE(permission->isGranted());
    ASSERT_TRUE(waitFor([&] { return permission->isVisible(); }));
    EXPECT_TRUE(permission->grantedMark()->isVisible());
    EXPECT_FALSE(permission->grantAccessButton()->isVisible());
    // Looking up the permission is not asking for it: a request is made only by pressing the
    // button.
    EXPECT_EQ(finder.requests, 0);
    // Each appearance checks again.
    const int checks = finder.checks;
    // The state changes behind the step's back, so the card can only follow by checking again.
    finder.status = FinderPermission::notDetermined;
    permission->hide();
    permission->show();
    // Hiding adds no check and showing adds exactly one. The result also takes an earlier granted
    // back, so the card does not keep its first answer.
    EXPECT_EQ(finder.checks, checks + 1);
    EXPECT_FALSE(permission->isGranted());
}

TEST_F(OnboardingViewTest, AnAnswerThatComesAfterTheStepHasGoneIsShownNowhere) {
    // Has to be set before the press; the fake then stores the callback in held instead of
    // queueing the answer.
    finder.holdAnswers = true;
    finder.answer = FinderPermission::granted;
    clickThroughTo(Step::permission);
    QTest::mouseClick(stepAs<PermissionStep>()->grantAccessButton(), Qt::LeftButton);
    // Shows that the request was made, and protects the call below: calling an empty std::function
    // throws.
    ASSERT_TRUE(bool(finder.held));
    // Continue while the request is open.
    QTest::mouseClick(stepAs<PermissionStep>()->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(settled());
    // The old step may outlive its transition for a moment. Waiting until no PermissionStep is
    // left in the view makes sure that the answer really comes after it.
    ASSERT_TRUE(waitFor([&] { return view->findChildren<PermissionStep*>().isEmpty(); }));
    // Delivers the late answer by hand. The callback belongs to a step that no longer exists, so
    // it has to do nothing, and the view stays at ready.
    finder.held(FinderPermission::granted);
    EXPECT_EQ(view->step(), Step::ready);
}

TEST_F(OnboardingViewTest, TheReadyStepsButtonFinishesTheOnboarding) {
    QSignalSpy finished(view.get(), &OnboardingView::finished);
    clickThroughTo(Step::ready);
    auto* ready = stepAs<ReadyStep>();
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->title()->text(), QStringLiteral("Orvik is ready"));
    EXPECT_EQ(ready->startRenamingButton()->text(), QStringLiteral("Start renaming"));
    test::saveScreenshots(*view, QStringLiteral("onboarding_ready"));
    QTest::mouseClick(ready->startRenamingButton(), Qt::LeftButton);
    EXPECT_EQ(finished.size(), 1);
}

// Goes through the steps in order within one window; the first pass presses nothing, as the view
// starts at welcome.
TEST_F(OnboardingViewTest, EveryButtonIsFoundByItsText) {
    for (Step step : OnboardingView::allSteps()) {
        clickThroughTo(step);
        for (QAbstractButton* button : view->stepContent()->findChildren<QAbstractButton*>()) {
            // A button can be hidden by the state of its step, as Grant access is once access is
            // granted; only the buttons on screen are compared.
            if (!button->isVisible()) continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->text(QAccessible::Name), button->text());
            EXPECT_FALSE(button->text().isEmpty());
        }
    }
}

TEST_F(OnboardingViewTest, EachStepIsHeardWithItsTitleAndTextAsItComes) {
    // Starts listening before a new view is made. The fixture's own view has already announced its
    // welcome step, which would be missed here, so the view is replaced.
    test::Announcements heard;
    view = std::make_unique<OnboardingView>(finder);
    view->resize(1080, 720);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const QStringList expected{
        QStringLiteral("Welcome to Orvik. Orvik suggests a new name based on what’s in your "
                       "files."),
        QStringLiteral("Give Orvik access to Finder. Give Orvik permission to control Finder, "
                       "so it can rename your files in any folder."),
        QStringLiteral("Orvik is ready. Add your files and Orvik gets to work."),
    };
    // The list is compared from its start each time, so a text that is repeated, extra or out of
    // order fails as well as a missing one.
    EXPECT_EQ(heard.said(), expected.mid(0, 1));
    clickThroughTo(Step::permission);
    EXPECT_EQ(heard.said(), expected.mid(0, 2));
    clickThroughTo(Step::ready);
    EXPECT_EQ(heard.said(), expected);
}

}  // namespace
}  // namespace orvik
