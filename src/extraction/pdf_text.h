#pragma once

#include <QImage>
#include <QString>

#include "extraction/extraction.h"

namespace Poppler {
class Page;
}

namespace orvik {
class PdfPageSource;
}

namespace orvik::ContentExtractor {

// The text of a PDF (or .ai) file: its text layer when it reads like language, else
// the text recognised on its pages. Never throws.
Extraction extractPDF(const QString& path);

// The same walk over any source of pages. Pages are read in order and only as far as
// they can still change the outcome.
Extraction extractPDF(PdfPageSource& pages);

// The text recognised on one page rendered at twice its point size, or "" when
// anything fails. Never throws.
QString ocrPDFPage(const Poppler::Page& page);

// Whether the page, rendered at an eighth of the size recognition reads it at, is all one
// colour. Antialiased, a mark shows there down to a sixteenth of one such pixel, which is
// a few pixels at the full size: less than recognition reads a character from.
bool pageShowsNothing(const Poppler::Page& page);
inline constexpr int kBlankTestReduction = 8;

// The page rendered at twice its point size (144 dpi), as recognition reads it; a null
// image when rendering fails. A page larger than kMaxRenderPixels at that size is
// rendered at the size that fits.
QImage renderPDFPage(const Poppler::Page& page);
inline constexpr int kPageRenderDpi = 144;
// An A0 sheet at 144 dpi (32 million pixels) fits.
inline constexpr qint64 kMaxRenderPixels = 36'000'000;

}  // namespace orvik::ContentExtractor
