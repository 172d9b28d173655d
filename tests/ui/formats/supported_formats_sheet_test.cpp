/*
 * Tests the sheet that lists file extensions by group, from the data behind it to its pixels. The
 * fixture gives each test an empty settings store and English as the system language, since
 * several checks compare English text. The first two tests read SupportedFormatsSheet::groups()
 * alone; later ones build the sheet and find its extension chips by their leading dot, in the
 * order of groups(). One test goes through ContentView instead, from the click that opens the
 * sheet to its deletion.
 */
#include "ui/formats/supported_formats_sheet.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include "eventually.h"
#include "extraction/content_extractor.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"
#include "ui/main_window/content_view.h"
#include "ui/main_window/empty_state.h"
#include "ui/shared/palette.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"
#include "ui/ui_test_support.h"
#include "workflow/fake_name_suggester.h"

namespace orvik {
namespace {

using Group = SupportedFormatsSheet::FormatGroup;

// A QSet hands out its values in no fixed order, so they are sorted before being compared with a
// list. The sort goes by character code, with no locale rules.
QStringList sortedList(const QSet<QString>& set) {
    QStringList list = set.values();
    list.sort();
    return list;
}

class SupportedFormatsSheetTest : public ::testing::Test {
protected:
    // The order matters: the loop turns once so that the language object looks at the new store,
    // and the system languages are replaced before reload(). Otherwise a language left by an
    // earlier test, or the machine's own, could reach the English comparisons.
    void SetUp() override {
        test::freshDefaults();
        // The shared language object follows the new store on the next turn of the loop.
        QCoreApplication::processEvents();
        StringBundle::setSystemLanguagesForTesting({QStringLiteral("en-US")});
        UILanguage::shared().reload();
    }

