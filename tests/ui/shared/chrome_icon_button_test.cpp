/*
 * Checks a small icon button for its fixed size, its help text, its hover background and its
 * clickable area. Hovering is simulated by sending enter and leave events straight to the widget,
 * so the real mouse pointer plays no part. The button is then grabbed over white and read at
 * chosen pixels, which must change on entering and change back on leaving.
 */
#include "ui/shared/chrome_icon_button.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include "ui/shared/palette.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

using test::describe;
using test::near;

// Sends the event synchronously, so the hover state can be read as soon as this returns. The point
// (14, 14) is the middle of the 28-point square.
void enter(QWidget& w) {
    QEnterEvent event(QPointF(14, 14), QPointF(14, 14), w.mapToGlobal(QPointF(14, 14)));
    QCoreApplication::sendEvent(&w, &event);
}

void leave(QWidget& w) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &event);
}

TEST(ChromeIconButtonTest, IsA28PointSquareWithItsHelpAsTooltip) {
    ChromeIconButton button(QStringLiteral("gearshape"), QStringLiteral("Settings"));
    EXPECT_EQ(button.size(), QSize(28, 28));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Settings"));
    EXPECT_EQ(button.systemName(), QStringLiteral("gearshape"));
    EXPECT_FALSE(button.isHovered());
    // A new help text (another interface language) replaces the tooltip and the name
    // read out for the icon alike.
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Settings"));
    button.setHelp(QStringLiteral("Instellingen"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Instellingen"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Instellingen"));
}

TEST(ChromeIconButtonTest, HoverShowsTheRoundedSquareAndLeavingRemovesIt) {
    ChromeIconButton button(QStringLiteral("clock.arrow.circlepath"), QStringLiteral("History"));
    test::whiteBackdrop(button);
    QSignalSpy spy(&button, &ChromeIconButton::hoveredChanged);
    // Points of the square clear of the symbol: near the corner but inside the radius
    // 6 rounding, and the very corner, which the rounding leaves clear.
    const QPoint nearCorner(3, 3), corner(0, 0), edge(1, 14);
    // Taken before any hover, to show that the background is absent at rest and not just unchanged
    // later.
    QImage image = test::grabbed(button);
    EXPECT_TRUE(near(image.pixelColor(edge), Qt::white)) << describe(image.pixelColor(edge));

    enter(button);
    EXPECT_TRUE(button.isHovered());
    image = test::grabbed(button);
    EXPECT_TRUE(near(image.pixelColor(edge), Palette::surfaceHover))
        << describe(image.pixelColor(edge));
    // The rounding is centred on (6, 6). The middle of pixel (3, 3) is about 3.5 from it and
    // inside the radius, while that of (0, 0) is about 7.8 away and outside.
    EXPECT_TRUE(near(image.pixelColor(nearCorner), Palette::surfaceHover, 12))
        << describe(image.pixelColor(nearCorner));
    EXPECT_TRUE(near(image.pixelColor(corner), Qt::white)) << describe(image.pixelColor(corner));

    leave(button);
    EXPECT_FALSE(button.isHovered());
    image = test::grabbed(button);
    EXPECT_TRUE(near(image.pixelColor(edge), Qt::white));
    // One signal for entering and one for leaving. Grabbing the button in between must not add
    // any.
    EXPECT_EQ(spy.count(), 2);
}

TEST(ChromeIconButtonTest, ClickAnywhereInTheSquareIsAClick) {
    ChromeIconButton button(QStringLiteral("gearshape"), QStringLiteral("Settings"));
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    // Both points lie one pixel in from opposite corners, far from the symbol, so the whole square
    // has to take the mouse.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(26, 26));
    EXPECT_EQ(clicks.count(), 2);
}

TEST(ChromeIconButtonTest, SymbolIsDrawnInTheSecondaryTextColour) {
    ChromeIconButton button(QStringLiteral("xmark"), QStringLiteral("Close"));
    test::whiteBackdrop(button);
    const QImage image = test::grabbed(button);
    // The cross passes through the centre.
    EXPECT_TRUE(near(image.pixelColor(14, 14), Palette::textSecondary, 30))
        << describe(image.pixelColor(14, 14));
}

}  // namespace
}  // namespace orvik
