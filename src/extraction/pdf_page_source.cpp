#include "extraction/pdf_page_source.h"

#include <poppler-qt6.h>

#include <mutex>

#include "extraction/pdf_text.h"
#include "extraction/regular_file.h"

namespace orvik {
namespace {

void ignorePopplerMessage(const QString&, const QVariant&) {}

class PopplerPageSource final : public PdfPageSource {
public:
    explicit PopplerPageSource(std::unique_ptr<Poppler::Document> document)
        : document_(std::move(document)) {}

    int pageCount() const override { return document_->numPages(); }

    std::optional<QString> pageText(int index) override {
        const std::unique_ptr<Poppler::Page> page = document_->page(index);
        if (!page) return std::nullopt;
        return page->text(QRectF());
    }

    std::optional<QString> recognisePage(int index) override {
        const std::unique_ptr<Poppler::Page> page = document_->page(index);
        if (!page) return std::nullopt;
        return ContentExtractor::ocrPDFPage(*page);
    }

private:
    std::unique_ptr<Poppler::Document> document_;
};

}  // namespace

std::unique_ptr<PdfPageSource> PdfPageSource::open(const QString& path) {
    // Poppler reports damaged files through qDebug by default; nothing is logged here.
    static std::once_flag quiet;
    std::call_once(quiet, [] { Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant()); });

    // Poppler opens the file by name: the name of the file checked here, not the path,
    // which may name a pipe by now.
    const RegularFile file(path);
    if (!file.isOpen()) return nullptr;
    std::unique_ptr<Poppler::Document> document =
        Poppler::Document::load(QString::fromLatin1(file.descriptorPath()));
    // A document that needs a password shows neither text nor pages.
    if (!document || document->isLocked()) return nullptr;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    return std::make_unique<PopplerPageSource>(std::move(document));
}

}  // namespace orvik
