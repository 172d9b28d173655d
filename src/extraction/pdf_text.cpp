#include "extraction/pdf_text.h"

#include <poppler-qt6.h>

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "extraction/content_extractor.h"
#include "extraction/logging.h"
#include "extraction/pdf_page_source.h"
#include "extraction/text_layer_prefix.h"
#include "extraction/text_recognizer.h"
#include "platform/text.h"
#include "platform/ui_language_bundle.h"

namespace orvik::ContentExtractor {

Extraction extractPDF(const QString& path) {
    try {
        PdfPageSource::OpenFailure failure{};
        const std::unique_ptr<PdfPageSource> pages = PdfPageSource::open(path, &failure);
        if (!pages && failure == PdfPageSource::OpenFailure::tooLongToRepair) {
            return Extraction::unreadable(localized(QT_TRANSLATE_NOOP3(
                "Orvik",
                "This PDF is damaged or incomplete, and too large to repair while reading it.",
                "Error for a large PDF whose table of contents is missing, such as a download cut "
                "short")));
        }
        if (!pages) return Extraction::noTextFound();
        return extractPDF(*pages);
    } catch (...) {
        // Out of memory on a huge page, or a poppler failure: no text, as for a damaged file.
        qCWarning(extractionLog) << "a PDF could not be read; it counts as having no text";
        return Extraction::noTextFound();
    }
}

Extraction extractPDF(PdfPageSource& pages) {
    const int count = pages.pageCount();

    TextLayerPrefix layer;
    for (int i = 0; i < count && !layer.settled(); ++i) {
        const std::optional<QString> text = pages.pageText(i);
        if (!text) break;
        layer.append(*text);
    }
    // Final: a layer that reads like text but is too short is not recognised instead.
    if (layer.readsLikeText()) return finishText(layer.text());

    QStringList texts;
    qsizetype total = 0;
    for (int i = 0; i < count && total < kMaxTextLength; ++i) {
        const std::optional<QString> text = pages.recognisePage(i);
        if (!text) break;
        texts.append(*text);
        total += text::graphemeCount(*text);
    }
    return finishText(texts.join(QLatin1Char(' ')));
}

namespace {

// Twice the point size; a poster-sized page at that size would take gigabytes, so such a
// page is rendered just small enough to fit the cap instead. 0 for a page of no size.
double renderDpi(const Poppler::Page& page) {
    const QSizeF points = page.pageSizeF();
    if (points.isEmpty()) return 0;
    double dpi = kPageRenderDpi;
    const double pixels = (points.width() * 2) * (points.height() * 2);
    // (A little under the exact factor, as the rendered size is rounded up.)
    if (pixels > double(kMaxRenderPixels))
        dpi *= 0.999 * std::sqrt(double(kMaxRenderPixels) / pixels);
    return dpi;
}

}  // namespace

double recognitionDpi(const Poppler::Page& page) {
    const double dpi = renderDpi(page);
    const QSizeF points = page.pageSizeF();
    if (dpi <= 0) return dpi;
    const double squareInches = (points.width() / 72.0) * (points.height() / 72.0);
    const double fitting = std::sqrt(double(kRecognitionPixels) / squareInches);
    return std::clamp(fitting, dpi, std::max(dpi, double(kMaxRecognitionDpi)));
}

namespace {

bool isOneColour(const QImage& image) {
    if (image.isNull()) return false;
    const QImage pixels = image.depth() == 32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const quint32 first = *reinterpret_cast<const quint32*>(pixels.constScanLine(0));
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (line[x] != first) return false;
        }
    }
    return true;
}

}  // namespace

QImage renderPDFPage(const Poppler::Page& page) {
    const double dpi = renderDpi(page);
    if (dpi <= 0) return QImage();
    return page.renderToImage(dpi, dpi);
}

bool pageShowsNothing(const Poppler::Page& page) {
    const double dpi = renderDpi(page) / kBlankTestReduction;
    return dpi > 0 && isOneColour(page.renderToImage(dpi, dpi));
}

QString ocrPDFPage(const Poppler::Page& page) {
    try {
        // A document of thousands of empty pages is not rendered and read page by page.
        if (pageShowsNothing(page)) return QString();
        const double dpi = recognitionDpi(page);
        if (dpi <= 0) return QString();
        const QImage image = page.renderToImage(dpi, dpi);
        // Recognition finds nothing on a page of one colour, and takes its time doing so.
        if (image.isNull() || isOneColour(image)) return QString();
        return TextRecognizer::recognise(image,
                                         qRound(72.0 * image.width() / page.pageSizeF().width()));
    } catch (...) {
        qCWarning(extractionLog) << "a PDF page could not be recognised; it counts as empty";
        return QString();
    }
}

}  // namespace orvik::ContentExtractor
