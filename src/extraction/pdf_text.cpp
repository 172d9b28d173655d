#include "extraction/pdf_text.h"

#include <poppler-qt6.h>

#include <QStringList>
#include <cmath>

#include "extraction/content_extractor.h"
#include "extraction/pdf_page_source.h"
#include "extraction/text_layer_prefix.h"
#include "extraction/text_recognizer.h"
#include "platform/text.h"

namespace orvik::ContentExtractor {

Extraction extractPDF(const QString& path) {
    try {
        const std::unique_ptr<PdfPageSource> pages = PdfPageSource::open(path);
        if (!pages) return Extraction::noTextFound();
        return extractPDF(*pages);
    } catch (...) {
        // Out of memory on a huge page, or a poppler failure: no text, as for a damaged file.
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

QImage renderPDFPage(const Poppler::Page& page) {
    const QSizeF points = page.pageSizeF();
    if (points.isEmpty()) return QImage();
    // A poster-sized page at twice its size would take gigabytes; such a page is rendered
    // just small enough to fit the cap instead.
    double dpi = kPageRenderDpi;
    const double pixels = (points.width() * 2) * (points.height() * 2);
    // (A little under the exact factor, as the rendered size is rounded up.)
    if (pixels > double(kMaxRenderPixels))
        dpi *= 0.999 * std::sqrt(double(kMaxRenderPixels) / pixels);
    return page.renderToImage(dpi, dpi);
}

QString ocrPDFPage(const Poppler::Page& page) {
    try {
        const QImage image = renderPDFPage(page);
        if (image.isNull()) return QString();
        const int dpi = qRound(72.0 * image.width() / page.pageSizeF().width());
        return TextRecognizer::recognise(image, dpi);
    } catch (...) {
        return QString();
    }
}

}  // namespace orvik::ContentExtractor
