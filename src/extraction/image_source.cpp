#include "extraction/image_source.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <vips/vips.h>
#pragma pop_macro("signals")

#include <malloc.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <condition_variable>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <mutex>

#include "extraction/regular_file.h"

namespace orvik {
namespace {

// Up to five pictures are read at once; two worker threads each keep the CPU busy without
// multiplying libvips' per-thread buffers.
constexpr int kVipsThreads = 2;

void ignoreMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

}  // namespace

// libvips and exiv2 are set up once per process, whichever worker thread comes first.
bool imageLibrariesReady() {
    static const bool ready = [] {
        if (VIPS_INIT("orvik") != 0) return false;
        // Every picture is read once: cached operations would only hold on to pixels.
        vips_cache_set_max(0);
        vips_cache_set_max_mem(0);
        vips_cache_set_max_files(0);
        vips_concurrency_set(kVipsThreads);
        // Damaged files make the loaders warn on stderr; the outcome already says enough.
        g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, ignoreMessage, nullptr);
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // Not thread-safe on first use, and a TIFF may carry an XMP packet.
        Exiv2::XmpParser::initialize();
        return true;
    }();
    return ready;
}

namespace {

struct Unref {
    void operator()(VipsImage* image) const {
        if (image) g_object_unref(image);
    }
};
using VipsPtr = std::unique_ptr<VipsImage, Unref>;

VipsPtr clearedNull() {
    vips_error_clear();
    return nullptr;
}

// The failure text is not shown anywhere; keep the shared buffer from filling up.
template <typename T>
std::optional<T> failed() {
    vips_error_clear();
    return std::nullopt;
}

enum class Route {
    shrinkOnLoad,  // JPEG, PNG, WebP, GIF: vips_thumbnail reads the file itself
    tiff,          // a TIFF of several pages, reduced from page 0 itself: vips_thumbnail
                   // takes a smaller later page when the pages look like a pyramid
    heif,          // HEIC, HEIF, AVIF: must not be reduced from the embedded thumbnail
    openexr,       // read by file name only
    magick,        // BMP, ICO, TGA through ImageMagick: orientation is only a tag
    qt,            // ICNS, which libvips does not read
};

// What one decode holds at its peak, from the rise of a fresh process's resident memory
// reading a 12-megapixel picture of each kind: libheif keeps the whole decoded frame plus its
// codec's buffers (HEVC about 9.8 bytes a pixel, AV1 13.4), GIF 9.0, ImageMagick 11.7 (TGA)
// to 14.7 (BMP), EXR 5.7; a streaming decoder (JPEG, PNG, TIFF, still WebP) keeps a few
// lines and the reduced bitmap, about 16 MB at 12 megapixels and 36 MB at 50.
struct DecodeCost {
    qint64 fixed = 0;
    double perPixel = 0;
};
constexpr qint64 kMiB = 1024 * 1024;
constexpr DecodeCost kStreamedCost{12 * kMiB, 0.5};
constexpr DecodeCost kHevcCost{0, 10};
constexpr DecodeCost kAv1Cost{0, 14};
constexpr DecodeCost kGifCost{0, 10};
constexpr DecodeCost kMagickCost{0, 15};
constexpr DecodeCost kOpenExrCost{0, 6};
// Qt's reader: its ARGB frame, the flattened copy and libvips' copy of that.
constexpr DecodeCost kQtCost{0, 13};

qint64 decodeBytes(const DecodeCost& cost, qint64 pixels) {
    return cost.fixed + qint64(cost.perPixel * double(pixels));
}

// Every decode is charged what it holds against one budget: decodes that fit together run
// at once (five photos streamed from JPEGs, or a HEIC beside them), the others wait for
// memory to come free; one larger than the whole budget runs alone, so no picture is ever
// refused or slowed for want of it when nothing else is being read.
class DecodeBudget {
public:
    static DecodeBudget& shared() {
        static DecodeBudget budget;
        return budget;
    }

