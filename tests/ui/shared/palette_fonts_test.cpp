/*
 * Holds the shared colours and fonts to literal values and to what the machine has installed. The
 * colour test walks the palette and a table in step, so names, order and values all have to agree.
 * The font test looks at the fonts Qt really finds for each request, so its outcome depends on the
 * desktop; it asks for relations between families and not for particular family names.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <iterator>
#include <utility>

#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"

namespace orvik {
namespace {

TEST(PaletteTest, TwentyEightOpaqueNamedColours) {
    // Every name with its value, in the palette's order.
    const std::pair<const char*, const char*> expected[] = {
        {"windowBackground", "#e9eef6"},
        {"surface", "#f8fafc"},
        {"popoverBackground", "#ffffff"},
        {"surfaceHover", "#dfe6f0"},
        {"selectedRowBackground", "#e9eef6"},
        {"border", "#d3dbe6"},
        {"borderStrong", "#c2cddb"},
        {"divider", "#e6ecf2"},
        {"iconForeground", "#6b7a90"},
        {"textPrimary", "#1a1a1a"},
        {"textSecondary", "#666666"},
        {"textTertiary", "#999999"},
        {"textMuted", "#8a8a86"},
        {"onAccent", "#ffffff"},
        {"accent", "#2b5069"},
        {"accentPressed", "#22415a"},
        {"accentSoft", "#dae4f2"},
        {"neutralFill", "#eeeeee"},
        {"neutralText", "#666666"},
        {"infoFill", "#d0e8ff"},
        {"infoText", "#0c4a8a"},
        {"doneFill", "#dae4f2"},
        {"doneText", "#2b5069"},
        {"warningFill", "#fff4d6"},
        {"warningText", "#7a5a00"},
        {"errorFill", "#ffd6d6"},
        {"errorText", "#8a0c0c"},
        {"success", "#28c840"},
    };
    const auto colours = Palette::all();
    // Ends the test when the counts differ: the loop takes its bound from the palette and would
    // read past the table if the palette were longer.
    ASSERT_EQ(colours.size(), std::size(expected));
    for (qsizetype i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(colours[i].name, QLatin1String(expected[i].first));
        // QColor::name() gives "#rrggbb" without the alpha, so opacity needs its own check.
        EXPECT_EQ(colours[i].color.name(), QLatin1String(expected[i].second))
            << colours[i].name.toStdString();
        EXPECT_EQ(colours[i].color.alpha(), 255) << colours[i].name.toStdString();
        // QColor's equality compares the spec too: white held as HSV does not equal white held as
        // RGB.
        EXPECT_EQ(colours[i].color.spec(), QColor::Rgb) << colours[i].name.toStdString();
    }
    EXPECT_EQ(Palette::onAccent, QColor(Qt::white));
}

TEST(FontsTest, TheThreeDesignsResolveToInstalledFamilies) {
    // QFontInfo describes the font that was matched; the QFont would only repeat the request.
    const QFontInfo sans(Fonts::system(13));
    const QFontInfo serif(Fonts::serif(26, QFont::Medium, true));
    const QFontInfo mono(Fonts::monospaced(11, QFont::Medium));
    EXPECT_FALSE(sans.family().isEmpty());
    EXPECT_NE(serif.family(), sans.family());
    EXPECT_TRUE(serif.italic());
    EXPECT_TRUE(mono.fixedPitch()) << mono.family().toStdString();
    EXPECT_EQ(mono.family(), Fonts::monospaced(11).family());
    // Whatever the desktop's "monospace" names, every glyph of the monospaced design takes
    // the same width.
    const QFontMetricsF metrics(Fonts::monospaced(11, QFont::Medium));
    // Measures the glyphs themselves, so the test does not rest on the fixedPitch() flag alone.
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("iiiiiiii")),
                     metrics.horizontalAdvance(QStringLiteral("WWWWWWWW")))
        << mono.family().toStdString();
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("........")),
                     metrics.horizontalAdvance(QStringLiteral("mmmmmmmm")));
    // The desktop's own choice stands when it is fixed-pitch.
    const QFontInfo desktop(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // With a proportional desktop font the families are not compared, but the width checks above
    // still hold.
    if (desktop.fixedPitch()) {
        EXPECT_EQ(mono.family(), desktop.family());
    }
    // A half point shows that sizes are not rounded to whole points.
    EXPECT_DOUBLE_EQ(Fonts::designPoints(Fonts::system(11.5)), 11.5);
    EXPECT_EQ(Fonts::system(12, QFont::DemiBold).weight(), QFont::DemiBold);
}

}  // namespace
}  // namespace orvik
