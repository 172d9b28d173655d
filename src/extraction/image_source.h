#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace orvik {

// The facts the photo-metadata block is built from; each text as the file stores it.
struct PhotoProperties {
    std::optional<QString> dateTimeOriginal;  // EXIF DateTimeOriginal, when it is text
    QString make;                             // TIFF Make, empty when missing
    QString model;                            // TIFF Model, empty when missing
};

// One opened picture: libvips for every format it reads, Qt's reader for ICNS.
// Opening reads only the header; the pixels are decoded by thumbnailJpeg.
class ImageSource {
public:
    // None when the file is not a picture in one of the formats we read.
    static std::optional<ImageSource> open(const QString& path);

    ImageSource(ImageSource&&) noexcept;
    ImageSource& operator=(ImageSource&&) noexcept;
    ~ImageSource();

    PhotoProperties properties() const;

    // The first image, scaled down (never up) so that neither side exceeds maxPixelSize,
    // turned upright, flattened onto white and encoded as one baseline sRGB JPEG with no
    // metadata. None when decoding or encoding fails.
    std::optional<QByteArray> thumbnailJpeg(int maxPixelSize, int quality) const;

private:
    struct State;
    explicit ImageSource(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// What a picture's header may make a decoder allocate; beyond it the picture is not read.
// Each side at most 65,535 pixels (the most JPEG and GIF can say). A frame that is read a
// few lines at a time at most 2^29 pixels (537 megapixels: above the 407-megapixel frames
// of pixel-shift cameras, the largest photos there are); one that the decoder holds whole
// (GIF, animated WebP, HEIF and AVIF, EXR, ImageMagick's BMP, ICO and TGA, Qt's ICNS) at
// most 2^27 (134 megapixels: above the largest HEIF a camera writes, 102 megapixels).
// Only the first frame of a file is ever decoded.
inline constexpr qint64 kMaxDecodeSide = 65535;
inline constexpr qint64 kMaxStreamedFramePixels = qint64(1) << 29;
inline constexpr qint64 kMaxWholeFramePixels = qint64(1) << 27;
enum class FrameDecode { streamed, whole };
bool withinDecodeBounds(qint64 width, qint64 height, FrameDecode decode);

// Sets up libvips (its cache off, a few threads) and exiv2 once per process; safe to call
// from any thread. False when libvips cannot start.
bool imageLibrariesReady();

// Decodes the facts from an EXIF block (a TIFF header and its IFDs, with or without the
// "Exif\0\0" prefix of a JPEG APP1 segment). Malformed data gives empty facts.
PhotoProperties photoPropertiesFromExif(const QByteArray& exif);

}  // namespace orvik
