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

#include "extraction/content_extractor.h"
#include "extraction/image_content.h"
#include "extraction/mapped_file.h"
#include "extraction/office_text.h"
#include "extraction/pdf_text.h"
#include "extraction/text_limit.h"
#include "extraction/ui_language_bundle.h"
#include "platform/text.h"

namespace orvik {
namespace {

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const char* data, qsizetype size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    while (p < end) {
        // Plain ASCII eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL) break;
            p += 8;
        }
        if (p >= end) break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end - p < length) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF) return false;
        }
        p += length;
    }
    return true;
}

enum class Probe { readable, failed };

// Opens the file and reads at most one byte. Non-blocking, so that a pipe or device
// under a text name cannot hang a worker.
Probe probe(const QString& path, QString* message, bool* empty) {
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *message = qt_error_string(errno);
        return Probe::failed;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        // Only files hold documents; reading a pipe or device could block or never end.
        ::close(fd);
        *message = qt_error_string(ENODEV);
        return Probe::failed;
    }
    char byte;
    ssize_t got;
    do {
        got = ::read(fd, &byte, 1);
    } while (got < 0 && errno == EINTR);
    const int readError = errno;
    ::close(fd);  // a close error changes nothing
    if (got < 0) {
        *message = qt_error_string(readError);
        return Probe::failed;
    }
    *empty = got == 0;
    return Probe::readable;
}

QString onlineOnlyMessage() {
    return localized(QT_TRANSLATE_NOOP3(
        "Orvik", "This file is online-only. Download it in its cloud app first, then try again.",
        "Error for cloud placeholder files whose content is not on this Mac"));
}

}  // namespace

namespace ContentExtractor {

bool isDatalessPlaceholder(const QString& path) {
    // Where the file system marks cloud placeholders (a dataless flag in the file
    // status), this is where it would be read. Linux has none.
    Q_UNUSED(path);
    return false;
}

Extraction extractPlainText(const QString& path) {
    const MappedFile file(path);
    if (!file.isOpen()) return Extraction::noTextFound();
    const QByteArray& bytes = file.bytes();
    if (!isValidUtf8(bytes.constData(), bytes.size())) return Extraction::noTextFound();

    // Decodes piece by piece and stops once more text would not change the finished
    // result, so a huge log costs no more than its start.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text;
    constexpr qsizetype kPiece = 256 * 1024;
    for (qsizetype offset = 0; offset < bytes.size(); offset += kPiece) {
        const qsizetype length = std::min(kPiece, bytes.size() - offset);
        text += decoder.decode(QByteArrayView(bytes.constData() + offset, length));
        if (offset + length < bytes.size() && exceedsAfterCleanup(text, kMaxTextLength)) break;
    }
    return finishText(text);
}

}  // namespace ContentExtractor

Extraction extractContent(const QString& path) {
    QString message;
    bool empty = false;
    if (probe(path, &message, &empty) == Probe::failed) {
        if (ContentExtractor::isDatalessPlaceholder(path))
            return Extraction::unreadable(onlineOnlyMessage());
        return Extraction::unreadable(message);
    }
    if (empty && ContentExtractor::isDatalessPlaceholder(path))
        return Extraction::unreadable(onlineOnlyMessage());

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

}  // namespace orvik
