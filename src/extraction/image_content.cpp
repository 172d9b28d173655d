/*
 * Turns a picture file into a reduced JPEG plus an optional text block of facts about it.
 * extractImage opens the file once as an ImageSource and takes both the metadata and the pixels
 * from it; photoMetadata gathers the date and camera facts and photoMetadataBlock lays them out as
 * lines. A missing fact only shortens or drops the block, while a picture that cannot be opened or
 * reduced ends as noTextFound. The functions share no mutable state.
 */
#include "extraction/image_content.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QStringList>

#include "extraction/logging.h"
#include "platform/text.h"

namespace orvik::ContentExtractor {

QString photoMetadataHeader() {
    return QStringLiteral(
        "PHOTO METADATA (facts about this file \u2014 use for the date and, where relevant, the "
        "device; never invent values beyond these):");
}

Extraction extractImage(const QString& path) {
    try {
        const std::optional<ImageSource> source = ImageSource::open(path);
        if (!source) return Extraction::noTextFound();
        // An empty result is passed on as it is: a picture without facts still counts as content.
        std::optional<QString> metadata = photoMetadata(path, *source);
        std::optional<QByteArray> jpeg =
            source->thumbnailJpeg(kImageMaxPixelSize, kImageJpegQuality);
        if (!jpeg) return Extraction::noTextFound();
        return Extraction::content(FileContent::image(
            std::move(*jpeg), QStringLiteral("image/jpeg"), std::move(metadata)));
    } catch (...) {
        // Out of memory on a huge picture, for one: this file fails, the batch goes on.
        qCWarning(extractionLog) << "a picture could not be read; it counts as having no text";
        return Extraction::noTextFound();
    }
}

std::optional<QString> photoMetadata(const QString& path, const ImageSource& source) {
    const PhotoProperties facts = source.properties();
    const std::optional<QString> dateTaken =
        facts.dateTimeOriginal ? exifDate(*facts.dateTimeOriginal) : std::nullopt;
    // The file system is asked only when no EXIF date came through, which includes a tag that
    // exifDate rejected.
    const std::optional<QString> fileDate = dateTaken ? std::nullopt : fileCreationDate(path);
    // Trimming comes first because cameraName tests for empty strings: a make of blanks only must
    // count as absent.
    return photoMetadataBlock(dateTaken, fileDate,
                              cameraName(facts.make.trimmed(), facts.model.trimmed()));
}

std::optional<QString> photoMetadataBlock(const std::optional<QString>& dateTaken,
                                          const std::optional<QString>& fileDate,
                                          const std::optional<QString>& camera) {
    QStringList lines;
    if (dateTaken) {
        lines << QStringLiteral("- Date taken: ") + *dateTaken;
    } else if (fileDate) {
        lines << QStringLiteral("- File date (approximate): ") + *fileDate;
    }
    if (camera && !camera->isEmpty()) lines << QStringLiteral("- Camera: ") + *camera;
    // The header never goes out alone, since it announces facts that would not follow.
    if (lines.isEmpty()) return std::nullopt;
    return photoMetadataHeader() + u'\n' + lines.join(u'\n');
}

std::optional<QString> exifDate(const QString& value) {
    // Split at colons that are characters of their own: a colon with a combining mark on it
    // is another character and stays inside its piece.
    const QString head = text::graphemePrefix(value, 10);
    QStringList pieces;
    qsizetype start = 0;
    text::forEachGrapheme(head, [&](qsizetype begin, qsizetype end) {
        if (end - begin == 1 && head[begin] == u':') {
            // Empty pieces are dropped, so a leading or doubled colon adds nothing to the count.
            if (begin > start) pieces << head.mid(start, begin - start);
            start = end;
        }
        return true;
    });
    // The last piece has no colon after it: "2023:05:17" leaves the loop with "2023" and "05", and
    // "17" is added here.
    if (start < head.size()) pieces << head.mid(start);
    if (pieces.size() != 3 || text::graphemeCount(pieces[0]) != 4 ||
        text::graphemeCount(pieces[1]) != 2 || text::graphemeCount(pieces[2]) != 2) {
        return std::nullopt;
    }
    return pieces.join(u'-');
}

std::optional<QString> cameraName(const QString& make, const QString& model) {
    if (make.isEmpty() && model.isEmpty()) return std::nullopt;
    if (model.isEmpty()) return make;
    if (make.isEmpty()) return model;
    // Make "Acme" with model "ACME X1" gives "ACME X1"; make "Acme Corp" with that model gives
    // "Acme Corp ACME X1", as the whole make must occur in it.
    if (model.contains(make, Qt::CaseInsensitive)) return model;
    return make + u' ' + model;
}

std::optional<QString> fileCreationDate(const QString& path) {
    struct statx info {};
    const QByteArray file = QFile::encodeName(path);
    // With flags 0 a symbolic link is followed, so the date is that of its target.
    if (statx(AT_FDCWD, file.constData(), 0, STATX_BTIME, &info) != 0) return std::nullopt;
    // File systems without a birth time (and some network mounts) leave the bit unset.
    if (!(info.stx_mask & STATX_BTIME)) return std::nullopt;
    const QDateTime born = QDateTime::fromSecsSinceEpoch(info.stx_btime.tv_sec);
    return QLocale::c().toString(born, QStringLiteral("yyyy-MM-dd"));
}

}  // namespace orvik::ContentExtractor
