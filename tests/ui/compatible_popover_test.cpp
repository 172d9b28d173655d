/*
 * Checks where a popover's window appears relative to its source widget, and how the presented
 * state follows the window. Each test places a host on the screen, makes a popover for the source
 * inside it and presents it; the window exists from then until the popover is dismissed or the
 * window closed. Positions are compared in global coordinates.
 */
#include "ui/compatible_popover.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>

#include "test_support.h"
#include "ui/ui_locale_root.h"

namespace orvik {
namespace {

class CompatiblePopoverTest : public ::testing::Test {
protected:
    void SetUp() override { test::freshDefaults(); }

    // A host in the middle of the screen with a small source widget in it.
    QWidget host;
    // Owned by the host, which deletes it as its child; null until place() has run.
    QWidget* source = nullptr;
    // The source's centre, (130 + 20, 90 + 10) = (150, 100), is also the host's centre. Moving the
    // host to the screen's centre minus (150, 100) therefore centres the source as well.
    void place(QPoint topLeft) {
        host.resize(300, 200);
        source = new QWidget(&host);
        source->setGeometry(130, 90, 40, 20);
        host.move(topLeft);
        host.show();
    }
    // Passed to the popover as a function, so it can make new content for each window. The minimum
    // size keeps the bubble large enough for the placement checks to mean something.
    static QWidget* content() {
        auto* label = new QLabel(QStringLiteral("Content"));
        label->setMinimumSize(120, 60);
        return label;
    }
};

TEST_F(CompatiblePopoverTest, TheBubbleLiesBeyondTheChosenEdgeWithItsArrowFacingTheAnchor) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    place(screen.center() - QPoint(150, 100));
    struct Case {
        std::optional<Qt::Edge> edge;
        Qt::Edge arrowSide;
    };
    // The arrow sits on the side facing the source, opposite the chosen edge: a bubble below has
    // its arrow on top. With no edge given, the bubble is expected above, as for the top edge.
    const Case cases[] = {{Qt::BottomEdge, Qt::TopEdge},
                          {Qt::TopEdge, Qt::BottomEdge},
                          {Qt::LeftEdge, Qt::RightEdge},
                          {Qt::RightEdge, Qt::LeftEdge},
                          {std::nullopt, Qt::BottomEdge}};
    for (const Case& c : cases) {
        CompatiblePopover* popover =
            compatiblePopover(source, popoverBoundsAnchor(source), c.edge, content);
        popover->setPresented(true);
        PopoverWindow* window = popover->window();
        ASSERT_NE(window, nullptr);
        // The window's geometry is in screen coordinates, so the source is mapped to them before
        // the two are compared.
        const QRect anchor(source->mapToGlobal(QPoint(0, 0)), source->size());
        const QRect bubble = window->geometry();
        EXPECT_EQ(window->arrowSide(), c.arrowSide);
        switch (c.edge.value_or(Qt::TopEdge)) {
            case Qt::BottomEdge:
                EXPECT_GT(bubble.top(), anchor.bottom());
                break;
            case Qt::TopEdge:
                EXPECT_LT(bubble.bottom(), anchor.top());
                break;
            case Qt::LeftEdge:
                EXPECT_LT(bubble.right(), anchor.left());
                break;
            case Qt::RightEdge:
                EXPECT_GT(bubble.left(), anchor.right());
                break;
        }
        // The content sits in a fresh locale root.
        EXPECT_NE(qobject_cast<UILocaleRoot*>(window->content()->parentWidget()), nullptr);
        // Dismissing drops the window at once, and deleting the popover lets the next case start
        // with none left on the source.
        popover->setPresented(false);
        EXPECT_EQ(popover->window(), nullptr);
        delete popover;
    }
}

TEST_F(CompatiblePopoverTest, FlipsToTheOtherSideWhenTheScreenHasNoRoom) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The source ends 110 down the host, whose top is 130 above the screen's last row. That leaves
    // about 20 rows below it, too few for content at least 60 high.
    place(QPoint(screen.center().x() - 150, screen.bottom() - 130));
    CompatiblePopover* popover =
        compatiblePopover(source, popoverBoundsAnchor(source), Qt::BottomEdge, content);
    popover->setPresented(true);
    PopoverWindow* window = popover->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->arrowSide(), Qt::BottomEdge);
    // Asked for the bottom edge, the bubble must now end above the source's top.
    EXPECT_LT(window->geometry().bottom(), source->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_TRUE(screen.contains(window->geometry()));
}

TEST_F(CompatiblePopoverTest, ClosingFromOutsideClearsPresented) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    place(screen.center() - QPoint(150, 100));
    CompatiblePopover* popover =
        compatiblePopover(source, popoverBoundsAnchor(source), Qt::BottomEdge, content);
    // Attached before presenting, so it counts both changes: true when presented, then false when
    // closed.
    QSignalSpy spy(popover, &CompatiblePopover::presentedChanged);
    popover->setPresented(true);
    // Closes the window itself rather than going through setPresented, as happens when it is
    // closed from outside.
    popover->window()->close();
    EXPECT_FALSE(popover->isPresented());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.last().at(0).toBool());
    // Presenting again builds a new window.
    popover->setPresented(true);
    EXPECT_NE(popover->window(), nullptr);
}

}  // namespace
}  // namespace orvik
