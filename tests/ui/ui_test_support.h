#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDir>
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

// `widget` as drawn at pixel ratio `dpr` (2 shows what a HiDPI screen gets).
inline QImage rendered(QWidget& widget, qreal dpr) {
    QImage image(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// Writes `widget` at 1x and 2x to screenshots/<name>@1x.png and @2x.png beside the test
// program, for looking at; returns false when a file could not be written.
inline bool saveScreenshots(QWidget& widget, const QString& name) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    bool ok = true;
    for (qreal dpr : {1.0, 2.0})
        ok = rendered(widget, dpr).save(
                 QStringLiteral("%1/%2@%3x.png").arg(dir, name).arg(int(dpr))) && ok;
    return ok;
}

}  // namespace orvik::test
