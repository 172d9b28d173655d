/*
 * Builds the interface's fonts by putting a size and weight on a chosen family, and turns points
 * into pixels.
 */
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace orvik::Fonts {
namespace {

QFont sized(QFont font, qreal points, QFont::Weight weight) {
    font.setPointSizeF(points);
    font.setWeight(weight);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

}  // namespace

QFont system(qreal points, QFont::Weight weight) {
    return sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), points, weight);
}

QFont serif(qreal points, QFont::Weight weight, bool italic) {
    QFont font(QStringLiteral("serif"));
    font.setStyleHint(QFont::Serif);
    font = sized(font, points, weight);
    // Set after sized(), which clears the italic flag; the other way round it would be lost.
    font.setItalic(italic);
    return font;
}

QFont monospaced(qreal points, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    return sized(font, points, weight);
}

qreal pixelsForPoints(qreal points) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen 96 dpi is assumed: 12 points then give 12 * 96 / 72 = 16 pixels.
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return points * dpi / 72.0;
}

}  // namespace orvik::Fonts
