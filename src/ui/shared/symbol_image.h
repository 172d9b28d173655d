#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace orvik {

// The icons the views name by their design symbol name ("gearshape", "sparkles", ...),
// drawn from the bundled Lucide SVGs: tinted in the asked colour, the stroke following
// the asked weight, and painted as vectors so they stay sharp at every pixel ratio.
// Main thread only (the tinted renderers are cached).
namespace SymbolImage {

// Every symbol name the views use.
QStringList knownSymbols();

// The resource path of the SVG drawn for `symbolName`, or empty for an unknown name.
QString resourceFor(const QString& symbolName);

// The edge length, in device-independent pixels, of a symbol drawn at `points`.
qreal edgeFor(qreal points);

// Paints `symbolName` centred in `rect`, as large as fits in a square. Unknown names
// paint nothing.
void paint(QPainter& painter, const QRectF& rect, const QString& symbolName, const QColor& color,
           QFont::Weight weight = QFont::Normal);

// The symbol as a square pixmap of edgeFor(points) at `devicePixelRatio`.
QPixmap pixmap(const QString& symbolName, qreal points, const QColor& color,
               QFont::Weight weight = QFont::Normal, qreal devicePixelRatio = 1.0);

}  // namespace SymbolImage
}  // namespace orvik
