#include "ui/shared/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

namespace orvik::Fonts {
namespace {

qreal logicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

QFont sized(QFont font, qreal points, QFont::Weight weight) {
    // The design's points are logical pixels, the unit of every other length in the
    // views; Qt's points are 1/72 inch, which at 96 dpi would make text a third larger
    // than the frames drawn around it.
    font.setPointSizeF(points * 72.0 / logicalDpi());
    font.setWeight(weight);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

// The desktop's monospaced family when it really is fixed-pitch. fontconfig's
// "monospace" can name one that is not (Noto Sans Mono, whose glyphs are not all one
// width); then DejaVu Sans Mono (fonts-dejavu-core, which the install script puts in),
// else any fixed-pitch family installed.
QString monospacedFamily() {
    static const QString family = [] {
        const QFontInfo desktop(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        if (desktop.fixedPitch()) return desktop.family();
        const QString dejaVu = QStringLiteral("DejaVu Sans Mono");
        if (QFontDatabase::isFixedPitch(dejaVu)) return dejaVu;
        const QStringList families = QFontDatabase::families();
        for (const QString& candidate : families)
            if (QFontDatabase::isFixedPitch(candidate)) return candidate;
        return desktop.family();
    }();
    return family;
}

}  // namespace

QFont system(qreal points, QFont::Weight weight) {
    return sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), points, weight);
}

QFont serif(qreal points, QFont::Weight weight, bool italic) {
    QFont font(QStringLiteral("serif"));
    font.setStyleHint(QFont::Serif);
    font = sized(font, points, weight);
    font.setItalic(italic);
    return font;
}

QFont monospaced(qreal points, QFont::Weight weight) {
    QFont font(monospacedFamily());
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return sized(font, points, weight);
}

qreal pixelsForPoints(qreal points) { return points; }

qreal designPoints(const QFont& font) { return font.pointSizeF() * logicalDpi() / 72.0; }

}  // namespace orvik::Fonts