    class Lease {
    public:
        Lease(DecodeBudget& budget, qint64 bytes) : budget_(budget), bytes_(bytes) {}
        ~Lease() { budget_.release(bytes_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        DecodeBudget& budget_;
        qint64 bytes_;
    };

    std::unique_ptr<Lease> acquire(qint64 bytes) {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return used_ == 0 || used_ + bytes <= kBudgetBytes; });
        used_ += bytes;
        return std::make_unique<Lease>(*this, bytes);
    }

private:
    // With the rest of the process (30 to 55 MiB, more while two decoders' threads run
    // beside each other), pictures read at once stay within 300 MiB: five streamed
    // 50-megapixel JPEGs fit together, two 12-megapixel HEICs (116 MiB each) do not.
    static constexpr qint64 kBudgetBytes = 224 * kMiB;

    void release(qint64 bytes) {
        {
            std::lock_guard lock(mutex_);
            used_ -= bytes;
        }
        freed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable freed_;
    qint64 used_ = 0;
};

bool startsWith(const QByteArray& head, const char* magic, qsizetype length) {
    return head.size() >= length && std::memcmp(head.constData(), magic, length) == 0;
}

bool plausibleTga(const QByteArray& head) {
    if (head.size() < 18) return false;
    const auto byte = [&](int i) { return static_cast<unsigned char>(head[i]); };
    const int type = byte(2);
    const int depth = byte(16);
    const int width = byte(12) | byte(13) << 8;
    const int height = byte(14) | byte(15) << 8;
    return byte(1) <= 1 &&
           (type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11) &&
           (depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32) && width > 0 &&
           height > 0;
}

// ImageMagick reads hundreds of formats, some through outside programs. Only the three it
// stands in for are handed to it.
bool magickMayRead(const QByteArray& head, const QString& suffix) {
    if (startsWith(head, "BM", 2)) return true;
    if (startsWith(head, "\0\0\1\0", 4) || startsWith(head, "\0\0\2\0", 4)) return true;
    return suffix == QLatin1String("tga") && plausibleTga(head);
}

struct SourceUnref {
    void operator()(VipsSource* source) const {
        if (source) g_object_unref(source);
    }
};
using SourcePtr = std::unique_ptr<VipsSource, SourceUnref>;

// libvips' file-name calls read "name[options]" as options for the loader, so a file whose
// name ends in brackets would be read as another file. Everything here goes through a
// source or a loader's own call, which take the name as it is.
SourcePtr sourceFor(const QByteArray& file) {
    SourcePtr source(vips_source_new_from_file(file.constData()));
    if (!source) vips_error_clear();
    return source;
}

// The loader libvips picks, lower-cased ("" for the routes that do not ask it).
std::optional<Route> routeFor(const QByteArray& file, const QByteArray& head, const QString& suffix,
                              QByteArray* loaderName) {
    if (startsWith(head, "icns", 4)) return Route::qt;
    if (startsWith(head, "\x76\x2f\x31\x01", 4)) return Route::openexr;
    const SourcePtr source = sourceFor(file);
    // Only the loaders taken here are asked: asking all of them lets OpenSlide open the
    // file again by the name the descriptor's link resolves to, by then perhaps another
    // file or a pipe.
    const char* loader = nullptr;
    if (source) {
        for (const char* candidate : {"jpegload_source", "pngload_source", "webpload_source",
                                      "gifload_source", "tiffload_source", "heifload_source"}) {
            if (vips_foreign_is_a_source(candidate, source.get())) {
                loader = candidate;
                break;
            }
            vips_source_rewind(source.get());
        }
    }
    if (!loader) {
        vips_error_clear();
        // ImageMagick has no sniffing of its own here; see magickMayRead.
        if (magickMayRead(head, suffix)) return Route::magick;
        return std::nullopt;
    }
    const QByteArray name = QByteArray(loader).toLower();
    *loaderName = name;
    if (name.contains("heif")) return Route::heif;
    if (name.contains("tiff")) return Route::tiff;
    for (const char* native : {"jpeg", "png", "webp", "gif"}) {
        if (name.contains(native)) return Route::shrinkOnLoad;
    }
    return std::nullopt;
}

// Loads the first image, header only until pixels are asked for.
VipsPtr openVips(Route route, const QByteArray& file) {
    VipsImage* out = nullptr;
    int rc = -1;
    switch (route) {
        case Route::heif:
            rc = vips_heifload(file.constData(), &out, "access", VIPS_ACCESS_SEQUENTIAL,
                               "thumbnail", FALSE, nullptr);
            break;
        case Route::magick:
            rc = vips_magickload(file.constData(), &out, "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
            break;
        case Route::openexr:
            rc = vips_openexrload(file.constData(), &out, nullptr);
            break;
        case Route::shrinkOnLoad:
        case Route::tiff:
            if (const SourcePtr source = sourceFor(file)) {
                out = vips_image_new_from_source(source.get(), "", "access", VIPS_ACCESS_SEQUENTIAL,
                                                 nullptr);
                rc = out ? 0 : -1;
            }
            break;
        case Route::qt:
            break;
    }
    if (rc != 0) {
        if (out) g_object_unref(out);
        vips_error_clear();
        return nullptr;
    }
    return VipsPtr(out);
}

// Applies an EXIF orientation (1 to 8) to the stored pixels.
VipsPtr upright(VipsPtr image, int orientation) {
    if (orientation < 2 || orientation > 8) return image;
    // Turning reads out of order, which a sequentially loaded file cannot do: the reduced
    // bitmap (at most 1568 pixels square) is rendered to memory first.
    VipsImage* rendered = vips_image_copy_memory(image.get());
    if (!rendered) return clearedNull();
    image.reset(rendered);
    const auto step = [](VipsPtr in, auto&& op) -> VipsPtr {
        if (!in) return nullptr;
        VipsImage* out = nullptr;
        if (op(in.get(), &out) != 0) {
            vips_error_clear();
            return nullptr;
        }
        return VipsPtr(out);
    };
    const auto rot = [&](VipsPtr in, VipsAngle angle) {
        return step(std::move(in), [angle](VipsImage* i, VipsImage** o) {
            return vips_rot(i, o, angle, nullptr);
        });
    };
    const auto flip = [&](VipsPtr in, VipsDirection direction) {
        return step(std::move(in), [direction](VipsImage* i, VipsImage** o) {
            return vips_flip(i, o, direction, nullptr);
        });
    };
    switch (orientation) {
        case 2:
            return flip(std::move(image), VIPS_DIRECTION_HORIZONTAL);
        case 3:
            return rot(std::move(image), VIPS_ANGLE_D180);
        case 4:
            return flip(std::move(image), VIPS_DIRECTION_VERTICAL);
        case 5:
            return flip(rot(std::move(image), VIPS_ANGLE_D90), VIPS_DIRECTION_HORIZONTAL);
        case 6:
            return rot(std::move(image), VIPS_ANGLE_D90);
        case 7:
            return flip(rot(std::move(image), VIPS_ANGLE_D90), VIPS_DIRECTION_VERTICAL);
        case 8:
            return rot(std::move(image), VIPS_ANGLE_D270);
        default:
            return image;
    }
}

// Whatever the source's colour space, depth and alpha: 8-bit sRGB (or grey) on white.
VipsPtr displayable(VipsPtr image) {
    VipsImage* out = nullptr;
    if (vips_image_get_typeof(image.get(), VIPS_META_ICC_NAME) &&
        image->Type != VIPS_INTERPRETATION_CMYK) {
        // A broken profile is ignored rather than failing the picture.
        if (vips_icc_transform(image.get(), &out, "srgb", "embedded", TRUE, nullptr) == 0) {
            image.reset(out);
        } else {
            vips_error_clear();
        }
    }
    const VipsInterpretation type = image->Type;
    if (type != VIPS_INTERPRETATION_sRGB && type != VIPS_INTERPRETATION_B_W) {
        if (vips_colourspace(image.get(), &out, VIPS_INTERPRETATION_sRGB, nullptr) == 0) {
            image.reset(out);
        } else {
            vips_error_clear();
        }
    }
    if (image->BandFmt != VIPS_FORMAT_UCHAR) {
        if (vips_cast_uchar(image.get(), &out, nullptr) != 0) return clearedNull();
        image.reset(out);
    }
    if (vips_image_hasalpha(image.get())) {
        // Transparent parts of icons and screenshots would turn black in a JPEG.
        double white[3] = {255, 255, 255};
        VipsArrayDouble* background = vips_array_double_new(white, image->Bands >= 4 ? 3 : 1);
        const int rc = vips_flatten(image.get(), &out, "background", background, nullptr);
        vips_area_unref(VIPS_AREA(background));
        if (rc != 0) return clearedNull();
        image.reset(out);
    }
    if (image->Bands == 2 || image->Bands > 3) {
        const int keep = image->Bands == 2 ? 1 : 3;
        if (vips_extract_band(image.get(), &out, 0, "n", keep, nullptr) != 0) return clearedNull();
        image.reset(out);
    }
    return image;
}

std::optional<QByteArray> encodeJpeg(VipsPtr image, int quality) {
    image = displayable(std::move(image));
    if (!image) return std::nullopt;
    void* buffer = nullptr;
    size_t length = 0;
    // strip: no orientation tag may survive on pixels that are already upright.
    if (vips_jpegsave_buffer(image.get(), &buffer, &length, "Q", quality, "strip", TRUE, nullptr) !=
        0) {
        return failed<QByteArray>();
    }
    QByteArray bytes(static_cast<const char*>(buffer), static_cast<qsizetype>(length));
    g_free(buffer);
    return bytes;
}

VipsPtr fromQImage(const QImage& source) {
    // Flattened onto white here, as the vips path does, so the JPEG has no alpha to lose.
    QImage rgb(source.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
        QPainter painter(&rgb);
        painter.drawImage(0, 0, source);
    }
    const qsizetype row = qsizetype(rgb.width()) * 3;
    QByteArray packed(row * rgb.height(), Qt::Uninitialized);
    for (int y = 0; y < rgb.height(); ++y) {
        std::memcpy(packed.data() + y * row, rgb.constScanLine(y), size_t(row));
    }
    VipsImage* image = vips_image_new_from_memory_copy(
        packed.constData(), size_t(packed.size()), rgb.width(), rgb.height(), 3, VIPS_FORMAT_UCHAR);
    if (!image) return clearedNull();
    image->Type = VIPS_INTERPRETATION_sRGB;
    return VipsPtr(image);
}

std::optional<QString> asciiTag(const Exiv2::ExifData& data, const char* key) {
    const auto it = data.findKey(Exiv2::ExifKey(key));
    if (it == data.end() || it->typeId() != Exiv2::asciiString) return std::nullopt;
    std::string value = it->toString();
    if (const auto nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

PhotoProperties photoPropertiesFrom(const Exiv2::ExifData& data) {
    PhotoProperties facts;
    facts.dateTimeOriginal = asciiTag(data, "Exif.Photo.DateTimeOriginal");
    facts.make = asciiTag(data, "Exif.Image.Make").value_or(QString());
    facts.model = asciiTag(data, "Exif.Image.Model").value_or(QString());
    return facts;
}

}  // namespace

bool withinDecodeBounds(qint64 width, qint64 height, FrameDecode decode) {
    if (width < 1 || height < 1 || width > kMaxDecodeSide || height > kMaxDecodeSide) return false;
    return width * height <=
           (decode == FrameDecode::whole ? kMaxWholeFramePixels : kMaxStreamedFramePixels);
}

PhotoProperties photoPropertiesFromExif(const QByteArray& exif) {
    // JPEG and WebP blocks start with the APP1 name; HEIF ones may carry an offset first.
    qsizetype start = -1;
    for (qsizetype i = 0; i + 4 <= exif.size() && i <= 16; ++i) {
        const char* p = exif.constData() + i;
        if (std::memcmp(p, "II*\0", 4) == 0 || std::memcmp(p, "MM\0*", 4) == 0) {
            start = i;
            break;
        }
    }
    if (start < 0 || !imageLibrariesReady()) return {};
    try {
        Exiv2::ExifData data;
        Exiv2::ExifParser::decode(data,
                                  reinterpret_cast<const Exiv2::byte*>(exif.constData()) + start,
                                  uint32_t(exif.size() - start));
        return photoPropertiesFrom(data);
    } catch (...) {
        return {};
    }
}

struct ImageSource::State {
    // Every library opens the picture by this file's own name, never by the path again.
    std::unique_ptr<RegularFile> opened;
    QString path;     // the file's own name, for Qt's reader
    QByteArray file;  // the same, for libvips and exiv2
    Route route = Route::shrinkOnLoad;
    bool tiff = false;
    QByteArray exif;
    int orientation = 1;
    qint64 pixels = 0;
    qint64 decodeBytes = 0;  // what decoding holds at its peak
};

ImageSource::ImageSource(std::unique_ptr<State> state) : state_(std::move(state)) {}
ImageSource::ImageSource(ImageSource&&) noexcept = default;
ImageSource& ImageSource::operator=(ImageSource&&) noexcept = default;
ImageSource::~ImageSource() = default;

std::optional<ImageSource> ImageSource::open(const QString& path) {
    if (!imageLibrariesReady()) return std::nullopt;
    auto state = std::make_unique<State>();
    state->opened = std::make_unique<RegularFile>(path);
    if (!state->opened->isOpen()) return std::nullopt;
    QByteArray head(32, Qt::Uninitialized);
    const ssize_t got = ::pread(state->opened->descriptor(), head.data(), size_t(head.size()), 0);
    head.truncate(got > 0 ? qsizetype(got) : 0);

    state->file = state->opened->descriptorPath();
    state->path = QString::fromLatin1(state->file);
    QByteArray loader;
    const std::optional<Route> route =
        routeFor(state->file, head, QFileInfo(path).suffix().toLower(), &loader);
    if (!route) return std::nullopt;
    state->route = *route;
    // ImageMagick tells a TGA, which has no signature, by the file name's extension; the
    // descriptor's name has none, so the format is named for it.
    if (*route == Route::magick && !startsWith(head, "BM", 2) && !startsWith(head, "\0\0", 2))
        state->file.prepend("TGA:");
    if (*route == Route::qt) {
        QImageReader reader(state->path);
        reader.setDecideFormatFromContent(true);
        if (!reader.canRead()) return std::nullopt;
        // The ICNS reader tells no size before it reads; Qt's own allocation limit (256 MB,
        // below the bound) holds there.
        const QSize size = reader.size();
        if (size.isValid() && !withinDecodeBounds(size.width(), size.height(), FrameDecode::whole))
            return std::nullopt;
        state->pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
        state->decodeBytes = decodeBytes(kQtCost, state->pixels);
        return ImageSource(std::move(state));
    }
    state->tiff = *route == Route::tiff;

    const VipsPtr header = openVips(*route, state->file);
    if (!header) return std::nullopt;
    // A single page goes to vips_thumbnail, which needs less memory; the only smaller copies
    // it may take there are pyramid levels of that same page.
    if (state->tiff && vips_image_get_n_pages(header.get()) < 2) state->route = Route::shrinkOnLoad;
    // libheif has already applied the HEIF transforms; an EXIF tag there must not count twice.
    state->orientation = *route == Route::heif ? 1 : vips_image_get_orientation(header.get());
    state->pixels = qint64(header->Xsize) * header->Ysize;
    // What the header says is what the decoder allocates: a GIF's screen, an animated
    // WebP's canvas, a whole HEIF or EXR frame, ImageMagick's image are held whole; the
    // others are read a few lines at a time.
    const bool animatedWebp = loader.contains("webp") && vips_image_get_n_pages(header.get()) > 1;
    const bool wholeFrame = *route == Route::heif || *route == Route::magick ||
                            *route == Route::openexr || loader.contains("gif") || animatedWebp;
    if (!withinDecodeBounds(header->Xsize, header->Ysize,
                            wholeFrame ? FrameDecode::whole : FrameDecode::streamed))
        return std::nullopt;
    DecodeCost cost = kStreamedCost;
    if (*route == Route::heif) {
        const char* compression = nullptr;
        const bool av1 =
            vips_image_get_typeof(header.get(), "heif-compression") &&
            vips_image_get_string(header.get(), "heif-compression", &compression) == 0 &&
            compression && std::strcmp(compression, "av1") == 0;
        cost = av1 ? kAv1Cost : kHevcCost;
    } else if (*route == Route::magick) {
        cost = kMagickCost;
    } else if (*route == Route::openexr) {
        cost = kOpenExrCost;
    } else if (loader.contains("gif") || animatedWebp) {
        cost = kGifCost;
    }
    vips_error_clear();
    state->decodeBytes = decodeBytes(cost, state->pixels);
    if (vips_image_get_typeof(header.get(), VIPS_META_EXIF_NAME)) {
        const void* data = nullptr;
        size_t length = 0;
        if (vips_image_get_blob(header.get(), VIPS_META_EXIF_NAME, &data, &length) == 0) {
            state->exif = QByteArray(static_cast<const char*>(data), qsizetype(length));
        } else {
            vips_error_clear();
        }
    }
    return ImageSource(std::move(state));
}

PhotoProperties ImageSource::properties() const {
    if (!state_->exif.isEmpty()) return photoPropertiesFromExif(state_->exif);
    if (!state_->tiff) return {};
    // A TIFF's make and model are tags of the file itself, not of an embedded block.
    try {
        auto image = Exiv2::ImageFactory::open(std::string(state_->file.constData()), false);
        if (!image.get()) return {};
        image->readMetadata();
        return photoPropertiesFrom(image->exifData());
    } catch (...) {
        return {};
    }
}

std::optional<QByteArray> ImageSource::thumbnailJpeg(int maxPixelSize, int quality) const {
    const State& s = *state_;
    VipsImage* out = nullptr;
    if (s.route == Route::qt) {
        const auto lease = DecodeBudget::shared().acquire(s.decodeBytes);
        QImageReader reader(s.path);
        reader.setDecideFormatFromContent(true);
        const QImage first = reader.read();
        if (first.isNull()) return std::nullopt;
        const VipsPtr image = fromQImage(first);
        if (!image) return std::nullopt;
        if (vips_thumbnail_image(image.get(), &out, maxPixelSize, "height", maxPixelSize, "size",
                                 VIPS_SIZE_DOWN, nullptr) != 0) {
            return failed<QByteArray>();
        }
        return encodeJpeg(VipsPtr(out), quality);
    }

    // Held until the JPEG is written: libvips decodes lazily, while encoding.
    const auto lease = DecodeBudget::shared().acquire(s.decodeBytes);

    // Rotation is ours, after scaling, so that every orientation (mirrored ones too) and
    // every loader is handled the same way.
    int rc = -1;
    if (s.route == Route::shrinkOnLoad) {
        const SourcePtr source = sourceFor(s.file);
        if (!source) return std::nullopt;
        rc = vips_thumbnail_source(source.get(), &out, maxPixelSize, "height", maxPixelSize, "size",
                                   VIPS_SIZE_DOWN, "no_rotate", TRUE, nullptr);
    } else {
        const VipsPtr image = openVips(s.route, s.file);
        if (!image) return std::nullopt;
        rc = vips_thumbnail_image(image.get(), &out, maxPixelSize, "height", maxPixelSize, "size",
                                  VIPS_SIZE_DOWN, "no_rotate", TRUE, nullptr);
    }
    if (rc != 0) {
        if (out) g_object_unref(out);
        return failed<QByteArray>();
    }
    VipsPtr thumbnail = upright(VipsPtr(out), s.orientation);
    if (!thumbnail) return std::nullopt;
    std::optional<QByteArray> jpeg = encodeJpeg(std::move(thumbnail), quality);
    // The decoder's frame came from the heap of this worker thread, which would otherwise keep
    // the hundreds of megabytes after the picture is done. (Trimming after every picture
    // makes a streamed JPEG a fifth slower.)
    if (s.route == Route::heif) malloc_trim(0);
    return jpeg;
}

}  // namespace orvik
