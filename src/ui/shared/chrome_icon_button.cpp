#include "ui/shared/chrome_icon_button.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>

#include "ui/shared/keyboard_focus.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/symbol_image.h"

namespace orvik {

ChromeIconButton::ChromeIconButton(const QString& systemName, const QString& help, QWidget* parent)
    : QAbstractButton(parent), systemName_(systemName) {
    setFixedSize(28, 28);
    setFocusPolicy(Qt::TabFocus);
    KeyboardFocus::install();
    setHelp(help);
}

void ChromeIconButton::setHelp(const QString& help) {
    setToolTip(help);
    setAccessibleName(help);
}

void ChromeIconButton::setHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    update();
    emit hoveredChanged(hovered_);
}

void ChromeIconButton::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void ChromeIconButton::leaveEvent(QEvent* event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void ChromeIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, 28, 28);
    if (hovered_) painter.fillPath(roundedRect(square, 6), Palette::surfaceHover);
    const qreal edge = SymbolImage::edgeFor(13);
    SymbolImage::paint(
        painter, QRectF(square.center().x() - edge / 2, square.center().y() - edge / 2, edge, edge),
        systemName_, Palette::textSecondary);
    if (KeyboardFocus::showsRing(this)) KeyboardFocus::paintRing(painter, square, 6);
}

void ChromeIconButton::keyPressEvent(QKeyEvent* event) {
    if (KeyboardFocus::pressOnReturn(this, event)) return;
    QAbstractButton::keyPressEvent(event);
}

}  // namespace orvik
