#pragma once

#include <QFont>

namespace orvik {

// The three type designs the views ask for. "The system font" is the desktop's general
// sans family; serif is the family fontconfig resolves for it; monospaced is the
// desktop's fixed family when that really is fixed-pitch, else DejaVu Sans Mono.
// Sizes are in the design's points, which are logical pixels here.
namespace Fonts {

QFont system(qreal points, QFont::Weight weight = QFont::Normal);
QFont serif(qreal points, QFont::Weight weight = QFont::Normal, bool italic = false);
QFont monospaced(qreal points, QFont::Weight weight = QFont::Normal);

// The size of `font` in the design's points.
qreal designPoints(const QFont& font);

// The edge length in device-independent pixels of something sized like a font of
// `points` (symbol images use it, so an icon matches the text beside it).
qreal pixelsForPoints(qreal points);

}  // namespace Fonts
}  // namespace orvik
