#pragma once

#include <QPainterPath>
#include <QRectF>

namespace orvik {

// A rounded rectangle with continuous (smoothly curved) corners: the curvature eases in
// over about 1.53 × radius instead of jumping at a quarter circle.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

// A plain rounded rectangle with circular corners.
QPainterPath roundedRect(const QRectF& rect, qreal radius);

// A rectangle with fully rounded ends along its shorter side.
QPainterPath capsule(const QRectF& rect);

}  // namespace orvik
