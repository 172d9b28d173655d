/*
 * Runs the same checks over the primary, pill and secondary button styles, then adds separate
 * tests for corner shapes, clicks and labels with a symbol. Each parameterised test builds its own
 * button from the style under test, gives it its size hint, and reads a pixel of the fill chosen
 * to miss the label. Looks are compared as rendered images, taken before, during and after a
 * simulated press. The expected colours and paddings stand in the case table, so a change to a
 * style has to be matched there.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

using test::describe;
using test::near;
using test::overWhite;

// One style with the values it must produce. The paddings serve twice: in the expected size hint
// and in finding a pixel that shows nothing but fill.
struct StyleCase {
    const char* name;
    ButtonStyle style;
    QColor fill;
    QColor pressedFill;
    int horizontalPadding;
    int verticalPadding;
    QFont::Weight weight;
    QColor text;
};

// Primary and pill share their colours and weight and differ in padding, 16 by 6 against 18 by 7.
std::vector<StyleCase> styleCases() {
    return {
        {"primary", PrimaryButtonStyle(), Palette::accent, Palette::accentPressed, 16, 6,
         QFont::Medium, Palette::onAccent},
        {"pill", PrimaryPillButtonStyle(), Palette::accent, Palette::accentPressed, 18, 7,
         QFont::Medium, Palette::onAccent},
        {"secondary", SecondaryButtonStyle(), Palette::surface, Palette::surfaceHover, 12, 6,
         QFont::Normal, Palette::textPrimary},
    };
}

class ButtonStyleTest : public ::testing::TestWithParam<StyleCase> {};

// A point on the fill, clear of the label and of the corners.
QPoint fillPoint(const StyledButton& button, const StyleCase& c) {
    // Half the horizontal padding lies between the edge and the label at mid-height, for example x
    // = 8 for the primary style's padding of 16.
    return QPoint(c.horizontalPadding / 2, button.height() / 2);
}

TEST_P(ButtonStyleTest, MetricsFollowTheStyle) {
    const StyleCase& c = GetParam();
    EXPECT_DOUBLE_EQ(Fonts::designPoints(c.style.font), 14);
    EXPECT_EQ(c.style.font.weight(), c.weight);
    EXPECT_EQ(c.style.textColor, c.text);
    StyledButton button(c.style, QStringLiteral("Rename"));
    const QFontMetricsF metrics(c.style.font);
    // The padding counts on both sides and the sum is rounded up, so a fractional text width never
    // cuts the label short.
    EXPECT_EQ(button.sizeHint().width(),
              qCeil(metrics.horizontalAdvance(QStringLiteral("Rename")) + 2 * c.horizontalPadding));
    EXPECT_EQ(button.sizeHint().height(), qCeil(metrics.height() + 2 * c.verticalPadding));
}

TEST_P(ButtonStyleTest, PressedChangesOnlyTheFill) {
    const StyleCase& c = GetParam();
    StyledButton button(c.style, QStringLiteral("Rename"));
    test::whiteBackdrop(button);
    button.resize(button.sizeHint());
    const QImage normal = test::grabbed(button);
    EXPECT_TRUE(near(normal.pixelColor(fillPoint(button, c)), c.fill))
        << describe(normal.pixelColor(fillPoint(button, c)));

    QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
    // Stops here if the press did not register, since the image below would then only show the
    // normal fill again.
    ASSERT_TRUE(button.isDown());
    const QImage pressed = test::grabbed(button);
    EXPECT_TRUE(near(pressed.pixelColor(fillPoint(button, c)), c.pressedFill))
        << describe(pressed.pixelColor(fillPoint(button, c)));
    if (c.style.border) {
        // The 1-point border stays while pressed.
        const QPoint top(button.width() / 2, 0);
        EXPECT_TRUE(near(normal.pixelColor(top), Palette::border))
            << describe(normal.pixelColor(top));
        EXPECT_TRUE(near(pressed.pixelColor(top), Palette::border))
            << describe(pressed.pixelColor(top));
    }
    QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
    // Letting go must bring the normal fill back, so the pressed look does not stick.
    EXPECT_TRUE(near(test::grabbed(button).pixelColor(fillPoint(button, c)), c.fill));
}

TEST_P(ButtonStyleTest, DisabledIsHalfOpaqueAndNeverPressed) {
    const StyleCase& c = GetParam();
    StyledButton button(c.style, QStringLiteral("Rename"));
    test::whiteBackdrop(button);
    button.resize(button.sizeHint());
    button.setEnabled(false);
    // Watches from before the press, so that a click sent at any point of the press and release
    // would be counted.
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
    const QImage image = test::grabbed(button);
    // Half opacity is judged against the white backdrop, so the expected colour lies midway
    // between the fill and white.
    const QColor expected = overWhite(c.fill, 0.5);
    EXPECT_TRUE(near(image.pixelColor(fillPoint(button, c)), expected))
        << describe(image.pixelColor(fillPoint(button, c))) << " expected " << describe(expected);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_EQ(clicks.count(), 0);
}

TEST_P(ButtonStyleTest, DisabledIsTheEnabledLookAtHalfOpacityAtEveryPixelRatio) {
    const StyleCase& c = GetParam();
    for (qreal dpr : {1.0, 2.0}) {
        // Makes a new button for each image, so the two differ in nothing but the enabled state.
        // The image is sized in device pixels, twice the button's width and height at ratio 2.
        auto draw = [&](bool enabled) {
            StyledButton button(c.style, QStringLiteral("Rename"));
            button.resize(button.sizeHint());
            button.setEnabled(enabled);
            QImage image(button.size() * dpr, QImage::Format_ARGB32);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::white);
            // The flags leave out the window background, so the white fill beneath stays visible
            // around the rounded corners and through the half-opaque button.
            button.render(&image, {}, {}, QWidget::DrawChildren);
            return image;
        };
        const QImage enabled = draw(true), disabled = draw(false);
        // Counts the pixels that differ from the blended colour by more than the tolerance, and so
        // covers label, border and corners as well as the fill. One total keeps a failure to a
        // single message per ratio.
        int off = 0;
        for (int y = 0; y < enabled.height(); ++y)
            for (int x = 0; x < enabled.width(); ++x)
                if (!near(disabled.pixelColor(x, y), overWhite(enabled.pixelColor(x, y), 0.5), 3))
                    ++off;
        EXPECT_EQ(off, 0) << "at " << dpr << "x";
    }
}

// The last argument ends each test's name with the style, as in MetricsFollowTheStyle/pill. These
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Styles, ButtonStyleTest, ::testing::ValuesIn(styleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonShapes, CornersFollowTheShape) {
    // Radius 6, capsule and radius 5: the outermost corner pixel is clear in each, and
    // the pill is still clear a few pixels in, where the rounded rectangles are filled.
    StyledButton primary(PrimaryButtonStyle(), QStringLiteral("Rename All"));
    StyledButton pill(PrimaryPillButtonStyle(), QStringLiteral("Rename All"));
    for (StyledButton* b : {&primary, &pill}) {
        test::whiteBackdrop(*b);
        b->resize(b->sizeHint());
    }
    const QImage p = test::grabbed(primary), q = test::grabbed(pill);
    EXPECT_TRUE(near(p.pixelColor(0, 0), Qt::white));
    EXPECT_TRUE(near(q.pixelColor(0, 0), Qt::white));
    // With radius 6 the corner circle is centred on (6, 6). Pixel (4, 4) has its middle about 2.1
    // from there, well inside.
    EXPECT_TRUE(near(p.pixelColor(4, 4), Palette::accent)) << describe(p.pixelColor(4, 4));
    // The capsule's radius is half the height. Pixel (3, 3) falls outside the curve once that
    // radius is above about 12.
    EXPECT_TRUE(near(q.pixelColor(3, 3), Qt::white)) << describe(q.pixelColor(3, 3));
    // The capsule's ends are half circles: the middle of its left edge is filled.
    EXPECT_TRUE(near(q.pixelColor(1, pill.height() / 2), Palette::accent, 40));
}

TEST(StyledButtonTest, ClickEmitsClickedOnce) {
    StyledButton button(SecondaryButtonStyle(), QStringLiteral("Pause"));
    button.resize(button.sizeHint());
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_EQ(clicks.count(), 1);
}

TEST(StyledButtonTest, LabelWithSymbolIsWiderBySymbolAndSpacing) {
    StyledButton plain(PrimaryButtonStyle(), QStringLiteral("Suggest Names"));
    StyledButton withSymbol{PrimaryButtonStyle()};
    withSymbol.setLabel({LabelItem::makeSymbol(QStringLiteral("sparkles"), 11),
                         LabelItem::makeText(QStringLiteral("Suggest Names"))},
                        7);
    const qreal symbol = Fonts::pixelsForPoints(11);
    // Each hint is rounded up to a whole pixel by itself, so their difference can be off by almost
    // one from the exact sum.
    EXPECT_NEAR(withSymbol.sizeHint().width() - plain.sizeHint().width(), symbol + 7, 1.01);
}

}  // namespace
}  // namespace orvik
