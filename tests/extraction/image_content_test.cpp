/*
 * Writes pictures of known content to a temporary directory, reads them back through extractImage
 * and checks the JPEG and the photo metadata that come out. Most picture tests share one path: a
 * fixture with four coloured quadrants is written, imageOf takes the image out of the result, and
 * expectUprightQuadrants samples the decoded JPEG, so a wrong turn, mirroring, crop or colour
 * shift shows up as a wrong quadrant. Other tests cover input that must give no image, reading on
 * several threads, and the helpers that build dates, camera names and metadata lines from plain
 * strings. The fixture file has to be complete on disk before extractImage is called.
 */
#include "extraction/image_content.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <cstdlib>
#include <exiv2/exiv2.hpp>
#include <thread>
#include <vector>

#include "fixtures/image_fixtures.h"
#include "test_support.h"

namespace orvik {
namespace {

using ContentExtractor::cameraName;
using ContentExtractor::exifDate;
using ContentExtractor::extractImage;
using ContentExtractor::fileCreationDate;
using ContentExtractor::photoMetadataBlock;
using ContentExtractor::photoMetadataHeader;
using test::quadrantColour;
using test::quadrantImage;

// Text and failed results both become nullopt, so a test needs one ASSERT_TRUE to rule them out.
// The image is returned by value, which lets callers pass a temporary Extraction, as in
// imageOf(extractImage(path)), and keep the result after that temporary is gone.
std::optional<FileContent::Image> imageOf(const Extraction& extraction) {
    if (!extraction.isContent() || !extraction.fileContent().isImage()) return std::nullopt;
    return extraction.fileContent().asImage();
}

// The C locale keeps the digits and the layout the same whatever language the machine is set to.
QString today() { return QLocale::c().toString(QDate::currentDate(), "yyyy-MM-dd"); }

// The decoded JPEG shows the four quadrants where they belong, each within a tolerance
// that lossy formats (HEIC, AVIF, the JPEG itself) stay inside.
void expectUprightQuadrants(const QImage& image, const std::string& what) {
    // A failed ASSERT leaves this helper but not the test that called it; the caller runs on to
    // its next statement. The macro also requires the function to return void.
    ASSERT_FALSE(image.isNull()) << what;
    const int w = image.width();
    const int h = image.height();
    // The order has to match the index that quadrantColour takes: top left, top right, bottom
    // left, bottom right. For 96 × 64 the points are (24, 16), (72, 16), (24, 48) and (72, 48),
    // far from the borders between quadrants, where lossy compression blends the colours.
    const QPoint centres[] = {
        {w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
    for (int q = 0; q < 4; ++q) {
        const QColor got = image.pixelColor(centres[q]);
        const QColor want = quadrantColour(q);
        EXPECT_NEAR(got.red(), want.red(), 40) << what << " quadrant " << q;
        EXPECT_NEAR(got.green(), want.green(), 40) << what << " quadrant " << q;
        EXPECT_NEAR(got.blue(), want.blue(), 40) << what << " quadrant " << q;
    }
}

// GoogleTest builds a new fixture object for every test, and so a new directory; each parametrised
// format counts as a test of its own.
class ImageContentTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

// The extension does double duty: it ends the file name and tells writeImageFixture which format
// to write.
struct FormatCase {
    const char* extension;
    int width;
    int height;
};

class ImageFormatTest : public ImageContentTest,
                        public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ImageFormatTest, EveryFormatComesOutUprightInItsColours) {
    const FormatCase c = GetParam();
    const QString path = dir.filePath(QStringLiteral("picture.") + c.extension);
    // Checked separately so that a format the test machine cannot write is reported as a fixture
    // problem and not as a reading error.
    ASSERT_TRUE(test::writeImageFixture(path, c.extension, quadrantImage(c.width, c.height)))
        << c.extension;

    const Extraction result = extractImage(path);
    const std::optional<FileContent::Image> image = imageOf(result);
    ASSERT_TRUE(image) << c.extension;
    EXPECT_EQ(image->mimeType, "image/jpeg");
    // Upright pixels must not carry a tag that would turn them again.
    EXPECT_FALSE(image->data.contains("Exif")) << c.extension;
    const QImage decoded = QImage::fromData(image->data, "JPEG");
    // Both sides are far below the 1568 limit, so the picture must keep its size: small pictures
    // are neither reduced nor enlarged.
    EXPECT_EQ(decoded.size(), QSize(c.width, c.height)) << c.extension;
    expectUprightQuadrants(decoded, c.extension);
}

// The two icon formats use square 64 × 64 pictures. The last argument names each test after its
// extension; GoogleTest needs these names to be unique and free of punctuation, so a second case
// for the same extension would need a different naming rule.
INSTANTIATE_TEST_SUITE_P(AllImageExtensions, ImageFormatTest,
                         ::testing::Values(FormatCase{"jpg", 96, 64}, FormatCase{"jpeg", 96, 64},
                                           FormatCase{"jpe", 96, 64}, FormatCase{"png", 96, 64},
                                           FormatCase{"webp", 96, 64}, FormatCase{"gif", 96, 64},
                                           FormatCase{"heic", 96, 64}, FormatCase{"heif", 96, 64},
                                           FormatCase{"heics", 96, 64}, FormatCase{"tiff", 96, 64},
                                           FormatCase{"tif", 96, 64}, FormatCase{"bmp", 96, 64},
                                           FormatCase{"avif", 96, 64}, FormatCase{"tga", 96, 64},
                                           FormatCase{"exr", 96, 64}, FormatCase{"ico", 64, 64},
                                           FormatCase{"icns", 64, 64}),
                         [](const auto& info) { return std::string(info.param.extension); });

// Bottom-up rows: TGA by default and the bitmap entries Qt writes into an ICO.
TEST_F(ImageContentTest, RowsStoredBottomUpComeOutUpright) {
    const QImage picture = quadrantImage(96, 64);
    const QString files[] = {dir.write("bottom.tga", test::tgaBytes(picture, true)),
                             dir.write("top.tga", test::tgaBytes(picture, false)),
                             dir.filePath("bitmap.ico")};
    // The path is already in the array but the file is not there yet, so this save has to come
    // before the loop.
    ASSERT_TRUE(quadrantImage(64, 64).save(files[2], "ICO"));
    for (const QString& path : files) {
        const std::optional<FileContent::Image> image = imageOf(extractImage(path));
        ASSERT_TRUE(image) << path.toStdString();
        expectUprightQuadrants(QImage::fromData(image->data, "JPEG"), path.toStdString());
    }
}

TEST_F(ImageContentTest, EveryExifOrientationIsTurnedUpright) {
    const QImage upright = quadrantImage(96, 64);
    // Orientations 5 to 8 swap the sides: their pixels are stored as 64 × 96, and a missed turn
    // fails the size check. Orientations 2 to 4 keep 96 × 64, so there only the quadrant colours
    // can reveal a mistake.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QString path = dir.filePath(QString("o%1.jpg").arg(orientation));
        test::ExifTags tags;
        tags.orientation = orientation;
        ASSERT_TRUE(
            test::writeJpegWithExif(path, test::storedForOrientation(upright, orientation), tags));
        const std::optional<FileContent::Image> image = imageOf(extractImage(path));
        ASSERT_TRUE(image) << orientation;
        const QImage decoded = QImage::fromData(image->data, "JPEG");
        EXPECT_EQ(decoded.size(), QSize(96, 64)) << "orientation " << orientation;
        expectUprightQuadrants(decoded, "orientation " + std::to_string(orientation));
    }
}

TEST_F(ImageContentTest, LargePhotosAreReducedTo1568OnTheLongerSide) {
    const QImage landscape = quadrantImage(4032, 3024);
    const QString plain = dir.filePath("landscape.jpg");
    // Empty tags leave the orientation unset, so this half of the test is about size and quality
    // alone.
    ASSERT_TRUE(test::writeJpegWithExif(plain, landscape, {}));
    const std::optional<FileContent::Image> image = imageOf(extractImage(plain));
    ASSERT_TRUE(image);
    const QImage decoded = QImage::fromData(image->data, "JPEG");
    // 1568 / 4032 is 7 / 18, and 3024 × 7 / 18 = 1176, so the 4:3 shape survives without rounding.
    EXPECT_EQ(decoded.size(), QSize(1568, 1176));
    expectUprightQuadrants(decoded, "landscape");
    // Quality 80: libjpeg's luminance table starts 16, 11, 12, scaled by 0.4 to 6, 4, 5.
    const qsizetype table = image->data.indexOf("\xFF\xDB");
    // indexOf gives -1 when the marker is absent; without this stop the next check would compare
    // bytes from an unrelated place.
    ASSERT_GE(table, 0);
    EXPECT_EQ(image->data.mid(table + 5, 3), QByteArray("\x06\x04\x05", 3));

    // Held in portrait: the camera stores landscape pixels and the flag to turn them.
    const QString portrait = dir.filePath("portrait.jpg");
    test::ExifTags tags;
    tags.orientation = 6;
    // The upright picture is 3024 × 4032, so the file holds 4032 × 3024 pixels. The limit has to
    // apply to the longer side of the turned picture, its height, giving 1176 × 1568.
    ASSERT_TRUE(test::writeJpegWithExif(
        portrait, test::storedForOrientation(quadrantImage(3024, 4032), 6), tags));
    const std::optional<FileContent::Image> turned = imageOf(extractImage(portrait));
    ASSERT_TRUE(turned);
    const QImage upright = QImage::fromData(turned->data, "JPEG");
    EXPECT_EQ(upright.size(), QSize(1176, 1568));
    expectUprightQuadrants(upright, "portrait");
}

TEST_F(ImageContentTest, HeifIsReducedFromTheFullImageNotItsEmbeddedPreview) {
    // The preview is larger than the target size, so a reader that prefers it would use it.
    const QString path = dir.filePath("preview.heic");
    ASSERT_TRUE(test::writeHeifWithPreview(path, quadrantImage(2048, 1536), 1800));
    const std::optional<FileContent::Image> image = imageOf(extractImage(path));
    ASSERT_TRUE(image);
    const QImage decoded = QImage::fromData(image->data, "JPEG");
    // The full image gives 1536 × 1568 / 2048 = 1176 for the shorter side.
    EXPECT_EQ(decoded.size(), QSize(1568, 1176));
    expectUprightQuadrants(decoded, "heic with preview");
}

TEST_F(ImageContentTest, TiffIsReducedFromItsFirstPageNotASmallerLaterOne) {
    // A second page of half the size makes the file look like a pyramid to libvips.
    QImage black(1000, 750, QImage::Format_RGB32);
    // Taking the wrong page fails twice over: the colours would be black, and 1000 × 750 is
    // already under the limit, so the size would not be the 1568 × 1176 that 2000 × 1500 reduces
    // to.
    black.fill(Qt::black);
    const QString path =
        dir.write("pages.tif", test::tiffPagesBytes({quadrantImage(2000, 1500), black}));
    const std::optional<FileContent::Image> image = imageOf(extractImage(path));
    ASSERT_TRUE(image);
    const QImage decoded = QImage::fromData(image->data, "JPEG");
    EXPECT_EQ(decoded.size(), QSize(1568, 1176));
    expectUprightQuadrants(decoded, "first page");
}

TEST_F(ImageContentTest, ColourProfilesAndDeepPixelsComeOutInSrgb) {
    const QImage picture = quadrantImage(96, 64);
    // Read without their profiles, P3 red and green would be off by 50 and more.
    ASSERT_TRUE(test::writeInColourSpace(dir.filePath("wide.png"), picture, "p3"));
    // RGBX64 holds 16 bits per channel, so this PNG makes the reader narrow its pixels to the 8
    // bits a JPEG stores.
    ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGBX64).save(dir.filePath("deep.png")));
    for (const char* name : {"wide.png", "deep.png"}) {
        const std::optional<FileContent::Image> image = imageOf(extractImage(dir.filePath(name)));
        ASSERT_TRUE(image) << name;
        expectUprightQuadrants(QImage::fromData(image->data, "JPEG"), name);
    }
}

