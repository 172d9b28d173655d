/*
 * Maps a status kind to its word and colours, measures the word and draws both as a capsule. A
 * pill at rest takes one fill and one word; a transition mixes the two fills and lays both words
 * over each other with opposite opacities. Font metrics and height are fixed at construction,
 * while word widths are cached as they are first needed. Painter state is saved and restored
 * around each pill, so callers get their painter back as it was.
 */
#include "ui/main_window/file_list/status_pill_painter.h"

#include <QPainter>
#include <cmath>

#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

QColor blend(const QColor& a, const QColor& b, qreal t) {
    // Rounded to the nearest whole channel value: from 100 to 200 at 0.25 gives 125. Alpha is
    // mixed as well, so translucent fills blend too.
    auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  mix(a.alpha(), b.alpha()));
}

}  // namespace

TextKey StatusPillPainter::labelKey(Kind kind) {
    switch (kind) {
        case Kind::pending:
            // The macro only marks the word and its note for translation; the lookup takes place
            // in label, so the word follows the current language.
            return QT_TRANSLATE_NOOP3("Orvik", "Pending", "File status: waiting for a name");
        case Kind::processing:
            return QT_TRANSLATE_NOOP3("Orvik", "Analyzing…",
                                      "File status: the file is being read and named");
        case Kind::suggested:
            return QT_TRANSLATE_NOOP3("Orvik", "Suggested", "File status: a name was suggested");
        case Kind::renamed:
            return QT_TRANSLATE_NOOP3("Orvik", "Renamed", "File status: renamed on disk");
        case Kind::alreadyRenamed:
            return QT_TRANSLATE_NOOP3("Orvik", "Already renamed",
                                      "File status: the history holds a rename to this name");
        case Kind::noTextFound:
            return QT_TRANSLATE_NOOP3("Orvik", "No text found",
                                      "File status: nothing readable in the file");
        case Kind::notSupportedYet:
            return QT_TRANSLATE_NOOP3("Orvik", "Not supported yet",
                                      "File status: this kind of file cannot be read yet");
        case Kind::failed:
            break;
    }
    // Reached by failed and by a value outside the enumeration, so a key is returned in either
    // case.
    return QT_TRANSLATE_NOOP3("Orvik", "Failed", "File status: reading, naming or renaming failed");
}

QString StatusPillPainter::label(Kind kind) { return UILanguage::text(labelKey(kind)); }

StatusPillPainter::Colors StatusPillPainter::colors(Kind kind) {
    // Kinds that share a pair, such as suggested and renamed, differ in their word alone, and a
    // transition between them leaves the fill unchanged.
    switch (kind) {
        case Kind::pending:
        case Kind::alreadyRenamed:
            return {Palette::neutralText, Palette::neutralFill};
        case Kind::processing:
            return {Palette::infoText, Palette::infoFill};
        case Kind::suggested:
        case Kind::renamed:
            return {Palette::doneText, Palette::doneFill};
        case Kind::noTextFound:
        case Kind::notSupportedYet:
            return {Palette::warningText, Palette::warningFill};
        case Kind::failed:
            break;
    }
    return {Palette::errorText, Palette::errorFill};
}

QFont StatusPillPainter::font() { return Fonts::system(11, QFont::Medium); }

// The members are initialized in the order they are declared: the metrics need the font and the
// height needs the metrics, so that order must stay.
StatusPillPainter::StatusPillPainter()
    : font_(font()),
      metrics_(font_),
      height_(std::ceil(metrics_.height() + 2 * kVerticalPadding)) {}

qreal StatusPillPainter::textWidth(const QString& text) const {
    auto it = widths_.constFind(text);
    // Keyed by the text rather than the kind: after a change of language the new words miss the
    // cache and are measured afresh.
    if (it != widths_.constEnd()) return *it;
    const qreal width = metrics_.horizontalAdvance(text);
    widths_.insert(text, width);
    return width;
}

QSizeF StatusPillPainter::size(Kind kind) const {
    // A word 41.3 wide gives 41.3 + 16 = 57.3, rounded up to 58, so the word always keeps its
    // padding.
    return {std::ceil(textWidth(label(kind)) + 2 * kHorizontalPadding), height()};
}

void StatusPillPainter::paintText(QPainter& painter, const QRectF& rect, const QString& text,
                                  const QColor& color) const {
    painter.setPen(color);
    // Wide enough for the whole word even while the pill is narrower during a change.
    const qreal width = textWidth(text) + 2;
    // Centred on the pill, so a word that is too wide runs over equally on both sides.
    const QRectF box(rect.center().x() - width / 2, rect.top(), width, rect.height());
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void StatusPillPainter::paint(QPainter& painter, const QRectF& rect, Kind kind) const {
    const Colors c = colors(kind);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(capsule(rect), c.fill);
    painter.setFont(font_);
    paintText(painter, rect, label(kind), c.text);
    painter.restore();
}

void StatusPillPainter::paintTransition(QPainter& painter, const QRectF& rect, Kind from, Kind to,
                                        qreal progress) const {
    // The same word laid over itself at half opacity twice would cover only 75%, so equal kinds
    // are painted plainly instead of dipping in the middle.
    if (progress >= 1 || from == to) {
        paint(painter, rect, to);
        return;
    }
    const Colors a = colors(from), b = colors(to);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = capsule(rect);
    painter.fillPath(shape, blend(a.fill, b.fill, progress));
    // During a change the rect may be narrower than either word; the clip keeps the letters inside
    // the capsule until the restore.
    painter.setClipPath(shape);
    painter.setFont(font_);
    const qreal opacity = painter.opacity();
    // Multiplied with the opacity the caller set: at 0.5 and a progress of 0.25, the old word gets
    // 0.375 and the new one 0.125.
    painter.setOpacity(opacity * (1 - progress));
    paintText(painter, rect, label(from), a.text);
    painter.setOpacity(opacity * progress);
    paintText(painter, rect, label(to), b.text);
    painter.restore();
}

}  // namespace orvik
