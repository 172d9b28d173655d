#include "extraction/pdf_page_source.h"

#include <poppler-qt6.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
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

std::atomic<qint64> maxRepairedBytes{PdfPageSource::kMaxRepairedBytes};

QByteArray readAt(int fd, qint64 offset, qint64 length) {
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), offset + got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

bool isPdfSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// Whether the file's end points, as poppler first looks, at a cross-reference table or
// stream: "startxref" in the last kilobyte, then an offset inside the file where "xref" or
// an object ("12 0 obj") begins. Otherwise poppler rebuilds the table from the whole file.
bool pointsToCrossReference(int fd, qint64 size) {
    constexpr qint64 kTail = 1024;
    const qint64 tailStart = std::max<qint64>(0, size - kTail);
    const QByteArray tail = readAt(fd, tailStart, size - tailStart);
    const qsizetype keyword = tail.lastIndexOf("startxref");
    if (keyword < 0) return false;
    qsizetype i = keyword + 9;
    while (i < tail.size() && isPdfSpace(tail[i])) ++i;
    qint64 offset = 0;
    int digits = 0;
    for (; i < tail.size() && std::isdigit(static_cast<unsigned char>(tail[i])) && digits < 18;
         ++i, ++digits)
        offset = offset * 10 + (tail[i] - '0');
    if (digits == 0 || offset <= 0 || offset >= size) return false;

    const QByteArray at = readAt(fd, offset, 64);
    qsizetype p = 0;
    while (p < at.size() && isPdfSpace(at[p])) ++p;
    if (at.mid(p, 4) == "xref") return true;
    // "N G obj": an object number, a generation number and the keyword.
    for (int number = 0; number < 2; ++number) {
        const qsizetype begin = p;
        while (p < at.size() && std::isdigit(static_cast<unsigned char>(at[p]))) ++p;
        if (p == begin) return false;
        const qsizetype gap = p;
        while (p < at.size() && isPdfSpace(at[p])) ++p;
        if (p == gap) return false;
    }
    return at.mid(p, 3) == "obj";
}

}  // namespace

void PdfPageSource::setMaxRepairedBytesForTesting(qint64 bytes) {
    maxRepairedBytes = bytes > 0 ? bytes : kMaxRepairedBytes;
}

std::unique_ptr<PdfPageSource> PdfPageSource::open(const QString& path, OpenFailure* failure) {
    if (failure) *failure = OpenFailure::unreadable;
    // Poppler reports damaged files through qDebug by default; nothing is logged here.
    static std::once_flag quiet;
    std::call_once(quiet, [] { Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant()); });

    // Poppler opens the file by name: the name of the file checked here, not the path,
    // which may name a pipe by now.
    const RegularFile file(path);
    if (!file.isOpen()) return nullptr;
    const qint64 size = file.status().st_size;
    if (size > maxRepairedBytes && !pointsToCrossReference(file.descriptor(), size)) {
        if (failure) *failure = OpenFailure::tooLongToRepair;
        return nullptr;
    }
    std::unique_ptr<Poppler::Document> document =
        Poppler::Document::load(QString::fromLatin1(file.descriptorPath()));
    // A document that needs a password shows neither text nor pages.
    if (!document || document->isLocked()) return nullptr;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    return std::make_unique<PopplerPageSource>(std::move(document));
}

}  // namespace orvik
