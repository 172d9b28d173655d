/*
 * Exercises extractContent with real files: a test writes bytes under a chosen name into the
 * fixture's directory, passes the path in and compares the Extraction that comes back with the
 * expected text, a kind of failure, or what one reader or finishText gives when called directly.
 * Covered are the choice of reader by file name, strict UTF-8 checking across read pieces, files
 * that cannot be opened, lack of memory, and use from several threads. The PDF test builds its
 * document with handWrittenPdf and runs under a plain QCoreApplication.
 */
#include "extraction/extract_content.h"

#include <gtest/gtest.h>
#include <poppler-qt6.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "extraction/content_extractor.h"
#include "extraction/image_content.h"
#include "extraction/pdf_text.h"
#include "fixtures/office_fixtures.h"
#include "fixtures/zip_fixtures.h"
#include "platform/text.h"
#include "test_support.h"

namespace orvik {
namespace {

// The kind is asked before the content is touched, and anything but text turns into a marker
// string. A failed extraction then shows up as a readable mismatch in EXPECT_EQ.
QString textOf(const Extraction& e) {
    if (!e.isContent() || !e.fileContent().isText()) return QStringLiteral("<no text>");
    return e.fileContent().asText().text;
}

// GoogleTest makes a new fixture object for each test, so dir_ is not shared between tests and two
// of them can both write an empty.txt.
class ExtractContentTest : public ::testing::Test {
protected:
    void SetUp() override { test::freshDefaults(); }
    QString write(const QString& name, const QByteArray& bytes) { return dir_.write(name, bytes); }
    test::TempDir dir_;
};

// Plain ASCII without brackets, backslashes or braces, so it can be pasted unescaped into RTF and
// reads the same as bytes and as a QString.
const QByteArray kSentence = "Minutes of the meeting held on Tuesday morning.";

// A one-page A4 PDF written out by hand, its lines set in the standard Helvetica: unlike
// the QPdfWriter fixtures it needs no font database, so this QCoreApplication program
// can make it.
QByteArray handWrittenPdf(const QList<QByteArray>& lines) {
    // The text starts at x 72, y 760, measured from the bottom left corner, and 16 TL sets the
    // step that each T* moves down. Lines go into PDF literal strings as they are, so they must
    // not hold unbalanced brackets or backslashes.
    QByteArray content = "BT /F1 12 Tf 16 TL 72 760 Td";
    for (const QByteArray& line : lines) content += " (" + line + ") Tj T*";
    content += " ET";
    // Position in this list decides the object number: the entry at index i is written as object i
    // + 1. The references inside the dictionaries (2 0 R, 3 0 R, 4 0 R, 5 0 R) rely on that order,
    // so an object added in the middle means renumbering them.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    // Each offset is taken just before its object is appended, so it is the byte position of the
    // "N 0 obj" line that the cross-reference table has to point at.
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has one entry more than there are objects, because entry 0 is the head of the free
    // list: five objects give "0 6".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // An entry has to be exactly 20 bytes: ten digits of offset, a space, five digits of
    // generation, a space, the letter n and a two-byte line end, here a space and a newline.
    // Dropping the trailing space would shift the entries after it.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

TEST_F(ExtractContentTest, DispatchesByLowerCasedExtension) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool read;  // true: the sentence comes back; false: notSupportedYet
    };
    // The unsupported rows hold the same readable sentence as the text rows, so it is the name
    // alone that turns them away. "README" has no dot, "trailing." has nothing after it, and
    // "archive.tar.gz" counts as gz, not tar.
    const Case cases[] = {
        {"notes.TXT", kSentence, true},
        {"data.Json", kSentence, true},
        {"page.htm", kSentence, true},
        {".md", kSentence, true},  // the part after the last dot
        {"archive.tar.gz", kSentence, false},
        {"README", kSentence, false},
        {"trailing.", kSentence, false},
        {"report.DOCX", test::docxPackage(test::wordDocumentXml({{QString(kSentence)}})), true},
        {"book.xlsx", test::xlsxPackage(QStringList{QString(kSentence)}, {}), true},
        {"deck.pptx", test::pptxPackage({test::slideXml({QString(kSentence)})}), true},
        {"letter.Rtf", test::rtfDocument("\\pard " + kSentence + "\\par"), true},
        {"letter.doc", kSentence, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Extraction e = extractContent(write(c.name, c.bytes));
        if (c.read) {
            EXPECT_EQ(textOf(e), kSentence);
        } else {
            EXPECT_EQ(e.kind(), Extraction::Kind::notSupportedYet);
        }
    }
    // The PDF and image readers get their own extensions.
    const QString pdf = write("scan.AI", "%PDF-1.4 not really");
    // Neither file is a valid PDF or JPEG. Comparing with the reader's own answer checks the
    // routing without fixing here what that reader says about damaged input.
    EXPECT_EQ(extractContent(pdf), ContentExtractor::extractPDF(pdf));
    const QString image = write("photo.JPEG", "not really a JPEG");
    EXPECT_EQ(extractContent(image), ContentExtractor::extractImage(image));
}

TEST_F(ExtractContentTest, PlainTextMustBeStrictUtf8) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool valid;
    };
    // The invalid rows are sequences that a lenient decoder might accept or replace: C0 AF spells
    // a slash in two bytes, ED A0 80 is the surrogate U+D800, F4 90 80 80 would be U+110000, and
    // E2 82 is a euro sign without its last byte. One such sequence makes the whole file no text,
    // although a good sentence comes before it.
    const Case cases[] = {
        {"accents and emoji", kSentence + " caf\xc3\xa9 \xf0\x9f\x98\x80", true},
        {"Latin-1", kSentence + " caf\xe9", false},
        {"overlong slash", kSentence + " \xc0\xaf", false},
        {"encoded surrogate", kSentence + " \xed\xa0\x80", false},
        {"beyond U+10FFFF", kSentence + " \xf4\x90\x80\x80", false},
        {"cut sequence at the end", kSentence + " \xe2\x82", false},
        {"lone continuation byte", kSentence + " \x80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Extraction e = extractContent(write("data.csv", c.bytes));
        if (c.valid) {
            EXPECT_EQ(textOf(e), QString::fromUtf8(c.bytes));
        } else {
            EXPECT_EQ(e, Extraction::noTextFound());
        }
    }
    // A byte-order mark is not part of the text.
    EXPECT_EQ(textOf(extractContent(write("bom.txt", "\xef\xbb\xbf" + kSentence))), kSentence);
    EXPECT_EQ(extractContent(write("empty.txt", QByteArray())), Extraction::noTextFound());
}

TEST_F(ExtractContentTest, LargeTextFileGivesTheSameAsReadingItWhole) {
    // The file opens with 400,000 bytes of white space, more than one 256 KiB read piece, so a
    // first piece without a visible character must not be taken for an empty file.
    QByteArray bytes = QByteArray(300000, '\n') + QByteArray(" \t").repeated(50000);
    for (int i = 0; bytes.size() < 3 * 1024 * 1024; ++i)
        bytes += "Line " + QByteArray::number(i) + " of the log: caf\xc3\xa9 \xe2\x82\xac\n\n";
    const Extraction expected = ContentExtractor::finishText(QString::fromUtf8(bytes));
    EXPECT_EQ(extractContent(write("big.log", bytes)), expected);
    // The result is 8000 UTF-16 units long while the file has over three million bytes, so the bad
    // byte added below lies far behind the text that is returned.
    EXPECT_EQ(textOf(expected).size(), 8000);
    // Still checked whole: one bad byte at the very end makes it no text.
    EXPECT_EQ(extractContent(write("bad.log", bytes + "\xff")), Extraction::noTextFound());
}

TEST_F(ExtractContentTest, CharactersAcrossTheReadersPiecesAreCheckedWhole) {
    // The file is read 256 KiB at a time; every split of a sequence over two pieces.
    const QByteArray sentence = kSentence + ' ';
    for (const QByteArray& tail :
         {QByteArray("\xc3\xa9"), QByteArray("\xe2\x82\xac"), QByteArray("\xf0\x9f\x98\x80")}) {
        for (qsizetype before = 1; before < tail.size(); ++before) {
            // The sentence with its space is 48 bytes, and 262144 / 48 + 1 gives 5462 copies or
            // 262176 bytes, enough to cut from. Cutting to 262144 - before leaves room for exactly
            // that many bytes of the character in the first piece. With the euro sign and before =
            // 2, E2 82 ends one piece and AC starts the next.
            QByteArray bytes = sentence.repeated(256 * 1024 / sentence.size() + 1);
            bytes.truncate(256 * 1024 - before);
            SCOPED_TRACE(before);
            const Extraction good = extractContent(write("split.txt", bytes + tail + sentence));
            EXPECT_EQ(good,
                      ContentExtractor::finishText(QString::fromUtf8(bytes + tail + sentence)));
            // The same lead bytes with a continuation that does not fit them.
            const QByteArray broken = bytes + tail.first(before) + "A" + sentence;
            EXPECT_EQ(extractContent(write("broken.txt", broken)), Extraction::noTextFound());
        }
    }
}

TEST_F(ExtractContentTest, RunningOutOfMemoryInAReaderIsNoTextFound) {
    if (!test::addressSpaceCapsWork()) GTEST_SKIP() << "no address-space cap in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each needs buffers of megabytes that a full address space cannot give; with the
    // memory, each has text.
    const QString prose = test::proseText(3 << 20);
    const QString docx = write("report.docx", test::docxPackage(test::wordDocumentXml({{prose}})));
    const QString xlsx = write("book.xlsx", test::xlsxPackage(QStringList{prose}, {}));
    // Both files must give content while memory is plentiful, or the noTextFound expected below
    // could come from a bad fixture.
    ASSERT_TRUE(extractContent(docx).isContent());
    ASSERT_TRUE(extractContent(xlsx).isContent());
    for (const QString& path : {docx, xlsx}) {
        SCOPED_TRACE(path.toStdString());
        // The cap is set in a child process and ends with it, so later tests keep their memory.
        // Exit code 2 means the cap could not be set, 1 that the result was a different one, and a
        // crash or an uncaught exception fails as well.
        EXPECT_EXIT(
            {
                if (!test::capAddressSpace(0)) std::exit(2);
                test::useUpMemory(64 << 10);
                std::exit(extractContent(path) == Extraction::noTextFound() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(ExtractContentTest, FilesThatCannotBeOpenedAreUnreadable) {
    EXPECT_EQ(extractContent(dir_.filePath("missing.txt")),
              Extraction::unreadable(qt_error_string(ENOENT)));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.txt"));
    EXPECT_EQ(extractContent(dir_.filePath("folder.txt")),
              Extraction::unreadable(qt_error_string(EISDIR)));
}

TEST_F(ExtractContentTest, NoPermissionGivesTheSystemsMessage) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const QString path = write("secret.txt", kSentence);
    // Mode 0 takes read permission from the owner too, which is why the test cannot run as root.
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0), 0);
    const Extraction e = extractContent(path);
    EXPECT_EQ(e, Extraction::unreadable(qt_error_string(EACCES)));
    EXPECT_EQ(e.unreadableMessage(), "Permission denied");
}

TEST_F(ExtractContentTest, PipeUnderATextNameDoesNotBlock) {
    const QString path = dir_.filePath("pipe.txt");
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // No writer ever opens it: a blocking open would never return.
    EXPECT_EQ(extractContent(path).kind(), Extraction::Kind::unreadable);
}

TEST_F(ExtractContentTest, WorkersCanExtractAtTheSameTime) {
    // The first four files each go through a different document reader, and the RTF adds two bytes
    // in code page 1251 so that a code page conversion runs in parallel too.
    const QStringList paths{
        write("a.docx", test::docxWithHeaderAndFooter({{QString(kSentence)}}, "Head", "Foot")),
        write("b.xlsx", test::xlsxPackage(std::nullopt, {test::inlineStringSheetXml({kSentence})})),
        write("c.pptx", test::pptxPackage({test::slideXml({kSentence})})),
        write("d.rtf", test::rtfDocument("\\ansicpg1251 " + kSentence + " \\'cf\\'f0")),
        write("e.txt", kSentence)};
    QList<Extraction> expected;
    for (const QString& path : paths) expected.append(extractContent(path));
    std::atomic<int> mismatches{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 5; ++w) {
        workers.emplace_back([&, w] {
            for (int round = 0; round < 20; ++round) {
                // Each worker starts one file further on, so workers in step read different files,
                // and in 20 rounds each worker reads each of the five files four times. Expected
                // results were collected before the threads started and are only read here.
                const int i = (w + round) % int(paths.size());
                if (!(extractContent(paths[i]) == expected[i])) ++mismatches;
            }
        });
    }
    for (std::thread& t : workers) t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(ExtractContentTest, PdfsAreReadAndRenderedWithoutAGuiApplication) {
    // The reader runs wherever extraction does; nothing in it may need a QGuiApplication.
    ASSERT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));
    const QList<QByteArray> lines{"Minutes of the meeting held on Tuesday morning.",
                                  "The committee agreed on the budget for next year",
                                  "and asked the treasurer to publish the accounts."};
    const QString path = write(QStringLiteral("minutes.pdf"), handWrittenPdf(lines));
    const QString text = textOf(extractContent(path));
    for (const QByteArray& line : lines)
        EXPECT_TRUE(text.contains(QString(line))) << text.toStdString();

    // Rendered at twice its point size, as recognition reads it, with ink where the
    // lines are.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    ASSERT_NE(document, nullptr);
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    ASSERT_NE(page, nullptr);
    const QImage image =
        ContentExtractor::renderPDFPage(*page).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(image.size(), QSize(1190, 1684));
    int inked = 0;
    // The first baseline is 842 - 760 = 82 points below the top edge, row 164 at double scale. The
    // band covers rows 140 to 171, one 12-point line with its descenders, and ends above the
    // second line, whose baseline is at row 196.
    for (int y = 2 * (842 - 760) - 24; y < 2 * (842 - 760) + 8; ++y)
        for (int x = 0; x < image.width(); ++x) inked += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(inked, 500);
}

TEST_F(ExtractContentTest, NoPlaceholdersOnThisSystem) {
    const QString path = write("empty.txt", QByteArray());
    EXPECT_FALSE(ContentExtractor::isDatalessPlaceholder(path));
    EXPECT_FALSE(ContentExtractor::isDatalessPlaceholder(dir_.filePath("missing.txt")));
}

}  // namespace
}  // namespace orvik
