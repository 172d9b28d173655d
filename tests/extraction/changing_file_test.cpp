// Files that a sync client or an editor rewrites while they are being read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "extraction/extract_content.h"
#include "fixtures/image_fixtures.h"
#include "fixtures/office_fixtures.h"
#include "fixtures/zip_fixtures.h"
#include "test_support.h"

namespace orvik {
namespace {

constexpr int kRounds = 150;

QByteArray longText(qsizetype bytes) {
    QByteArray text;
    text.reserve(bytes);
    while (text.size() < bytes) text += "Minutes of the meeting held on Tuesday morning. ";
    return text;
}

// Until stopped, cuts the file to a third of its length and grows it back (the tail
// then reads as zeros), over and over.
class Truncator {
public:
    explicit Truncator(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        const off_t size = ::lseek(fd_, 0, SEEK_END);
        thread_ = std::thread([this, size] {
            while (!stop_.load()) {
                if (::ftruncate(fd_, size / 3) != 0 || ::ftruncate(fd_, size) != 0) return;
            }
        });
    }
    ~Truncator() {
        stop_.store(true);
        thread_.join();
        ::close(fd_);
    }

private:
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Until stopped, writes `a` over the start of the file, then `b`, over and over.
class Overwriter {
public:
    Overwriter(const QString& path, QByteArray a, QByteArray b)
        : a_(std::move(a)), b_(std::move(b)) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                for (const QByteArray* bytes : {&a_, &b_}) {
                    if (::pwrite(fd_, bytes->constData(), size_t(bytes->size()), 0) < 0) return;
                }
            }
        });
    }
    ~Overwriter() {
        stop_.store(true);
        thread_.join();
        ::close(fd_);
    }

private:
    QByteArray a_, b_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Until stopped, puts a named pipe at `path` and then the file back, over and over, and
// counts how often anyone had the pipe open for reading: only a reader that opened the
// path again after checking what it is can have done that.
class PipeSwapper {
public:
    PipeSwapper(const QString& path, const QString& dir) {
        const QByteArray target = QFile::encodeName(path);
        const QByteArray file = QFile::encodeName(dir + QStringLiteral("/file"));
        const QByteArray pipe = QFile::encodeName(dir + QStringLiteral("/pipe"));
        const QByteArray spare = QFile::encodeName(dir + QStringLiteral("/spare"));
        ok_ = ::link(target.constData(), file.constData()) == 0 &&
              ::mkfifo(pipe.constData(), 0600) == 0;
        thread_ = std::thread([=, this] {
            while (ok_ && !stop_.load()) {
                for (const QByteArray& what : {pipe, file}) {
                    if (::link(what.constData(), spare.constData()) != 0 ||
                        ::rename(spare.constData(), target.constData()) != 0)
                        return;
                }
                // Succeeds only while someone has the pipe open for reading; a reader
                // blocked in opening it is let go this way, with nothing to read.
                const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) {
                    opened_.fetch_add(1);
                    ::close(writer);
                }
            }
        });
    }
    ~PipeSwapper() {
        stop_.store(true);
        thread_.join();
    }
    bool ok() const { return ok_; }
    int opened() const { return opened_.load(); }

private:
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> opened_{0};
    std::thread thread_;
};

class ChangingFileTest : public ::testing::Test {
protected:
    void SetUp() override { test::freshDefaults(); }
    test::TempDir dir_;
};

TEST_F(ChangingFileTest, FileCutShortWhileItIsReadNeverKillsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each reader has to walk the whole file: the text reader validates all of it, the
    // RTF text comes after a large picture, and the zip directory is at the end.
    const QByteArray picture = "{\\pict\\pngblip " + test::noiseBytes(1 << 20, 7).toHex() + "}";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"notes.txt", longText(4 << 20)},
        {"letter.rtf", test::rtfDocument(picture + "\\pard " + longText(4000) + "\\par")},
        {"report.docx",
         test::docxPackage(
             test::wordDocumentXml({{QString::fromLatin1(longText(4000))}}),
             {{QStringLiteral("word/media/image1.bin"), test::noiseBytes(2 << 20, 3)}})},
    };
    // ImageMagick maps the bitmaps it reads.
    const QImage photo = test::quadrantImage(800, 500);
    QByteArray bitmap;
    {
        QBuffer buffer(&bitmap);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "BMP");
    }
    const Case images[] = {{"photo.bmp", bitmap}, {"photo.tga", test::tgaBytes(photo, true)}};
    for (const Case& c : images) cases.push_back(c);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.write(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EXIT(
            {
                const Truncator truncator(path);
                for (int i = 0; i < kRounds; ++i) extractContent(path);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(ChangingFileTest, TextIsDecodedFromTheBytesThatWereValidated) {
    // The same file, now valid UTF-8, now with bytes that are not UTF-8 at its start.
    const QByteArray valid = longText(8 << 20);
    const QByteArray invalid(4096, '\xFF');
    const QString path = dir_.write(QStringLiteral("notes.txt"), valid);
    const Extraction whole = extractContent(path);
    ASSERT_TRUE(whole.isContent());

    const Overwriter overwriter(path, valid.first(invalid.size()), invalid);
    for (int i = 0; i < kRounds; ++i) {
        const Extraction e = extractContent(path);
        // Either the valid text, or no text; never text decoded from other bytes.
        if (e.isContent()) {
            ASSERT_FALSE(e.fileContent().asText().text.contains(QChar(0xFFFD))) << "round " << i;
            ASSERT_EQ(e, whole) << "round " << i;
        } else {
            ASSERT_NE(e.kind(), Extraction::Kind::notSupportedYet);
        }
    }
}

TEST_F(ChangingFileTest, PipePutInPlaceAfterTheKindWasCheckedIsNeverOpened) {
    const QString prose = test::proseText(600);
    struct Case {
        const char* name;
        QByteArray bytes;  // written by the image fixture when empty
    };
    const Case cases[] = {
        {"notes.txt", prose.toUtf8()},
        {"letter.rtf", test::rtfDocument("\\pard " + prose.toLatin1() + "\\par")},
        {"report.docx", test::docxPackage(test::wordDocumentXml({{prose}}))},
        {"book.xlsx", test::xlsxPackage(std::nullopt, {test::inlineStringSheetXml({prose})})},
        {"deck.pptx", test::pptxPackage({test::slideXml({prose})})},
        {"scan.pdf",
         "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
         "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
         "trailer << /Root 1 0 R >>\n%%EOF\n"},
        {"photo.png", {}},
        {"photo.heic", {}},
        {"photo.tga", {}},
        {"photo.exr", {}},
        {"icon.icns", {}},
        {"pages.tif",
         test::tiffPagesBytes({test::quadrantImage(40, 30), test::quadrantImage(20, 10)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir dir;
        const QString name = QString::fromLatin1(c.name);
        const QString path = dir.filePath(name);
        if (c.bytes.isEmpty()) {
            ASSERT_TRUE(test::writeImageFixture(path, QFileInfo(name).suffix(),
                                                test::quadrantImage(40, 30)));
        } else {
            dir.write(name, c.bytes);
        }
        const int opened = [&] {
            const PipeSwapper swapper(path, dir.path());
            EXPECT_TRUE(swapper.ok());
            for (int i = 0; i < kRounds; ++i) extractContent(path);
            return swapper.opened();
        }();
        EXPECT_EQ(opened, 0);
    }
}

}  // namespace
}  // namespace orvik
