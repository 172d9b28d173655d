/*
 * Renders symbols to pixmaps and reads the pixels back, so the tests judge what is drawn and not
 * only that a resource exists. Names lead to resources, and size, tint, weight and pixel ratio
 * shape the result. Single points and sums of alpha stand in for reference pictures, which keeps
 * the checks independent of exact edges.
 */
#include "ui/shared/symbol_image.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "ui/shared/palette.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

TEST(SymbolImageTest, EveryNamedSymbolHasAnIconThatDrawsInItsTint) {
    const QStringList names = SymbolImage::knownSymbols();
    EXPECT_EQ(names.size(), 30);
    for (const QString& name : names) {
        const QString resource = SymbolImage::resourceFor(name);
        ASSERT_FALSE(resource.isEmpty()) << name.toStdString();
        // At 18 points and a ratio of 2 the image is 36 pixels on a side.
        const QPixmap pixmap = SymbolImage::pixmap(name, 18, Palette::accent, QFont::Normal, 2.0);
        EXPECT_TRUE(QFile::exists(resource)) << name.toStdString();
        const QImage image = pixmap.toImage();
        int tinted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Counts only fully opaque pixels, leaving out the blended ones along the edges.
                if (c.alpha() == 255 && test::near(c, Palette::accent)) ++tinted;
            }
        EXPECT_GT(tinted, 20) << name.toStdString();
    }
}

TEST(SymbolImageTest, UnknownNamesDrawNothing) {
    EXPECT_TRUE(SymbolImage::resourceFor(QStringLiteral("no.such.symbol")).isEmpty());
    const QImage image =
        SymbolImage::pixmap(QStringLiteral("no.such.symbol"), 13, Qt::black).toImage();
    // One pixel with any alpha ends the test, so a failure is not reported hundreds of times.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixelColor(x, y).alpha(), 0);
}

TEST(SymbolImageTest, SizeAndPixelRatio) {
    // The design's 12 points are 12 device-independent pixels.
    EXPECT_DOUBLE_EQ(SymbolImage::edgeFor(12), 12);
    const QPixmap sharp =
        SymbolImage::pixmap(QStringLiteral("folder"), 12, Qt::black, QFont::Normal, 2.0);
    // size() counts device pixels, 12 * 2 = 24, while the device-independent size divides by the
    // ratio again.
    EXPECT_EQ(sharp.size(), QSize(24, 24));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(12, 12));
}

TEST(SymbolImageTest, HeavierWeightsDrawMoreInk) {
    // Sums the coverage of the pixels, each from 0 to 1, so a stroke that grows by less than a
    // pixel still counts. A solid 24 by 24 square would give 576.
    auto ink = [](QFont::Weight weight) {
        const QImage image =
            SymbolImage::pixmap(QStringLiteral("checkmark"), 24, Qt::black, weight, 1.0).toImage();
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) sum += image.pixelColor(x, y).alphaF();
        return sum;
    };
    EXPECT_LT(ink(QFont::Light), ink(QFont::Normal));
    EXPECT_LT(ink(QFont::Normal), ink(QFont::DemiBold));
    EXPECT_LT(ink(QFont::DemiBold), ink(QFont::Bold));
}

TEST(SymbolImageTest, FilledVariants) {
    // "checkmark.circle.fill": a filled disc with a white tick; "play.fill": solid.
    const QImage badge = SymbolImage::pixmap(QStringLiteral("checkmark.circle.fill"), 24,
                                             Palette::success, QFont::Normal, 1.0)
                             .toImage();
    const QImage ring =
        SymbolImage::pixmap(QStringLiteral("info.circle"), 24, Palette::success, QFont::Normal, 1.0)
            .toImage();
    const QPoint insideDisc(7, 15);  // left of the tick, inside the circle
    EXPECT_TRUE(test::near(badge.pixelColor(insideDisc), Palette::success))
        << test::describe(badge.pixelColor(insideDisc));
    // The same point is empty in the outlined symbol, which shows that the fill comes from the
    // variant and not from the circle's line.
    EXPECT_EQ(ring.pixelColor(insideDisc).alpha(), 0);
    const QImage play =
        SymbolImage::pixmap(QStringLiteral("play.fill"), 24, Qt::black, QFont::Normal, 1.0)
            .toImage();
    // This point lies well inside the shape, where a mere outline would leave a hole.
    EXPECT_EQ(play.pixelColor(10, 12).alpha(), 255);
}

}  // namespace
}  // namespace orvik