    // The labels of `sheet` that show one extension, in layout order.
    static QList<QLabel*> chips(const SupportedFormatsSheet& sheet) {
        // findChildren walks the whole tree in child order, so the result follows the order in
        // which the labels were added. Titles and badges have no leading dot and drop out.
        QList<QLabel*> out;
        for (QLabel* label : sheet.findChildren<QLabel*>())
            if (label->text().startsWith(u'.')) out.append(label);
        return out;
    }
};

TEST_F(SupportedFormatsSheetTest, ReadableGroupsAreTheExtractionSetsSorted) {
    using namespace ContentExtractor;
    const QList<Group> groups = SupportedFormatsSheet::groups();
    ASSERT_EQ(groups.size(), 5);
    EXPECT_EQ(groups[0].title, QStringLiteral("Documents"));
    EXPECT_EQ(groups[0].extensions, sortedList(pdfExtensions() + officeExtensions()));
    EXPECT_EQ(groups[1].title, QStringLiteral("Images"));
    EXPECT_EQ(groups[1].extensions, sortedList(imageExtensions()));
    EXPECT_EQ(groups[2].title, QStringLiteral("Text & data"));
    EXPECT_EQ(groups[2].extensions, sortedList(textExtensions()));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(groups[i].comingSoon) << i;

    // The order is plain text order: ai first, pdf third, icns before ico, jpe before jpeg.
    EXPECT_EQ(groups[0].extensions.first(), QStringLiteral("ai"));
    EXPECT_EQ(groups[0].extensions.at(2), QStringLiteral("pdf"));
    EXPECT_TRUE(groups[0].extensions.contains(QStringLiteral("rtf")));
    EXPECT_FALSE(groups[2].extensions.contains(QStringLiteral("rtf")));
    const QStringList& images = groups[1].extensions;
    EXPECT_LT(images.indexOf(QStringLiteral("icns")), images.indexOf(QStringLiteral("ico")));
    EXPECT_LT(images.indexOf(QStringLiteral("jpe")), images.indexOf(QStringLiteral("jpeg")));
    // Every readable extension exactly once.
    QStringList readable = groups[0].extensions + groups[1].extensions + groups[2].extensions;
    // Both checks are needed: making a set drops repeats, so a list with pdf twice would still
    // equal the supported set, but would be one longer than it.
    EXPECT_EQ(readable.size(), supportedExtensions().size());
    EXPECT_EQ(QSet<QString>(readable.begin(), readable.end()), supportedExtensions());
}

TEST_F(SupportedFormatsSheetTest, ComingSoonGroupsAreListedAsWrittenAndReadByNoSet) {
    const QList<Group> groups = SupportedFormatsSheet::groups();
    ASSERT_EQ(groups.size(), 5);
    EXPECT_EQ(groups[3],
              (Group{QStringLiteral("Video"),
                     {QStringLiteral("avi"), QStringLiteral("m4v"), QStringLiteral("mkv"),
                      QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("webm")},
                     true}));
    EXPECT_EQ(groups[4],
              (Group{QStringLiteral("Audio"),
                     {QStringLiteral("aac"), QStringLiteral("flac"), QStringLiteral("m4a"),
                      QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("wav")},
                     true}));
    for (const QString& extension : groups[3].extensions + groups[4].extensions)
        EXPECT_FALSE(ContentExtractor::supportedExtensions().contains(extension))
            << qPrintable(extension);
}

TEST_F(SupportedFormatsSheetTest, SheetShowsOneChipPerExtensionAndBadgesOnlyComingSoonGroups) {
    SupportedFormatsSheet sheet;
    sheet.show();
    EXPECT_EQ(sheet.size(), QSize(460, 520));
    EXPECT_EQ(sheet.sizeHint(), QSize(460, 520));

    // Builds the expected texts from groups() in its own order, avi becoming .avi. Comparing lists
    // rather than sets makes a missing, repeated or misplaced chip fail.
    QStringList expected;
    for (const Group& group : SupportedFormatsSheet::groups())
        for (const QString& extension : group.extensions) expected << u'.' + extension;
    QStringList shown;
    for (QLabel* chip : chips(sheet)) shown << chip->text();
    EXPECT_EQ(shown, expected);

    int badges = 0, titles = 0;
    for (QLabel* label : sheet.findChildren<QLabel*>()) {
        if (label->text() == u"Coming soon") ++badges;
        // Titles are told apart by their font, not their text: the capitals come from the font
        // setting, while the label keeps the title as groups() spells it.
        if (label->font().capitalization() == QFont::AllUppercase) {
            ++titles;
            EXPECT_EQ(label->palette().color(QPalette::WindowText), Palette::textTertiary);
        }
    }
    EXPECT_EQ(badges, 2);
    EXPECT_EQ(titles, 5);

    // Readable chips in the secondary text colour, coming-soon ones lighter.
    const QList<QLabel*> all = chips(sheet);
    EXPECT_EQ(all.first()->palette().color(QPalette::WindowText), Palette::textSecondary);
    EXPECT_EQ(all.last()->palette().color(QPalette::WindowText), Palette::textTertiary);
}

TEST_F(SupportedFormatsSheetTest, ChipsFillAdaptiveColumnsFromTheLeadingEdge) {
    SupportedFormatsSheet sheet;
    sheet.show();
    ASSERT_EVENTUALLY(sheet.isVisible());
    const QList<QLabel*> all = chips(sheet);
    // The 50 are 6 documents, 17 images, 15 text formats and 6 each for video and audio. The fixed
    // indexes below depend on these counts, so adding an extension can mean revising them.
    ASSERT_EQ(all.size(), 50);
    // The six documents share one row of the 412-point content width: 6 columns of at
    // least 62 with 6 between them.
    const int top = all[0]->y();
    // The content width is 460 less 24 of padding on either side. Six columns need 6 times 62 plus
    // 5 gaps of 6, which is 402 of the 412; a seventh would bring that to 470.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(all[i]->y(), top) << i;
        EXPECT_GE(all[i]->width(), 62) << i;
        if (i > 0) {
            // QRect::right() is the last pixel inside the rectangle, one short of its edge, hence
            // the 1 before the 6 of spacing.
            EXPECT_EQ(all[i]->x(), all[i - 1]->geometry().right() + 1 + 6) << i;
        }
    }
    EXPECT_EQ(all[0]->x(), 0);
    // Images: 17 chips in rows of six, the last row started at the leading edge.
    EXPECT_EQ(all[6 + 12]->x(), 0);
    // Index 6 is the first image, so 6 + 12 is the thirteenth and opens the third row. Two rows
    // lie above it, each a chip's height plus 6.
    EXPECT_EQ(all[6 + 12]->y(), all[6]->y() + 2 * (all[6]->height() + 6));
    // Everything fits under the header: no scrolling needed at this size.
    auto* scroll = sheet.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_LE(scroll->widget()->height(), scroll->viewport()->height());
}

TEST_F(SupportedFormatsSheetTest, CloseButtonSaysDoneAndAsksToBeDismissed) {
    SupportedFormatsSheet sheet;
    sheet.show();
    QSignalSpy dismiss(&sheet, &SupportedFormatsSheet::dismissRequested);
    QAbstractButton* close = sheet.closeButton();
    EXPECT_EQ(close->toolTip(), QStringLiteral("Done"));
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Done"));
    EXPECT_EQ(close->size(), QSize(26, 26));
    // Top-trailing, inside the 24-point padding.
    EXPECT_EQ(close->mapTo(&sheet, QPoint(close->width(), 0)).x(), 460 - 24);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_EQ(dismiss.count(), 1);
}

TEST_F(SupportedFormatsSheetTest, TitlesFollowTheInterfaceLanguage) {
    SupportedFormatsSheet sheet;
    sheet.show();
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("nl"));
    // Read straight after the setting changes, with no turn of the event loop between: the
    // language and the open sheet's labels are expected to follow at once.
    const QString dutch = SupportedFormatsSheet::groups().first().title;
    // Guards the search below: were the Dutch title the same as the English one, an unchanged
    // label would count as found.
    EXPECT_NE(dutch, QStringLiteral("Documents"));
    bool found = false;
    for (QLabel* label : sheet.findChildren<QLabel*>()) found = found || label->text() == dutch;
    EXPECT_TRUE(found);
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("en"));
}

