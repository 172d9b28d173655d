/*
 * Paints a fixed-size round button from the palette and adds Return as a key that presses it. The
 * layers go from the disc to its outline, the symbol and the focus ring, each over the one before.
 */
#include "ui/shared/sheet_close_button.h"

#include <QKeyEvent>
#include <QPainter>

#include "ui/shared/keyboard_focus.h"
#include "ui/shared/palette.h"
#include "ui/shared/symbol_image.h"

namespace orvik {

SheetCloseButton::SheetCloseButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(kDiameter, kDiameter);
    // Tab reaches the button, but a click does not take the focus from the control that has it.
    setFocusPolicy(Qt::TabFocus);
    KeyboardFocus::install();
    setCursor(Qt::ArrowCursor);
}

void SheetCloseButton::setHelp(const QString& help) {
    setToolTip(help);
    setAccessibleName(help);
}

void SheetCloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, kDiameter, kDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::surface);
    painter.drawEllipse(circle);
    // A 1-point line inside the circle.
    painter.setPen(QPen(Palette::border, 1.0));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half the pen's width; otherwise the outer half of the line would be cut off at
    // the widget's edge.
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    const qreal edge = SymbolImage::edgeFor(11);
    SymbolImage::paint(
        painter, QRectF(circle.center().x() - edge / 2, circle.center().y() - edge / 2, edge, edge),
        QStringLiteral("xmark"), Palette::textSecondary, QFont::DemiBold);
    if (KeyboardFocus::showsRing(this)) KeyboardFocus::paintRing(painter, circle, kDiameter / 2);
}

// Keys that the helper does not handle, such as Space, keep their usual button behaviour.
void SheetCloseButton::keyPressEvent(QKeyEvent* event) {
    if (KeyboardFocus::pressOnReturn(this, event)) return;
    QAbstractButton::keyPressEvent(event);
}

}  // namespace orvik
