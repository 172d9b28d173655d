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

// The text recognised on one page rendered at recognitionDpi, or "" when anything fails.
// Never throws.
QString ocrPDFPage(const Poppler::Page& page);

// The resolution a page is rendered at for recognition. Tesseract reads glyphs of fewer
// than about ten pixels poorly, and twice the point size gives a ticket or a card scanned
// in small print just that: a page smaller than A4 is rendered at the resolution that
// gives it the pixels of an A4 page at twice its point size, up to 300 dpi (the most a scan
// of text usually holds). A page that size or larger stays at renderPDFPage's resolution,
// so no page costs more to read than an A4 page.
double recognitionDpi(const Poppler::Page& page);
inline constexpr int kMaxRecognitionDpi = 300;
inline constexpr qint64 kRecognitionPixels = qint64(1190) * 1684;  // A4 at 144 dpi

// Whether the page, rendered at an eighth of renderPDFPage's size, is all one colour.
// Antialiased, a mark shows there down to a sixteenth of one such pixel, which is a few
// pixels at 144 dpi: less than recognition reads a character from.
bool pageShowsNothing(const Poppler::Page& page);
inline constexpr int kBlankTestReduction = 8;

// The page rendered at twice its point size (144 dpi), the size the blank-page test reads
// at an eighth; a null image when rendering fails. A page larger than kMaxRenderPixels at
// that size is rendered at the size that fits.
QImage renderPDFPage(const Poppler::Page& page);
inline constexpr int kPageRenderDpi = 144;
// An A0 sheet at 144 dpi (32 million pixels) fits.
inline constexpr qint64 kMaxRenderPixels = 36'000'000;

}  // namespace orvik::ContentExtractor
