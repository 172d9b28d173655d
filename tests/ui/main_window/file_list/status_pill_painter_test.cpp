/*
 * Checks the words, colours, size and painted pixels of the status pill against one table with a
 * row for each status. Pills are painted into images filled with white, so a pixel shows whether
 * it was left alone, got the fill or got the word. The words depend on the interface language,
 * which is shared by the whole process; the fixture therefore sets English before each test and
 * again after it.
 */
#include "ui/main_window/file_list/status_pill_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSet>

#include "platform/defaults.h"
#include "test_support.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/ui_language.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

using Kind = FileItem::Status::Kind;
using test::describe;
using test::near;

// What one status should look like. The words are UTF-8, as some contain an ellipsis, and have to
// be read with QString::fromUtf8.
struct Case {
    Kind kind;
    const char* english;
    const char* dutch;
    QColor text;
    QColor fill;
};

// Several statuses share a pair of colours, for example suggested and renamed, so the eight rows
// hold only five different pairs: neutral, info, done, warning and error.
const Case kCases[] = {
    {Kind::pending, "Pending", "In wachtrij", Palette::neutralText, Palette::neutralFill},
    {Kind::processing, "Analyzing…", "Analyseren…", Palette::infoText, Palette::infoFill},
    {Kind::suggested, "Suggested", "Voorgesteld", Palette::doneText, Palette::doneFill},
    {Kind::renamed, "Renamed", "Hernoemd", Palette::doneText, Palette::doneFill},
    {Kind::alreadyRenamed, "Already renamed", "Al hernoemd", Palette::neutralText,
     Palette::neutralFill},
    {Kind::noTextFound, "No text found", "Geen tekst gevonden", Palette::warningText,
     Palette::warningFill},
    {Kind::notSupportedYet, "Not supported yet", "Nog niet ondersteund", Palette::warningText,
     Palette::warningFill},
    {Kind::failed, "Failed", "Mislukt", Palette::errorText, Palette::errorFill},
};

class StatusPillPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshDefaults();
        setLanguage(QStringLiteral("en"));
    }
    // The language outlives the test, so a test that switched to Dutch or Spanish would otherwise
    // pass it on to the next one.
    void TearDown() override { setLanguage(QStringLiteral("en")); }
    static void setLanguage(const QString& code) {
        // Stored first and reloaded after, so that the reload finds the new code.
        Defaults::standard().setString(QStringLiteral("uiLanguage"), code);
        UILanguage::shared().reload();
    }
    static QImage painted(const StatusPillPainter& pill, Kind kind, QSize size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        pill.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), kind);
        return image;
    }
};

TEST_F(StatusPillPainterTest, EightStatusesInFiveColourPairs) {
    QSet<QRgb> pairs;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(StatusPillPainter::label(c.kind), QString::fromUtf8(c.english));
        const StatusPillPainter::Colors colors = StatusPillPainter::colors(c.kind);
        EXPECT_EQ(colors.text, c.text);
        EXPECT_EQ(colors.fill, c.fill);
        // Folds both colours into one number so that equal pairs fall together in the set. The
        // shift makes the two colours count differently: without it, a pair and the same pair
        // swapped would give the same number.
        pairs.insert(colors.fill.rgb() ^ (colors.text.rgb() << 1));
    }
    EXPECT_EQ(pairs.size(), 5);
}

TEST_F(StatusPillPainterTest, ThePillIsItsWordPaddedOnItsFillInACapsule) {
    const StatusPillPainter pill;
    const QFontMetricsF metrics(StatusPillPainter::font());
    EXPECT_NEAR(Fonts::designPoints(StatusPillPainter::font()), 11, 0.01);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.english);
        const QSizeF size = pill.size(c.kind);
        // The padding is 8 on the left and right and 3 above and below: a word 40 wide gives a
        // pill 56 wide. One unit of difference is allowed for rounding.
        EXPECT_NEAR(size.width(), metrics.horizontalAdvance(QString::fromUtf8(c.english)) + 16, 1);
        EXPECT_NEAR(size.height(), metrics.height() + 6, 1);
        const QImage image = painted(pill, c.kind, size.toSize());
        // Inside the rounded end, clear of the word; the very corner stays white.
        const QPoint inside(3, image.height() / 2);
        EXPECT_TRUE(near(image.pixelColor(inside), c.fill)) << describe(image.pixelColor(inside));
        EXPECT_TRUE(near(image.pixelColor(0, 0), Qt::white)) << describe(image.pixelColor(0, 0));
        // Some pixels of the word carry the text colour.
        bool textColour = false;
        // Searches only between the side paddings, where the word is, and stops at the first hit.
        // The tolerance is wide because thin antialiased strokes seldom reach the full text
        // colour.
        for (int x = 8; x < image.width() - 8 && !textColour; ++x)
            for (int y = 0; y < image.height() && !textColour; ++y)
                textColour = near(image.pixelColor(x, y), c.text, 30);
        EXPECT_TRUE(textColour);
    }
}

TEST_F(StatusPillPainterTest, AChangeCrossFadesTheWordsAndBlendsTheFill) {
    const StatusPillPainter pill;
    // The size of the new pill serves for the whole change, so the last picture can be compared
    // with a plain processing pill of that size.
    const QSize size = pill.size(Kind::processing).toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (qreal progress : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(progress);
        image.fill(Qt::white);
        QPainter painter(&image);
        pill.paintTransition(painter, QRectF(QPointF(0, 0), QSizeF(size)), Kind::pending,
                             Kind::processing, progress);
        // Ends painting before the pixels are read and before the next pass refills the image.
        painter.end();
        const QColor from = Palette::neutralFill, to = Palette::infoFill;
        // Each channel moves in a straight line, and the 0.5 turns the cut made by int() into
        // rounding: from 200 to 101 at half progress gives 150.5, then 151.
        const QColor expected(int(from.red() + (to.red() - from.red()) * progress + 0.5),
                              int(from.green() + (to.green() - from.green()) * progress + 0.5),
                              int(from.blue() + (to.blue() - from.blue()) * progress + 0.5));
        // At x = 3 the point lies in the left padding, so the fading words cannot colour it.
        const QColor seen = image.pixelColor(3, size.height() / 2);
        EXPECT_TRUE(near(seen, expected, 2)) << describe(seen) << " vs " << describe(expected);
    }
    // The end of the change is the plain new pill.
    image.fill(Qt::white);
    QPainter painter(&image);
    pill.paintTransition(painter, QRectF(QPointF(0, 0), QSizeF(size)), Kind::pending,
                         Kind::processing, 1.0);
    painter.end();
    // QImage compares size and every pixel, so not even a faint trace of the old word may remain
    // at progress 1.
    EXPECT_EQ(image, painted(pill, Kind::processing, size));
}

TEST_F(StatusPillPainterTest, AnotherInterfaceLanguageChangesTheWordsNotTheColours) {
    setLanguage(QStringLiteral("nl"));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(StatusPillPainter::label(c.kind), QString::fromUtf8(c.dutch));
        EXPECT_EQ(StatusPillPainter::colors(c.kind).fill, c.fill);
    }
    // The table has no Spanish column, so two words stand for this language.
    setLanguage(QStringLiteral("es"));
    EXPECT_EQ(StatusPillPainter::label(Kind::failed), QStringLiteral("Error"));
    EXPECT_EQ(StatusPillPainter::label(Kind::pending), QStringLiteral("Pendiente"));
}

}  // namespace
}  // namespace orvik
