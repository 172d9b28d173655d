/*
 * Paints the whole button itself in a fixed square: the filled circle, then the border, then the
 * symbol on top. The look does not change with the pressed, hovered or focused state.
 */
#include "ui/settings/round_close_button.h"

#include <QPainter>

#include "ui/palette.h"
#include "ui/symbol_image.h"

namespace orvik {

RoundCloseButton::RoundCloseButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(kDiameter, kDiameter);
    setFocusPolicy(Qt::TabFocus);
}

void RoundCloseButton::setHelp(const QString& help) {
    setToolTip(help);
    setAccessibleName(help);
}

void RoundCloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, kDiameter, kDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::surface);
    painter.drawEllipse(bounds);
    painter.setPen(QPen(Palette::border, 1.0));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the inset of 0.5 makes the path 25 wide and puts the line's
    // outer edge at 26.
    painter.drawEllipse(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
    const qreal edge = SymbolImage::edgeFor(11);
    SymbolImage::paint(painter, QRectF((kDiameter - edge) / 2, (kDiameter - edge) / 2, edge, edge),
                       QStringLiteral("xmark"), Palette::textSecondary, QFont::DemiBold);
}

}  // namespace orvik
