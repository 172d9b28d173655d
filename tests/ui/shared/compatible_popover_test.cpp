/*
 * Opens popovers over a small source button in a real window and checks where the card lands, what
 * it paints, how it closes and where the focus goes. Each test places the source, attaches a
 * popover with a function that builds the content, and presents it; the card exists only while the
 * popover is presented. Because the card is a child of the window, its place in the window's child
 * list shows what it covers. The keyboard tests use rows as content, and the last one adds a sheet
 * below the popover to check how the two layers share focus and Escape.
 */
#include "ui/shared/compatible_popover.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "test_support.h"
#include "ui/shared/keyboard_focus.h"
#include "ui/shared/palette.h"
#include "ui/shared/popover_picker_row.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_locale_root.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

// Holds the window and its source button for one test. The button is a child of the window and is
// destroyed with it, so no test deletes it.
class CompatiblePopoverTest : public ::testing::Test {
protected:
    // Resets the stored settings first, so one test's state cannot reach the next.
    void SetUp() override { test::freshDefaults(); }

    // A window with a small source widget in its middle.
    QWidget host;
    StyledButton* source = nullptr;
    // Must run before a test touches the source, which is null until then. The default position
    // leaves room on all sides, and tests that need a tighter fit pass their own.
    void place(QPoint sourceTopLeft = {130, 90}) {
        host.resize(300, 200);
        source = new StyledButton(SecondaryButtonStyle(), QStringLiteral("Open"), &host);
        source->setGeometry(QRect(sourceTopLeft, QSize(40, 20)));
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    static QWidget* content() {
        auto* label = new QLabel(QStringLiteral("Content"));
        // Gives the card a known least size, which the tests about available room depend on.
        label->setMinimumSize(120, 60);
        return label;
    }
    // Three rows, the middle one chosen.
    static QWidget* rows() {
        // The layout hands the rows to the holder, so they are destroyed together with it.
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        for (int i = 0; i < 3; ++i)
            layout->addWidget(new PopoverPickerRow(i == 1 ? PopoverPickerRow::Selection::selected
                                                          : PopoverPickerRow::Selection::unselected,
                                                   QStringLiteral("Row %1").arg(i), std::nullopt,
                                                   PopoverPickerRow::Mark::radio));
        return holder;
    }
};

TEST_F(CompatiblePopoverTest, TheCardLiesInsideTheWindowBeyondTheChosenEdge) {
    place();
    struct Case {
        std::optional<Qt::Edge> edge;
        Qt::Edge arrowSide;
    };
    const Case cases[] = {{Qt::BottomEdge, Qt::TopEdge},
                          {Qt::TopEdge, Qt::BottomEdge},
                          {Qt::LeftEdge, Qt::RightEdge},
                          {Qt::RightEdge, Qt::LeftEdge},
                          {std::nullopt, Qt::BottomEdge}};
    for (const Case& c : cases) {
        // The larger window has room on every side of the 40 × 20 source: 280 points to the left
        // and right, 190 above and below. No case is then forced to flip.
        host.resize(600, 400);
        source->move(280, 190);
        CompatiblePopover* popover =
            compatiblePopover(source, popoverBoundsAnchor(source), c.edge, content);
        popover->setPresented(true);
        PopoverCard* card = popover->card();
        ASSERT_NE(card, nullptr);
        // A child of the window, above everything in it: never a window of its own.
        EXPECT_FALSE(card->isWindow());
        EXPECT_EQ(card->parentWidget(), &host);
        // Qt keeps child widgets in stacking order, so the last child is the topmost one.
        EXPECT_EQ(host.children().last(), card);
        EXPECT_TRUE(host.rect().contains(card->geometry()));
        const QRect anchor = source->geometry();
        const QRect bubble = card->geometry();
        EXPECT_EQ(card->arrowSide(), c.arrowSide);
        // A case without an edge is checked as if it had asked for the top, matching the bottom
        // arrow its table row expects.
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
        EXPECT_NE(qobject_cast<UILocaleRoot*>(card->content()->parentWidget()), nullptr);
        // Closed and deleted within the loop, so the next case starts with no card in the window.
        popover->setPresented(false);
        EXPECT_EQ(popover->card(), nullptr);
        delete popover;
    }
}

TEST_F(CompatiblePopoverTest, FlipsToTheOtherSideWhenTheWindowHasNoRoom) {
    // The source ends at 180 in a window 200 high. The 20 points left below cannot hold content at
    // least 60 high, so the card has to go above.
    place({130, 160});
    CompatiblePopover* popover =
        compatiblePopover(source, popoverBoundsAnchor(source), Qt::BottomEdge, content);
    popover->setPresented(true);
    PopoverCard* card = popover->card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->arrowSide(), Qt::BottomEdge);
    EXPECT_LT(card->geometry().bottom(), source->y());
    EXPECT_TRUE(host.rect().contains(card->geometry()));
}

