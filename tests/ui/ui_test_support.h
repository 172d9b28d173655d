#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <cstdlib>
#include <string>

namespace orvik::test {

// A white backdrop behind a grabbed widget, so that translucent fills have a known
// colour to blend with.
inline void whiteBackdrop(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    widget.setPalette(palette);
}

inline QImage grabbed(QWidget& widget) { return widget.grab().toImage(); }

// `a` over white at opacity `alpha`.
inline QColor overWhite(const QColor& a, double alpha) {
    auto mix = [alpha](int c) { return int(c * alpha + 255 * (1 - alpha) + 0.5); };
    return QColor(mix(a.red()), mix(a.green()), mix(a.blue()));
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

inline std::string describe(const QColor& c) { return c.name().toStdString(); }

}  // namespace orvik::test
