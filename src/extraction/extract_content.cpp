#include "extraction/extract_content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "extraction/content_extractor.h"
#include "extraction/image_content.h"
#include "extraction/logging.h"
#include "extraction/office_text.h"
#include "extraction/pdf_text.h"
#include "extraction/regular_file.h"
#include "extraction/text_limit.h"
#include "extraction/truncation_guard.h"
#include "platform/ui_language_bundle.h"
#include "platform/text.h"

namespace orvik {
namespace {

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF.
// Fed piece by piece; a sequence may be split between two pieces.
class Utf8Check {
public:
    // False as soon as the bytes so far are not UTF-8.
    bool feed(const char* data, qsizetype size) {
        const auto* p = reinterpret_cast<const unsigned char*>(data);
        const auto* end = p + size;
        while (p < end) {
            if (pending_ > 0) {
                if (*p < low_ || *p > high_) return false;
                low_ = 0x80;
                high_ = 0xBF;
                --pending_;
                ++p;
                continue;
            }
            // Plain ASCII eight bytes at a time.
            while (end - p >= 8) {
                quint64 word;
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080ULL) break;
                p += 8;
            }
            if (p >= end) break;
            const unsigned char c = *p++;
            if (c < 0x80) continue;
            if (c >= 0xC2 && c <= 0xDF) {
                pending_ = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                pending_ = 2;
                if (c == 0xE0) low_ = 0xA0;
                if (c == 0xED) high_ = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                pending_ = 3;
                if (c == 0xF0) low_ = 0x90;
                if (c == 0xF4) high_ = 0x8F;
            } else {
                return false;
            }
        }
        return true;
    }
    // Whether the bytes fed end with a whole character.
    bool complete() const { return pending_ == 0; }

private:
    int pending_ = 0;                         // continuation bytes still to come
    unsigned char low_ = 0x80, high_ = 0xBF;  // the range of the next one
};

enum class Probe { readable, failed };

// Opens the file and reads at most one byte. Only regular files hold documents: a pipe
// or device under a document name could block a worker or never end.
Probe probe(const QString& path, QString* message, bool* empty) {
    const RegularFile file(path);
    if (!file.isOpen()) {
        *message = qt_error_string(file.error());
        return Probe::failed;
    }
    char byte;
    ssize_t got;
    do {
        got = ::read(file.descriptor(), &byte, 1);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        *message = qt_error_string(errno);
        return Probe::failed;
    }
    *empty = got == 0;
    return Probe::readable;
}

Extraction dispatch(const QString& path) {
    const QString extension = text::lowercased(QFileInfo(path).suffix());
    if (ContentExtractor::textExtensions().contains(extension))
        return ContentExtractor::extractPlainText(path);
    if (ContentExtractor::pdfExtensions().contains(extension))
        return ContentExtractor::extractPDF(path);
    if (ContentExtractor::imageExtensions().contains(extension))
        return ContentExtractor::extractImage(path);
    if (extension == u"docx") return ContentExtractor::extractDOCX(path);
    if (extension == u"xlsx") return ContentExtractor::extractXLSX(path);
    if (extension == u"pptx") return ContentExtractor::extractPPTX(path);
    if (extension == u"rtf") return ContentExtractor::extractRTF(path);
    return Extraction::notSupportedYet();
}

QString onlineOnlyMessage() {
    return localized(QT_TRANSLATE_NOOP3(
        "Orvik", "This file is online-only. Download it in its cloud app first, then try again.",
        "Error for cloud placeholder files whose content is not on this Mac"));
}

}  // namespace

namespace ContentExtractor {

Extraction changedWhileRead() {
    return Extraction::unreadable(localized(
        QT_TRANSLATE_NOOP3("Orvik", "This file changed while it was being read. Try again.",
                           "Error when a file was rewritten or cut short while Orvik read it")));
}

bool isDatalessPlaceholder(const QString& path) {
    // Where the file system marks cloud placeholders (a dataless flag in the file
    // status), this is where it would be read. Linux has none.
    Q_UNUSED(path);
    return false;
}

Extraction extractPlainText(const QString& path) {
    const RegularFile file(path);
    if (!file.isOpen()) return Extraction::noTextFound();
    const int fd = file.descriptor();
    const struct stat& opened = file.status();

    // Read piece by piece into memory of our own, and each piece is checked and decoded
    // as it was read, so a file rewritten meanwhile can never pass the check with some
    // bytes and be decoded from others. Decoding stops once more text would not change
    // the finished result, so a huge log costs no more than its start; the check goes on
    // to the end.
    constexpr qsizetype kPiece = 256 * 1024;
    QByteArray piece(kPiece, Qt::Uninitialized);
    Utf8Check check;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text;
    bool decoding = true;
    qint64 total = 0;
    for (;;) {
        ssize_t got;
        do {
            got = ::read(fd, piece.data(), size_t(kPiece));
        } while (got < 0 && errno == EINTR);
        if (got < 0) return Extraction::noTextFound();
        if (got == 0) break;
        total += got;
        if (!check.feed(piece.constData(), got)) return Extraction::noTextFound();
        if (decoding) {
            text += decoder.decode(QByteArrayView(piece.constData(), got));
            if (exceedsAfterCleanup(text, kMaxTextLength)) decoding = false;
        }
    }
    if (!check.complete()) return Extraction::noTextFound();
    struct stat now {};
    if (total != opened.st_size || ::fstat(fd, &now) != 0 || now.st_size != opened.st_size ||
        now.st_mtim.tv_sec != opened.st_mtim.tv_sec ||
        now.st_mtim.tv_nsec != opened.st_mtim.tv_nsec)
        return changedWhileRead();
    return finishText(text);
}

}  // namespace ContentExtractor

namespace {

Extraction probeAndRead(const QString& path) {
    QString message;
    bool empty = false;
    if (probe(path, &message, &empty) == Probe::failed) {
        if (ContentExtractor::isDatalessPlaceholder(path))
            return Extraction::unreadable(onlineOnlyMessage());
        return Extraction::unreadable(message);
    }
    if (empty && ContentExtractor::isDatalessPlaceholder(path))
        return Extraction::unreadable(onlineOnlyMessage());

    // A file cut short under a reader's map, ours or a library's, leaves zeros instead
    // of ending the process; what was read from them is thrown away.
    const TruncationGuard guard;
    const Extraction result = dispatch(path);
    if (guard.tripped()) return ContentExtractor::changedWhileRead();
    return result;
}

}  // namespace

Extraction extractContent(const QString& path) {
    try {
        return probeAndRead(path);
    } catch (const std::exception&) {
        // Out of memory in a reader, for one: this file has no text, the batch goes on.
        qCWarning(extractionLog) << "a reader gave up on a file; it counts as having no text";
        return Extraction::noTextFound();
    }
}

}  // namespace orvik