TEST_F(SupportedFormatsSheetTest, ViewAllInTheMainWindowPresentsItAndDoneClosesIt) {
    ContentView view(std::make_shared<test::FakeNameSuggester>(false));
    view.resize(1080, 720);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QAbstractButton* viewAll = view.emptyState()->viewAllButton();
    QTest::mouseClick(viewAll, Qt::LeftButton, {}, viewAll->rect().center());
    ASSERT_TRUE(view.showingFormats());
    // A QPointer turns null when its object is destroyed, which lets the last line wait for the
    // deletion. The view must forget the sheet as soon as Done is clicked, while the object itself
    // may live a little longer.
    QPointer<Sheet> sheet = view.formatsSheet();
    ASSERT_NE(sheet, nullptr);
    auto* content = qobject_cast<SupportedFormatsSheet*>(sheet->content());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(sheet->size(), QSize(460, 520));
    EXPECT_EQ(SheetHost::of(&view)->topSheet(), sheet);
    QTest::mouseClick(content->closeButton(), Qt::LeftButton, {},
                      content->closeButton()->rect().center());
    EXPECT_FALSE(view.showingFormats());
    EXPECT_EQ(view.formatsSheet(), nullptr);
    ASSERT_EVENTUALLY(sheet.isNull());
}

TEST_F(SupportedFormatsSheetTest, Screenshots) {
    SupportedFormatsSheet sheet;
    sheet.show();
    ASSERT_EVENTUALLY(sheet.isVisible());
    const QImage image = test::grabbed(sheet);
    EXPECT_TRUE(test::near(image.pixelColor(4, 4), Palette::surface));
    // A readable chip at full fill, a coming-soon chip at 45 % over the surface.
    const QList<QLabel*> all = chips(sheet);
    // Samples 4 in from the chip's right edge and 4 down, away from the middle where a letter
    // could be hit. Sheet coordinates serve as image pixels, which holds at a pixel ratio of 1.
    const QPoint readable = all.first()->mapTo(&sheet, QPoint(all.first()->width() - 4, 4));
    const QPoint later = all.last()->mapTo(&sheet, QPoint(all.last()->width() - 4, 4));
    EXPECT_TRUE(test::near(image.pixelColor(readable), Palette::surfaceHover))
        << test::describe(image.pixelColor(readable));
    // Blends one colour channel, 45 % of a with 55 % of b; adding 0.5 makes the cut to int round
    // to nearest. For a = 200 and b = 240 that is 90 + 132 + 0.5, cut to 222.
    auto mix = [](int a, int b) { return int(a * 0.45 + b * 0.55 + 0.5); };
    const QColor faded(mix(Palette::surfaceHover.red(), Palette::surface.red()),
                       mix(Palette::surfaceHover.green(), Palette::surface.green()),
                       mix(Palette::surfaceHover.blue(), Palette::surface.blue()));
    EXPECT_TRUE(test::near(image.pixelColor(later), faded))
        << test::describe(image.pixelColor(later));
    EXPECT_TRUE(test::saveScreenshots(sheet, QStringLiteral("supported_formats_sheet")));
}

}  // namespace
}  // namespace orvik
