#include <gtest/gtest.h>

#include <QFontInfo>
#include <QSet>

#include "ui/fonts.h"
#include "ui/palette.h"

namespace orvik {
namespace {

TEST(PaletteTest, TwentyEightOpaqueNamedColours) {
    const auto colours = Palette::all();
    ASSERT_EQ(colours.size(), 28);
    QSet<QString> names;
    for (const auto& c : colours) {
        names.insert(c.name);
        EXPECT_EQ(c.color.alpha(), 255) << c.name.toStdString();
        EXPECT_EQ(c.color.spec(), QColor::Rgb) << c.name.toStdString();
    }
    EXPECT_EQ(names.size(), 28);
    // A few of the values shared between names.
    EXPECT_EQ(Palette::windowBackground.name(), QStringLiteral("#e9eef6"));
    EXPECT_EQ(Palette::selectedRowBackground, Palette::windowBackground);
    EXPECT_EQ(Palette::doneText, Palette::accent);
    EXPECT_EQ(Palette::accent.name(), QStringLiteral("#2b5069"));
    EXPECT_EQ(Palette::accentPressed.name(), QStringLiteral("#22415a"));
    EXPECT_EQ(Palette::onAccent, QColor(Qt::white));
}

TEST(FontsTest, TheThreeDesignsResolveToInstalledFamilies) {
    const QFontInfo sans(Fonts::system(13));
    const QFontInfo serif(Fonts::serif(26, QFont::Medium, true));
    const QFontInfo mono(Fonts::monospaced(11, QFont::Medium));
    EXPECT_FALSE(sans.family().isEmpty());
    EXPECT_NE(serif.family(), sans.family());
    EXPECT_TRUE(serif.italic());
    EXPECT_TRUE(mono.fixedPitch()) << mono.family().toStdString();
    EXPECT_DOUBLE_EQ(Fonts::designPoints(Fonts::system(11.5)), 11.5);
    EXPECT_EQ(Fonts::system(12, QFont::DemiBold).weight(), QFont::DemiBold);
}

}  // namespace
}  // namespace orvik