TEST_F(ImageContentTest, ReadersRunningAtOnceGiveWhatEachGivesAlone) {
    QStringList paths;
    for (const char* ext : {"jpg", "heic", "png", "tga", "icns", "avif", "exr", "gif"}) {
        const QString path = dir.filePath(QString("together.") + ext);
        ASSERT_TRUE(test::writeImageFixture(path, ext, quadrantImage(640, 480)));
        paths << path;
    }
    std::vector<Extraction> alone;
    // The sequential results are the reference for the threaded rounds, and they stay in the order
    // of paths so that one index serves both lists.
    for (const QString& path : paths) alone.push_back(extractImage(path));
    for (int round = 0; round < 3; ++round) {
        // The slots are optional so that they can exist before there is a result; one that was
        // never filled compares unequal to any Extraction. The vector gets its full size up front
        // because the threads write into its elements, and growing it would move them.
        std::vector<std::optional<Extraction>> together(size_t(paths.size()));
        std::vector<std::thread> workers;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // The index is captured by value because the loop changes it while the threads run.
            // Each thread writes to its own slot, so the results need no lock.
            workers.emplace_back([&, i] { together[size_t(i)] = extractImage(paths[i]); });
        }
        // All threads must be joined before the slots are read, and a std::thread destroyed while
        // still joinable ends the program.
        for (std::thread& worker : workers) worker.join();
        for (size_t i = 0; i < alone.size(); ++i) {
            // Without this check a format that fails both alone and together would count as
            // agreement.
            ASSERT_TRUE(alone[i].isContent()) << paths[qsizetype(i)].toStdString();
            EXPECT_EQ(together[i], alone[i]) << paths[qsizetype(i)].toStdString();
        }
    }
}

