#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace orvik {

// A soft drop shadow under a rounded card (the design's shadow(color, radius, x, y)):
// the card's shape, offset and blurred with a Gaussian whose standard deviation is half
// the blur radius, drawn in `color`. Paint it before the card itself.
struct SoftShadow {
    QColor color;
    qreal blurRadius = 0;
    QPointF offset;

    // How far the shadow reaches beyond the card on each side.
    qreal reach() const;

    // Paints the shadow of a rounded rectangle with continuous corners.
    void paint(QPainter& painter, const QRectF& card, qreal cornerRadius) const;
};

}  // namespace orvik