TEST_F(CompatiblePopoverTest, ItsCornersShowTheWindowBeneathNotBlack) {
    // Drawn into the window itself, the card needs no compositor for its rounded corners.
    place({130, 20});
    // Gives the window a known colour, so that a corner showing it can be told from one left black
    // or painted by the card.
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Palette::windowBackground);
    host.setPalette(palette);
    host.setAutoFillBackground(true);
    CompatiblePopover* popover =
        compatiblePopover(source, popoverBoundsAnchor(source), Qt::BottomEdge, content);
    popover->setPresented(true);
    PopoverCard* card = popover->card();
    ASSERT_NE(card, nullptr);
    for (qreal dpr : {1.0, 2.0}) {
        const QImage image = test::rendered(host, dpr);
        const QRect box = card->geometry();
        // The bubble's corner (below the arrow's strip) and the strip beside the arrow.
        for (QPoint corner :
             {QPoint(box.left() + 1, box.top() + int(PopoverCard::kArrowLength) + 1),
              QPoint(box.left() + 2, box.top() + 2), QPoint(box.right() - 1, box.bottom() - 1)}) {
            // Geometry is in points and the image in device pixels, hence the factor.
            const QColor seen = image.pixelColor(corner * dpr);
            EXPECT_TRUE(test::near(seen, Palette::windowBackground, 6))
                << test::describe(seen) << " at " << corner.x() << "," << corner.y();
        }
        // Moves 50 points right of the centre to stay clear of the label's text, which is aligned
        // left.
        const QColor middle = image.pixelColor(box.center() * dpr + QPoint(50, 0) * dpr);
        EXPECT_TRUE(test::near(middle, Palette::popoverBackground)) << test::describe(middle);
    }
}

TEST_F(CompatiblePopoverTest, ClosingFromOutsideClearsPresented) {
    place();
    CompatiblePopover* popover =
        compatiblePopover(source, popoverBoundsAnchor(source), Qt::BottomEdge, content);
    // Connected before presenting, so the two signals counted below are the opening and the
    // closing, in that order.
    QSignalSpy spy(popover, &CompatiblePopover::presentedChanged);
    popover->setPresented(true);
    // The point (5, 5) is near the window's corner, away from both the source and the card below
    // it.
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(popover->isPresented());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.last().at(0).toBool());
    // Presenting again builds a new card.
    popover->setPresented(true);
    EXPECT_NE(popover->card(), nullptr);
    // Hiding or disabling the source closes it too.
    source->setEnabled(false);
    EXPECT_FALSE(popover->isPresented());
}

TEST_F(CompatiblePopoverTest, ArrowsMoveBetweenRowsEscapeClosesAndFocusReturns) {
    place();
    // Focused before the popover opens, so that there is a widget for the focus to return to at
    // the end.
    source->setFocus(Qt::TabFocusReason);
    CompatiblePopover* popover =
        compatiblePopover(source, popoverBoundsAnchor(source), Qt::BottomEdge, rows);
    popover->setPresented(true);
    PopoverCard* card = popover->card();
    ASSERT_NE(card, nullptr);
    const QList<QWidget*> controls = card->focusableControls();
    ASSERT_EQ(controls.size(), 3);
    // Focus starts on the chosen row.
    EXPECT_EQ(QApplication::focusWidget(), controls[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), controls[2]);
    // Down on the last row stays there: arrows stop at the ends and do not wrap around.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), controls[2]);
    // Two steps up, from row 2 through row 1 to row 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), controls[0]);
    // Tab cycles within the card.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), controls[2]);
    // The keyboard moved the focus: the row shows its ring.
    EXPECT_TRUE(KeyboardFocus::showsRing(controls[2]));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(popover->isPresented());
    // Closing by keyboard must not leave the focus nowhere, or the next key press would be lost.
    EXPECT_EQ(QApplication::focusWidget(), source);
}

TEST_F(CompatiblePopoverTest, APopoverOpenedInASheetShowsAboveItAndKeepsTheFocus) {
    place();
    auto* inner = new StyledButton(SecondaryButtonStyle(), QStringLiteral("Choose"));
    auto* sheet = new Sheet(inner);
    // The sheet goes up before the popover opens, so the card has to be placed above a layer that
    // is already there.
    SheetHost::of(&host)->present(sheet);
    CompatiblePopover* popover =
        compatiblePopover(inner, popoverBoundsAnchor(inner), Qt::BottomEdge, rows);
    popover->setPresented(true);
    PopoverCard* card = popover->card();
    ASSERT_NE(card, nullptr);
    const QObjectList stack = host.children();
    // A higher index in the child list means closer to the top, so the card covers the sheet's
    // host.
    EXPECT_GT(stack.indexOf(card), stack.indexOf(SheetHost::of(&host)));
    // The sheet's modality lets the card have the focus, and leaves it enabled.
    EXPECT_TRUE(card->isEnabled());
    EXPECT_TRUE(card->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(popover->isPresented());
    EXPECT_EQ(QApplication::focusWidget(), inner);
    // Escape closes one layer at a time: the popover takes the key and the sheet beneath stays
    // open.
    EXPECT_TRUE(sheet->isOpen());
}

}  // namespace
}  // namespace orvik