TEST_F(ImageContentTest, BracketsInTheNameAreNotReadAsLoaderOptions) {
    // libvips would take "decoy.jpg[0]" as decoy.jpg with options; the black decoy must not
    // be what is read.
    QImage black(96, 64, QImage::Format_RGB32);
    black.fill(Qt::black);
    ASSERT_TRUE(black.save(dir.filePath("decoy.jpg"), "JPEG"));
    for (const char* name : {"decoy.jpg[0]", "IMG [1] (copy).jpg", "shot.png[Q=1]"}) {
        const QString path = dir.filePath(name);
        // The format is given explicitly because Qt otherwise picks it from the suffix, and
        // "jpg[0]" or "png[Q=1]" is not a suffix it knows.
        ASSERT_TRUE(
            quadrantImage(96, 64).save(path, QString(name).contains("png") ? "PNG" : "JPEG"));
        const std::optional<FileContent::Image> image = imageOf(extractImage(path));
        ASSERT_TRUE(image) << name;
        expectUprightQuadrants(QImage::fromData(image->data, "JPEG"), name);
    }
}

TEST_F(ImageContentTest, TransparentPartsBecomeWhite) {
    QImage picture(80, 40, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha. A reader that merely dropped the alpha channel
    // would turn the right half black and fail the second brightness check.
    picture.fill(Qt::transparent);
    // The temporary painter is destroyed at the end of this statement, so painting has finished
    // before the picture is saved.
    QPainter(&picture).fillRect(0, 0, 40, 40, Qt::black);
    const QString path = dir.filePath("icon.png");
    ASSERT_TRUE(picture.save(path));
    const std::optional<FileContent::Image> image = imageOf(extractImage(path));
    ASSERT_TRUE(image);
    const QImage decoded = QImage::fromData(image->data, "JPEG");
    // The samples sit in the middle of each 40-pixel half, and the limits of 30 and 225 leave room
    // for JPEG losses around pure black and white.
    EXPECT_LT(qGray(decoded.pixel(20, 20)), 30);
    EXPECT_GT(qGray(decoded.pixel(60, 20)), 225);
}

TEST_F(ImageContentTest, HeadersClaimingMoreThanTheBoundsAreNotDecoded) {
    if (!test::addressSpaceCapsWork()) GTEST_SKIP() << "no address-space cap in this build";
    // In this style GoogleTest starts the test program again for each death test instead of only
    // forking, so the child does not inherit a process whose library threads vanished in the fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // read says whether an image is expected; names only label the case and give the file its
    // extension.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool read;
    };
    // The GIF sizes count four bytes per pixel: 20000 × 20000 × 4 is 1.6 GB and 8000 × 8000 × 4 is
    // 256 MB. The 1 GiB cap set below lies between them, so decoding an oversized canvas cannot
    // succeed quietly, while the last GIF has room.
    const Case cases[] = {
        // 43 bytes that would need a 17 GB canvas, or 1.6 GB; 8000 × 8000 needs 256 MB.
        {"screen.gif", test::gifClaiming(65535, 65535), false},
        {"large.gif", test::gifClaiming(20000, 20000), false},
        {"fits.gif", test::gifClaiming(8000, 8000), true},
        // Read a few lines at a time, but 4.3 gigapixels, or a line a million pixels long.
        {"square.png", test::pngClaiming(65535, 65535), false},
        {"wide.png", test::pngClaiming(1000000, 1000), false},
        {"fits.png", test::pngClaiming(3000, 2000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QString::fromLatin1(c.name), c.bytes);
        // The cap is set in the child process, so the rest of the run keeps its memory. Exit code
        // 2 means the cap could not be set, 1 that the outcome was not the expected one, and 0
        // that it was. Only 0 passes, so a crash or a kill by signal also fails the case. The
        // empty pattern accepts any error output.
        EXPECT_EXIT(
            {
                if (!test::capAddressSpace(qint64(1) << 30)) std::exit(2);
                const Extraction e = extractImage(path);
                std::exit(imageOf(e).has_value() == c.read ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(ImageContentTest, PhotosOfTheLargestSensorsAreStillRead) {
    // 23296 × 17472, the 407-megapixel frame of pixel-shift cameras.
    const QString path = dir.filePath(QStringLiteral("pixel-shift.jpg"));
    // Counterpart of the bounds test: 23296 × 17472 is 407,027,712 pixels, and a pixel limit set
    // too low would refuse it. The picture is plain black, so its size is the thing checked here.
    ASSERT_TRUE(test::writeBlackJpeg(path, 23296, 17472));
    const std::optional<FileContent::Image> image = imageOf(extractImage(path));
    ASSERT_TRUE(image);
    const QImage jpeg = QImage::fromData(image->data);
    EXPECT_EQ(jpeg.size(), QSize(1568, 1176));
}

TEST_F(ImageContentTest, BytesThatAreNotAPictureGiveNoTextFound) {
    const QByteArray svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
        "<rect width=\"10\" height=\"10\"/></svg>";
    // The HEIC bytes need an explicit length because they begin with zeros. Their first box claims
    // 0x18 = 24 bytes but the data ends after 12. The literal is split because the "f" of "ftyp"
    // would otherwise be read as another hex digit of \x18.
    const std::pair<const char*, QByteArray> cases[] = {
        {"notes.jpg", "These are plain words, not a picture at all."},
        {"empty.png", ""},
        {"drawing.png", svg},  // a format libvips reads but that is not one of ours
        {"truncated.heic", QByteArray("\0\0\0\x18"
                                      "ftypheic",
                                      12)},
        {"random.tga", QByteArray(64, '\x7f')},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_EQ(extractImage(dir.write(name, bytes)), Extraction::noTextFound()) << name;
    }
    // A path with no file gives the same result as unreadable bytes, not a separate error.
    EXPECT_EQ(extractImage(dir.filePath("missing.jpg")), Extraction::noTextFound());
}

TEST_F(ImageContentTest, MetadataBlockFromExif) {
    // A null pointer leaves the tag unset, while "" sets it to an empty string; both must end
    // without a camera line.
    struct Case {
        const char* date;
        const char* make;
        const char* model;
        QString lines;  // after the header
    };
    const QString fileDate = QStringLiteral("- File date (approximate): ") + today();
    // In the fifth case the spaces and line ends around both values are removed, and since "ZETA
    // Q5" already starts with "Zeta" when case is ignored, the make is not repeated. A date
    // without colons is not accepted as EXIF, so the third case falls back to the file date.
    const Case cases[] = {
        {"2023:05:17 14:22:01", "Zeta", "Q5", "- Date taken: 2023-05-17\n- Camera: Zeta Q5"},
        {"0000:00:00 00:00:00", nullptr, nullptr, "- Date taken: 0000-00-00"},
        {"2023-05-17 14:22:01", nullptr, nullptr, fileDate},
        // A time alone, or a year of two digits, is no date taken.
        {"23:05:17", nullptr, nullptr, fileDate},
        {nullptr, "  Zeta \n", "ZETA Q5\n", fileDate + "\n- Camera: ZETA Q5"},
        {nullptr, "", "", fileDate},
    };
    int n = 0;
    for (const Case& c : cases) {
        test::ExifTags tags;
        if (c.date) tags.dateTimeOriginal = c.date;
        if (c.make) tags.make = c.make;
        if (c.model) tags.model = c.model;
        const QString path = dir.filePath(QString("photo%1.jpg").arg(n++));
        ASSERT_TRUE(test::writeJpegWithExif(path, quadrantImage(64, 48), tags));
        // The expected fallback lines rely on the file system recording a creation time. Where it
        // does not, the test stops here with a clear cause instead of a mismatch in the metadata
        // text.
        ASSERT_EQ(fileCreationDate(path), today());
        const std::optional<FileContent::Image> image = imageOf(extractImage(path));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->metadata, QString(photoMetadataHeader() + "\n" + c.lines))
            << c.lines.toStdString();
    }
}

TEST_F(ImageContentTest, CameraAndDateFromHeifTiffAndWebp) {
    test::ExifTags tags;
    tags.dateTimeOriginal = "2021:12:24 09:00:00";
    tags.make = "Zeta";
    tags.model = "Q13";
    // No file date appears here: a date taken from EXIF replaces the approximate one.
    const QString want = photoMetadataHeader() + "\n- Date taken: 2021-12-24\n- Camera: Zeta Q13";
    for (const char* ext : {"heic", "avif"}) {
        const QString path = dir.filePath(QString("camera.") + ext);
        ASSERT_TRUE(test::writeHeifWithExif(path, quadrantImage(64, 48), tags)) << ext;
        const std::optional<FileContent::Image> image = imageOf(extractImage(path));
        ASSERT_TRUE(image) << ext;
        EXPECT_EQ(image->metadata, want) << ext;
    }
    // A TIFF's make and model are tags of the file itself; WebP has an EXIF chunk.
    for (const char* ext : {"tif", "webp"}) {
        const QString path = dir.filePath(QString("camera.") + ext);
        ASSERT_TRUE(test::writeImageFixture(path, ext, quadrantImage(64, 48)));
        // The tags are added to a file that already exists, so the picture has to be written
        // first; the HEIF writer above takes them while writing.
        ASSERT_TRUE(test::addExifTags(path, tags)) << ext;
        const std::optional<FileContent::Image> image = imageOf(extractImage(path));
        ASSERT_TRUE(image) << ext;
        EXPECT_EQ(image->metadata, want) << ext;
    }
}

TEST_F(ImageContentTest, ScreenshotWithoutExifGetsOnlyTheFileDate) {
    const QString path = dir.filePath("Screenshot.png");
    ASSERT_TRUE(quadrantImage(64, 48).save(path));
    const std::optional<FileContent::Image> image = imageOf(extractImage(path));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->metadata,
              QString(photoMetadataHeader() + "\n- File date (approximate): " + today()));
}

TEST(PhotoMetadataBlock, HeaderAndLines) {
    // The wording is pinned in full, so any change to the header has to be made here too. The
    // three escaped bytes are a long dash in UTF-8.
    EXPECT_EQ(photoMetadataHeader(),
              QString::fromUtf8("PHOTO METADATA (facts about this file \xE2\x80\x94 use for the "
                                "date and, where relevant, the device; never invent values "
                                "beyond these):"));
    // Both dates are given, and the creation date 2024-01-02 must not show up.
    EXPECT_EQ(photoMetadataBlock(QString("2023-05-17"), QString("2024-01-02"), QString("Zeta Q5")),
              photoMetadataHeader() + "\n- Date taken: 2023-05-17\n- Camera: Zeta Q5");
    EXPECT_EQ(photoMetadataBlock(std::nullopt, std::nullopt, QString("Q13")),
              photoMetadataHeader() + "\n- Camera: Q13");
    // No creation date and nothing from EXIF: no block at all.
    EXPECT_EQ(photoMetadataBlock(std::nullopt, std::nullopt, std::nullopt), std::nullopt);
    // An empty camera string counts the same as no camera.
    EXPECT_EQ(photoMetadataBlock(std::nullopt, std::nullopt, QString()), std::nullopt);
}

TEST(ExifDate, Conversions) {
    // The first ten characters have to split at colons into pieces of four, two and two.
    // "2023:5:17 14:22:01" fails because its ten characters are "2023:5:17 ", with a month of one
    // character. In the case with the accented 1, the ten characters take eleven code units, so
    // cutting by code units would lose the 7.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"2023:05:17 14:22:01", QString("2023-05-17")},
        {"0000:00:00 00:00:00", QString("0000-00-00")},
        {"2023:05:17", QString("2023-05-17")},
        {"abcd:ef:gh", QString("abcd-ef-gh")},  // pieces are not checked to be digits
        {"2023-05-17 14:22:01", std::nullopt},
        {"2023:5:17 14:22:01", std::nullopt},
        {"23:05:17", std::nullopt},                         // the year has four characters
        {"2023::05:17", std::nullopt},                      // only the first ten characters count
        {"2023:05:1\u03017", QString("2023-05-1\u03017")},  // characters, not code units
        {"2023:05:\u03011", std::nullopt},  // a colon with a mark on it does not split
        {"", std::nullopt},
    };
    for (const auto& [value, want] : cases) EXPECT_EQ(exifDate(value), want) << value.toStdString();
}

TEST(CameraName, MakeAndModel) {
    // The make is left out when the model starts with the whole of it, ignoring case. "ZETA
    // OPTICS" shares only its first word with "ZETA Q7", so both are kept.
    const std::tuple<QString, QString, std::optional<QString>> cases[] = {
        {"Zeta", "ZETA Q5", QString("ZETA Q5")},
        {"Zeta", "Q13", QString("Zeta Q13")},
        {"ZETA OPTICS", "ZETA Q7", QString("ZETA OPTICS ZETA Q7")},
        {"", "Q13", QString("Q13")},
        {"Zeta", "", QString("Zeta")},
        {"", "", std::nullopt},
    };
    for (const auto& [make, model, want] : cases) {
        EXPECT_EQ(cameraName(make, model), want)
            << make.toStdString() << "/" << model.toStdString();
    }
}

// Not a check: with ORVIK_IMAGE_CONTACT_SHEET=<file.png> it draws what every format and
// orientation comes out as, for a look by eye (text must read upright and unmirrored).
TEST_F(ImageContentTest, ContactSheet) {
    const QString sheetPath = qEnvironmentVariable("ORVIK_IMAGE_CONTACT_SHEET");
    if (sheetPath.isEmpty()) GTEST_SKIP() << "set ORVIK_IMAGE_CONTACT_SHEET to draw the sheet";
    // The black-to-white ramp from left to right and the text in the top left corner make a
    // mirrored or turned picture obvious, which the plain quadrants would show less clearly to the
    // eye.
    const auto picture = [](int w, int h) {
        QImage image = quadrantImage(w, h);
        QPainter painter(&image);
        QLinearGradient ramp(0, 0, w, 0);
        ramp.setColorAt(0, Qt::black);
        ramp.setColorAt(1, Qt::white);
        painter.fillRect(QRect(0, h * 9 / 20, w, h / 10), ramp);
        QFont font = painter.font();
        font.setPixelSize(h / 5);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(4, 2, w, h / 3), Qt::AlignLeft | Qt::AlignTop, "Fg2");
        return image;
    };
    QList<std::pair<QString, QString>> files;  // label, path
    for (const char* ext : {"jpg", "jpeg", "jpe", "png", "webp", "gif", "heic", "heif", "heics",
                            "tiff", "tif", "bmp", "avif", "tga", "exr", "ico", "icns"}) {
        const bool square = QString(ext) == "ico" || QString(ext) == "icns";
        const QString path = dir.filePath(QString("sheet.") + ext);
        ASSERT_TRUE(test::writeImageFixture(path, ext, picture(square ? 128 : 192, 128)));
        files << std::pair{QString(ext), path};
    }
    files << std::pair{QString("tga top"),
                       dir.write("top.tga", test::tgaBytes(picture(192, 128), false))};
    // Starts at 2 because orientation 1 looks like the plain jpg already on the sheet.
    for (int orientation = 2; orientation <= 8; ++orientation) {
        test::ExifTags tags;
        tags.orientation = orientation;
        const QString path = dir.filePath(QString("sheet-o%1.jpg").arg(orientation));
        ASSERT_TRUE(test::writeJpegWithExif(
            path, test::storedForOrientation(picture(192, 128), orientation), tags));
        files << std::pair{QString("jpg o%1").arg(orientation), path};
    }
    const int cell = 210;
    const int columns = 6;
    // The row count is rounded up: 17 formats, one extra TGA and 7 orientations make 25 files, and
    // (25 + 5) / 6 gives 5 rows. The extra 20 pixels per row make room for the label.
    QImage sheet(columns * cell, int((files.size() + columns - 1) / columns) * (cell + 20),
                 QImage::Format_RGB32);
    sheet.fill(QColor(60, 60, 60));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    for (qsizetype i = 0; i < files.size(); ++i) {
        // File 7 lands in column 1, row 1, at (215, 235).
        const QPoint origin(int(i % columns) * cell + 5, int(i / columns) * (cell + 20) + 5);
        // A file that cannot be read is marked on the sheet instead of ending the test, so the
        // others can still be looked at.
        const auto image = imageOf(extractImage(files[i].second));
        if (image) painter.drawImage(origin, QImage::fromData(image->data, "JPEG"));
        painter.drawText(origin + QPoint(0, 150), files[i].first + (image ? "" : " FAILED"));
    }
    painter.end();
    ASSERT_TRUE(sheet.save(sheetPath));
}

TEST(PhotoPropertiesFromExif, PrefixesAndDamagedBlocks) {
    // This test calls Exiv2 directly, without going through extractImage first, so it confirms
    // that the libraries are ready before using them.
    ASSERT_TRUE(imageLibrariesReady());
    Exiv2::ExifData tags;
    tags["Exif.Photo.DateTimeOriginal"] = std::string("2023:05:17 14:22:01");
    tags["Exif.Image.Make"] = std::string("Zeta");
    tags["Exif.Image.Model"] = std::string("Q5");
    Exiv2::Blob encoded;
    Exiv2::ExifParser::encode(encoded, Exiv2::littleEndian, tags);
    // The encoder's output is a bare TIFF structure without any prefix, which makes it the base
    // for the two wrapped forms below.
    const QByteArray tiff(reinterpret_cast<const char*>(encoded.data()), qsizetype(encoded.size()));
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    // HEIF puts a four-byte big-endian offset before the EXIF data, counting the bytes to skip to
    // reach the TIFF header. It is 6 here, the length of "Exif" and its two zeros. The explicit
    // lengths keep those zeros in the arrays.
    const QByteArray heif = QByteArray("\0\0\0\6", 4) + app1;

    for (const QByteArray& block : {tiff, app1, heif}) {
        const PhotoProperties facts = photoPropertiesFromExif(block);
        // The date stays as EXIF writes it, with colons; turning it into dashes is the work of
        // exifDate.
        EXPECT_EQ(facts.dateTimeOriginal, QString("2023:05:17 14:22:01"));
        EXPECT_EQ(facts.make, "Zeta");
        EXPECT_EQ(facts.model, "Q5");
    }
    // Damage only loses facts; it never throws or crashes.
    for (const QByteArray& block :
         {QByteArray(), QByteArray("Exif\0\0", 6), app1.left(app1.size() / 2),
          QByteArray("II*\0\xff\xff\xff\x7f", 8) + QByteArray(64, '\xff'), QByteArray(300, 'x')}) {
        // The fourth block is a little-endian TIFF header whose directory offset is 0x7fffffff,
        // far beyond the block's 72 bytes, so following it unchecked would read outside the data.
        const PhotoProperties facts = photoPropertiesFromExif(block);
        // The block cut in half may or may not still hold the make, so both outcomes pass; a
        // garbled value does not.
        EXPECT_TRUE(facts.make.isEmpty() || facts.make == "Zeta");
    }
}

TEST(FileCreationDate, MissingFileHasNone) {
    EXPECT_EQ(fileCreationDate("/nonexistent/orvik/picture.jpg"), std::nullopt);
    // procfs records no birth time; the change time must not stand in for one.
    EXPECT_EQ(fileCreationDate("/proc/self/status"), std::nullopt);
}

}  // namespace
}  // namespace orvik
