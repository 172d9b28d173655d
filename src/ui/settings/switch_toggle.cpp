/*
 * Sizes and paints a form row whose text and switch show the one checked state kept by
 * QAbstractButton. switchRect decides where the track lies, and the text, knob and focus ring are
 * all placed from it. Key presses go to KeyboardFocus first and to the base button if it does not
 * take them.
 */
#include "ui/settings/switch_toggle.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QtMath>

#include "ui/settings/form_style.h"
#include "ui/shared/keyboard_focus.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/sheet_host.h"

namespace orvik {
namespace {
constexpr int kGap = 16;
constexpr qreal kKnobInset = 2;
}  // namespace

SwitchToggle::SwitchToggle(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setFont(FormStyle::rowFont());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QRect SwitchToggle::switchRect() const {
    // Against the right edge and centred in height: a row of 300 × 24 puts the track at x 268, y
    // 3.
    return QRect(width() - kTrackWidth, (height() - kTrackHeight) / 2, kTrackWidth, kTrackHeight);
}

QSize SwitchToggle::sizeHint() const {
    const QFontMetricsF metrics(font());
    return QSize(qCeil(metrics.horizontalAdvance(text())) + kGap + kTrackWidth,
                 std::max(qCeil(metrics.height()), kTrackHeight));
}

QSize SwitchToggle::minimumSizeHint() const {
    // The text may be elided down to nothing but the switch keeps its size, so the least width is
    // 32 + 16 = 48.
    return QSize(kTrackWidth + kGap, sizeHint().height());
}

void SwitchToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Dimmed when disabled in its own right; a row that disabledOnlyBySheet reports keeps its full
    // strength.
    if (!isEnabled() && !disabledOnlyBySheet(this)) painter.setOpacity(0.5);

    const QRect track = switchRect();
    const QRectF textRect(0, 0, track.left() - kGap, height());
    painter.setFont(font());
    painter.setPen(Palette::textPrimary);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textRect.width()));

    // As a QRectF, right() is the true edge; QRect::right() is one less and would shift the knob.
    const QRectF trackF = QRectF(track);
    if (isChecked()) {
        painter.fillPath(capsule(trackF), isDown() ? Palette::accentPressed : Palette::accent);
    } else {
        painter.fillPath(capsule(trackF), isDown() ? Palette::borderStrong : Palette::surfaceHover);
        painter.setPen(QPen(Palette::borderStrong, 1.0));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half the pen's width, so the outline lies wholly inside the track.
        painter.drawPath(capsule(trackF.adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    // The knob is 18 - 2 * 2 = 14 across. Its left edge sits 2 from the track's left when off and
    // 32 - 2 - 14 = 16 when on.
    const qreal knob = kTrackHeight - 2 * kKnobInset;
    const qreal x = isChecked() ? trackF.right() - kKnobInset - knob : trackF.left() + kKnobInset;
    const QRectF knobRect(x, trackF.top() + kKnobInset, knob, knob);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Palette::onAccent);
    painter.drawEllipse(knobRect);
    if (KeyboardFocus::showsRing(this))
        KeyboardFocus::paintRing(painter, trackF.adjusted(-2, -2, 2, 2), trackF.height() / 2 + 2);
}

void SwitchToggle::keyPressEvent(QKeyEvent* event) {
    if (KeyboardFocus::pressOnReturn(this, event)) return;
    QAbstractButton::keyPressEvent(event);
}

}  // namespace orvik
