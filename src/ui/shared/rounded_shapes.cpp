/*
 * Builds the outlines used to fill, stroke and mask rounded shapes. Each function first limits the
 * radius to what the rectangle can hold, so an oversized radius gives the roundest shape that fits
 * and not a path that crosses itself.
 */
#include "ui/shared/rounded_shapes.h"

#include <algorithm>

namespace orvik {

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    if (rect.isEmpty()) return path;
    // The smooth corner needs 1.528 × radius of straight edge on each side; where the
    // rectangle is too small for that, the radius shrinks so the corners still meet.
    constexpr qreal kReach = 1.52866483;
    // Two corners share the shorter side, so each may reach over half of it. A 26 × 26 rectangle
    // allows 13 / 1.52866483, about 8.5, so a radius of 12 becomes 8.5; a 100 × 100 one allows
    // about 32.7 and keeps a radius of 20.
    const qreal limit = std::min(rect.width(), rect.height()) / 2.0 / kReach;
    const qreal r = std::clamp(radius, 0.0, limit);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    const qreal l = rect.left(), t = rect.top(), ri = rect.right(), b = rect.bottom();
    // Control points of one corner, as distances from the corner along each edge.
    constexpr qreal a = 1.52866483, c1 = 1.08849323, c2 = 0.86840689, p1 = 0.63149399,
                    q1 = 0.07491100, c3 = 0.37282392, c4 = 0.16905899;

    // Clockwise from the left end of the top edge. Each corner is three cubic curves, mirrored
    // about its diagonal, so the constants have to change together.
    path.moveTo(l + a * r, t);
    path.lineTo(ri - a * r, t);
    path.cubicTo(ri - c1 * r, t, ri - c2 * r, t, ri - p1 * r, t + q1 * r);
    path.cubicTo(ri - c3 * r, t + c4 * r, ri - c4 * r, t + c3 * r, ri - q1 * r, t + p1 * r);
    path.cubicTo(ri, t + c2 * r, ri, t + c1 * r, ri, t + a * r);
    path.lineTo(ri, b - a * r);
    path.cubicTo(ri, b - c1 * r, ri, b - c2 * r, ri - q1 * r, b - p1 * r);
    path.cubicTo(ri - c4 * r, b - c3 * r, ri - c3 * r, b - c4 * r, ri - p1 * r, b - q1 * r);
    path.cubicTo(ri - c2 * r, b, ri - c1 * r, b, ri - a * r, b);
    path.lineTo(l + a * r, b);
    path.cubicTo(l + c1 * r, b, l + c2 * r, b, l + p1 * r, b - q1 * r);
    path.cubicTo(l + c3 * r, b - c4 * r, l + c4 * r, b - c3 * r, l + q1 * r, b - p1 * r);
    path.cubicTo(l, b - c2 * r, l, b - c1 * r, l, b - a * r);
    path.lineTo(l, t + a * r);
    path.cubicTo(l, t + c1 * r, l, t + c2 * r, l + q1 * r, t + p1 * r);
    path.cubicTo(l + c4 * r, t + c3 * r, l + c3 * r, t + c4 * r, l + p1 * r, t + q1 * r);
    path.cubicTo(l + c2 * r, t, l + c1 * r, t, l + a * r, t);
    path.closeSubpath();
    return path;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    // A radius of 20 on a 100 × 30 rectangle becomes 15.
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2.0);
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath capsule(const QRectF& rect) {
    return roundedRect(rect, std::min(rect.width(), rect.height()) / 2.0);
}

}  // namespace orvik
