#pragma once

#include <QEasingCurve>

namespace orvik {

// The platform's ease-in-out, which every animation of the windows uses: a cubic Bézier
// through (0.42, 0) and (0.58, 1).
inline QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

}  // namespace orvik
