/*
 * Paints the brand mark into an image in memory and compares single pixels with expected colours,
 * so the geometry is checked without showing a window. The icon goes through its static paint
 * function, once at size 100, where a design unit is one pixel, and once at 44 with four pixels
 * per point. The lockup is grabbed as a widget instead, and is checked for its size, its spoken
 * name and the presence of accent ink.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/shared/orvik_icon.h"
#include "ui/shared/orvik_lockup.h"
#include "ui/shared/palette.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

using test::describe;
using test::near;

const QColor kTile(43, 80, 105), kArch(244, 243, 241), kDot(233, 238, 246);

// The mark drawn at `size` onto white, at `dpr`.
QImage drawn(qreal size, qreal dpr = 1) {
    QImage image(qCeil(size * dpr), qCeil(size * dpr), QImage::Format_ARGB32);
    // Set before the painter opens, so that painting is in points while the image holds device
    // pixels: size 44 at ratio 4 gives 176 × 176 pixels.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter painter(&image);
    OrvikIcon::paint(painter, QPointF(0, 0), size);
    return image;
}

TEST(OrvikIconTest, IsExactlySizeBySize) {
    for (qreal size : {20.0, 44.0, 100.0}) {
        OrvikIcon icon(size);
        EXPECT_EQ(icon.size(), QSize(int(size), int(size)));
        EXPECT_EQ(icon.accessibleName(), QStringLiteral("Orvik"));
    }
}

TEST(OrvikIconTest, At100TheShapesSitAtTheirDesignUnits) {
    const QImage image = drawn(100);
    struct Probe {
        QPoint at;
        QColor expected;
        const char* what;
    };
    const Probe probes[] = {
        {{50, 90}, kTile, "tile between the arch's legs"},
        {{1, 50}, kTile, "tile at the left edge"},
        {{1, 1}, Qt::white, "corner outside the rounding"},
        {{32, 60}, kArch, "left leg"},
        {{60, 60}, kArch, "right leg"},
        {{46, 32}, kArch, "top of the arch"},
        {{31, 74}, kArch, "round cap below the left end"},
        {{32, 78}, kTile, "past the cap"},
        {{46, 46}, kTile, "inside the arch"},
        {{46, 72}, kTile, "the arch is open at the bottom"},
        {{76, 70}, kDot, "dot centre"},
        {{76, 62}, kTile, "above the dot"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(image.pixelColor(p.at), p.expected, 6))
            << p.what << ": " << describe(image.pixelColor(p.at));
}

TEST(OrvikIconTest, At44EverythingScales) {
    // The dot is 6.16 across with its centre at (33.44, 30.8); the stroke 3.52 wide.
    const QImage image = drawn(44, 4);
    // Takes points and turns them into device pixels, rounding down: (33.44, 30.8) reads pixel
    // (133, 123).
    auto at = [&](qreal x, qreal y) { return image.pixelColor(int(x * 4), int(y * 4)); };
    EXPECT_TRUE(near(at(33.44, 30.8), kDot, 6));
    // The dot's radius is 3.08, so 2.8 from the centre is still dot and 3.5 is already tile.
    EXPECT_TRUE(near(at(33.44 + 2.8, 30.8), kDot, 12));
    EXPECT_TRUE(near(at(33.44 + 3.5, 30.8), kTile, 12));
    EXPECT_TRUE(near(at(14.08, 26.4), kArch, 6));  // left leg at x = 32 × 0.44
    // Half the stroke is 1.76, so 1.6 from its middle is on the leg and 2.1 is off it.
    EXPECT_TRUE(near(at(14.08 + 1.6, 26.4), kArch, 12));
    EXPECT_TRUE(near(at(14.08 + 2.1, 26.4), kTile, 12));
}

TEST(OrvikLockupTest, HeightIs079OfSizeAndWidthFollowsTheArtwork) {
    OrvikLockup lockup(40);
    // 40 × 0.79 = 31.6, which makes the width below 93.22.
    EXPECT_DOUBLE_EQ(lockup.drawnSize().height(), 31.6);
    // The artwork is 118 × 40.
    EXPECT_NEAR(lockup.drawnSize().width(), 31.6 * 118 / 40, 1e-9);
    EXPECT_EQ(lockup.accessibleName(), QStringLiteral("orvik"));
    test::whiteBackdrop(lockup);
    const QImage image = lockup.grab().toImage();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), Palette::accent, 20)) ++inked;
    EXPECT_GT(inked, 100);
}

}  // namespace
}  // namespace orvik
