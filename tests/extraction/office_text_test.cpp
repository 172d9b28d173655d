/*
 * Feeds the DOCX, XLSX, PPTX and RTF extractors packages built in memory and written to a
 * temporary folder, then compares the text or the no-text outcome. Word files have two routes: an
 * XML route that puts a space between runs, and WordFallbackReader, which joins runs as a word
 * processor does and copes with moved parts and damaged archives. The fallback is tested both
 * through extractDOCX and directly on bytes. Damage is made by cutting or overwriting a finished
 * archive, and overlapping parts by overriding the size and offset fields given to ZipBuilder.
 */
#include "extraction/office_text.h"

#include <gtest/gtest.h>

#include <functional>

#include "extraction/content_extractor.h"
#include "extraction/word_fallback_reader.h"
#include "extraction/zip_file.h"
#include "fixtures/office_fixtures.h"
#include "fixtures/zip_fixtures.h"
#include "platform/text.h"
#include "test_support.h"

namespace orvik {
namespace {

using namespace orvik::ContentExtractor;

QString textOf(const Extraction& e) {
    // Any outcome other than text becomes one marker string, so a table of cases can state a
    // failure in the same field as an expected text.
    if (!e.isContent() || !e.fileContent().isText()) return QStringLiteral("<no text>");
    return e.fileContent().asText().text;
}

// Sets the method field of the central record named `name`.
void setCentralMethod(QByteArray& zip, const QByteArray& name, quint16 method) {
    // Needs an intact end record, whose bytes 16 to 19 hold the offset of the central directory.
    const qsizetype end = *ZipFile::findEndOfCentralDirectory(zip);
    qsizetype p = ZipFile::readUInt32(zip, end + 16);
    // A central record has 46 fixed bytes, then the name, the extra field and a comment. The step
    // below adds only the name and extra lengths, so the walk holds for archives whose records
    // carry no comment.
    while (p + 46 <= end) {
        // Lengths are 16-bit, low byte first. Without the quint8 casts a byte of 0x80 or more
        // would be sign-extended where char is signed and spoil the sum.
        const int n = quint8(zip[p + 28]) | (quint8(zip[p + 29]) << 8);
        const int extra = quint8(zip[p + 30]) | (quint8(zip[p + 31]) << 8);
        if (zip.mid(p + 46, n) == name) {
            // Only the directory's copy of the method changes; the local header keeps the old one,
            // so the edit is seen by a reader that goes by the directory.
            zip[p + 10] = char(method & 0xff);
            zip[p + 11] = char(method >> 8);
            return;
        }
        p += 46 + n + extra;
    }
    // Marks the test as failed without ending it, so a mistyped name cannot pass as a successful
    // edit.
    ADD_FAILURE() << "no record " << name.constData();
}

// GoogleTest builds a new fixture object for each test, so each has a folder of its own and file
// names may repeat between tests.
class OfficeTextTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) { return dir_.write(name, bytes); }
    test::TempDir dir_;
};

TEST_F(OfficeTextTest, WordRunsAreJoinedWithSpaces) {
    // The split word shows which route ran: the XML route gives "Hel lo", the fallback would give
    // "Hello".
    const QString path = write(
        "a.docx",
        test::docxPackage(test::wordDocumentXml({{"Hel", "lo"}, {"from the quarterly report"}})));
    EXPECT_EQ(textOf(extractDOCX(path)), "Hel lo from the quarterly report");
}

TEST_F(OfficeTextTest, LongWordDocumentIsCutTo8000) {
    const QString prose = test::proseText(50000);
    QStringList runs;
    for (qsizetype i = 0; i < prose.size(); i += 100) runs.append(prose.mid(i, 100));
    const QByteArray docx = test::docxPackage(test::wordDocumentXml({runs}));
    const QString path = write("long.docx", docx);
    // The collector stops after the run that takes it past 12,000 characters.
    for (const ZipFile::Entry& entry : ZipFile::entries(docx)) {
        if (entry.name == "word/document.xml") {
            // The limit counts the characters of the runs and not the spaces between them. 120
            // runs make exactly 12,000, which is not yet past it, so a 121st is taken; 121 runs
            // with 120 spaces between them make 12,220.
            EXPECT_EQ(partText(entry, docx)->size(), 12100 + 120);  // 121 runs and their spaces
        }
    }
    const QString text = textOf(extractDOCX(path));
    EXPECT_EQ(text.size(), 8000);
    // A run cut at 100 characters may begin or end with a space, which doubles up with the joining
    // one. White space is therefore collapsed before the cut; cutting first would leave fewer than
    // 8000 characters.
    EXPECT_EQ(text, text::collapseWhiteSpace(runs.join(' ')).left(8000));
}

TEST_F(OfficeTextTest, WordFallbackFindsTheDocumentUnderAnotherName) {
    const QByteArray docx =
        test::docxPackage(test::wordDocumentXml({{"Hel", "lo"}, {"moved main document part"}}), {},
                          QStringLiteral("word/document2.xml"));
    // The XML route finds no word/document.xml; the fallback follows the relationships
    // and, like a word processor, joins the split runs.
    EXPECT_EQ(textOf(extractDOCX(write("moved.docx", docx))), "Hello moved main document part");
}

TEST_F(OfficeTextTest, WordFallbackAddsHeadersAndFooters) {
    const QByteArray docx =
        test::docxWithHeaderAndFooter({{"Short"}}, "ACME Trading Company", "Page 1 of 1");
    // The body alone is under 20 characters, so the fallback reads the whole page.
    EXPECT_EQ(textOf(extractDOCX(write("letter.docx", docx))),
              "Short ACME Trading Company Page 1 of 1");
}

TEST_F(OfficeTextTest, WordFallbackReadsDamagedArchives) {
    const QByteArray body =
        test::wordDocumentXml({{"Invoice number 2024-117"}, {"Payment is due within thirty days"}});
    const QByteArray docx = test::docxPackage(body);

    QByteArray noDirectory = docx;  // the end record is gone: only local headers remain
    // An end record without an archive comment is 22 bytes long and comes last, so this removes
    // exactly that record.
    noDirectory.chop(22);
    QByteArray badSignature = docx;
    // The same offset, 22 from the end, is the first byte of the end record's signature.
    badSignature[docx.size() - 22] = 'X';
    // Cut inside the document part's compressed data: what inflates is kept.
    const qsizetype at = docx.indexOf("word/document.xml");
    // The first occurrence of the name is taken as the one in the part's local header. Skipping
    // its 17 characters leads to the compressed data, and the cut leaves off the last 30 bytes of
    // that stream.
    const QByteArray truncated = docx.left(at + 17 + test::rawDeflate(body).size() - 30);

    struct Case {
        const char* what;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {"no end record", noDirectory, "Invoice number 2024-117 Payment is due within thirty days"},
        {"broken end signature", badSignature,
         "Invoice number 2024-117 Payment is due within thirty days"},
        {"cut off inside the document", truncated, "Invoice number 2024-117"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Extraction e = extractDOCX(write("damaged.docx", c.bytes));
        // How much of the second paragraph still inflates depends on where the stream breaks off,
        // so only the start of the text is fixed for this case.
        if (QString(c.what) == "cut off inside the document") {
            EXPECT_TRUE(textOf(e).startsWith(c.expected)) << textOf(e).toStdString();
        } else {
            EXPECT_EQ(textOf(e), c.expected);
        }
    }
}

TEST_F(OfficeTextTest, WordFallbackShowsWhatAWordProcessorShows) {
    // Mixes markup that shows with markup that must not: the tab stop defined in w:pPr, the
    // deleted run and the field instruction leave no trace, and the box present in both branches
    // of mc:AlternateContent appears once.
    const QByteArray xml =
        "<?xml version=\"1.0\"?><w:document xmlns:w=\"urn:w\" xmlns:mc=\"urn:mc\"><w:body>"
        "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr>"
        "<w:r><w:t>Name</w:t></w:r><w:r><w:tab/><w:t>Amount</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>Tea</w:t><w:br/><w:t>Coffee</w:t></w:r>"
        "<w:del><w:r><w:delText>deleted</w:delText></w:r></w:del>"
        "<w:r><w:instrText>HYPERLINK x</w:instrText></w:r>"
        "<mc:AlternateContent><mc:Choice><w:r><w:t>Box</w:t></w:r></mc:Choice>"
        "<mc:Fallback><w:r><w:t>Box</w:t></w:r></mc:Fallback></mc:AlternateContent></w:p>"
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r>"
        "<w:t>cell2</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:body></w:document>";
    const QByteArray zip = test::ZipBuilder().addDeflated("word/document.xml", xml).build();
    // A paragraph ends in a newline and a table cell adds a tab after it, so cell1 gives "cell1",
    // newline, tab; the end of the row adds nothing more. The reader's own result is not trimmed,
    // hence the trailing newline and tab.
    EXPECT_EQ(WordFallbackReader::plainText(zip),
              QString("Name\tAmount\nTea\nCoffeeBox\ncell1\n\tcell2\n\t"));
}

// Every cut and many corruptions of a document: the readers never crash or read
// outside the bytes (run under AddressSanitizer).
TEST_F(OfficeTextTest, SurvivesTruncationAndCorruption) {
    const QByteArray docx = test::docxWithHeaderAndFooter(
        {{"Invoice", " 2024-117"}, {"Payment is due within thirty days"}}, "ACME", "Page 1");
    for (qsizetype length = 0; length <= docx.size(); ++length) {
        // The copy gets an allocation of just this length, so a read beyond it leaves the buffer
        // where AddressSanitizer can see it, instead of landing in the rest of the document.
        const QByteArray exact(docx.constData(), length);
        WordFallbackReader::plainText(exact);
    }
    const QByteArray noise = test::noiseBytes(docx.size() * 2, 5);
    for (qsizetype i = 0; i < docx.size(); i += 3) {
        QByteArray damaged = docx;
        damaged[i] = noise[i];
        // A second damaged byte, usually far from the first, lets one round hit two structures at
        // once. At i = 0 both writes fall on byte 0 and the second one stands.
        damaged[(i * 13) % docx.size()] = noise[i + 1];
        WordFallbackReader::plainText(QByteArray(damaged.constData(), damaged.size()));
        // As i goes up in threes, this runs the whole route through a file in every twentieth
        // round.
        if (i % 60 == 0) extractDOCX(write("damaged.docx", damaged));
    }
    const QByteArray xlsx =
        test::xlsxPackage(QStringList{"a"}, {test::inlineStringSheetXml({"b"})});
    const QByteArray pptx = test::pptxPackage({test::slideXml({"one"}), test::slideXml({"two"})});
    for (qsizetype length = 0; length <= pptx.size(); length += 97) {
        // The loop is bounded by the presentation's size; where length exceeds the workbook's,
        // left() simply returns the whole workbook.
        extractXLSX(write("cut.xlsx", xlsx.left(length)));
        extractPPTX(write("cut.pptx", pptx.left(length)));
    }
    // No result is compared above: getting here without a crash is the whole test.
    SUCCEED();
}

TEST_F(OfficeTextTest, DocxWithoutWordContentHasNoText) {
    const QByteArray plainZip =
        test::ZipBuilder()
            .addDeflated("readme.txt", "This archive holds no Word document.")
            .addStored("notes.xml", "<t>Some text that is long enough</t>")
            .build();
    // Neither the prose in readme.txt nor the t element in notes.xml may be taken for Word text.
    EXPECT_EQ(extractDOCX(write("plain.docx", plainZip)), Extraction::noTextFound());
    EXPECT_EQ(extractDOCX(write("junk.docx", test::noiseBytes(5000, 9))),
              Extraction::noTextFound());
    EXPECT_EQ(extractDOCX(write("empty.docx", QByteArray())), Extraction::noTextFound());
    EXPECT_EQ(extractDOCX(dir_.filePath("missing.docx")), Extraction::noTextFound());
}

TEST_F(OfficeTextTest, SpreadsheetCases) {
    const QByteArray inline1 = test::inlineStringSheetXml({"Quarter one", "revenue"});
    const QByteArray inline2 = test::inlineStringSheetXml({"Quarter two", "costs"});
    struct Case {
        const char* what;
        QByteArray xlsx;
        QString expected;
    };
    // The length of the shared strings decides whether worksheets are read at all. Twenty
    // one-space strings joined by spaces make 20 + 19 = 39 characters, counted before white space
    // is collapsed, so the sheets stay unread although no text remains. "Totals", with 6
    // characters, is too short, so the inline strings follow it. std::nullopt asks for a workbook
    // without shared strings.
    const Case cases[] = {
        {"shared strings of 25 characters stand alone",
         test::xlsxPackage(QStringList{"Invoice", "Customer", "Amount"},
                           {test::inlineStringSheetXml({"NOT READ AT ALL"})}),
         "Invoice Customer Amount"},
        {"20 one-space strings: 39 characters, worksheets not read",
         test::xlsxPackage(QStringList(20, " "), {inline1}), "<no text>"},
        {"no shared strings: inline strings of sheet1 then sheet2",
         test::xlsxPackage(std::nullopt, {inline1, inline2}),
         "Quarter one revenue Quarter two costs"},
        {"short shared text starts the text", test::xlsxPackage(QStringList{"Totals"}, {inline1}),
         "Totals Quarter one revenue"},
        {"numbers only", test::xlsxPackage(std::nullopt, {test::numberSheetXml({1, 2.5, 300})}),
         "<no text>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(extractXLSX(write("book.xlsx", c.xlsx))), c.expected);
    }
}

TEST_F(OfficeTextTest, SheetsAreReadInPlainStringOrderUpToTheCap) {
    QList<QByteArray> sheets;
    for (int i = 1; i <= 12; ++i)
        sheets.append(
            test::inlineStringSheetXml({QString("S%1").arg(i), test::proseText(1500, i)}));
    const QString text =
        textOf(extractXLSX(write("twelve.xlsx", test::xlsxPackage(std::nullopt, sheets))));
    ASSERT_EQ(text.size(), 8000);
    // Names such as sheet1.xml are compared as strings: the dot sorts before the digits, so sheet1
    // precedes sheet10, and sheet2 comes after sheet12. At a little over 1500 characters a sheet,
    // five stay below 8000 and the sixth passes it.
    const QList<int> order{1, 10, 11, 12, 2, 3};  // six sheets pass 8000 characters
    qsizetype from = 0;
    for (int sheet : order) {
        // The space after the number keeps "S1 " from matching S10. Searching on from the last hit
        // checks the order, and a missing sheet gives -1, which fails the assertion below.
        const qsizetype at = text.indexOf(QString("S%1 ").arg(sheet), from);
        ASSERT_GE(at, from) << "sheet " << sheet;
        from = at;
    }
    EXPECT_FALSE(text.contains("S4 "));
}

TEST_F(OfficeTextTest, SheetOrderIsCodePointOrderOfTheComposedName) {
    // In UTF-16 units the emoji (a surrogate pair) would sort before U+FF21, and the
    // decomposed e + acute before f.
    const QByteArray xlsx =
        test::ZipBuilder()
            .addDeflated("xl/worksheets/sheet\xf0\x9f\x98\x80.xml",
                         test::inlineStringSheetXml({"emoji"}))
            .addDeflated("xl/worksheets/sheet\xef\xbc\xa1.xml",
                         test::inlineStringSheetXml({"fullwidth"}))
            .addDeflated("xl/worksheets/sheete\xcc\x81.xml", test::inlineStringSheetXml({"acute"}))
            .addDeflated("xl/worksheets/sheetf.xml", test::inlineStringSheetXml({"letter"}))
            .build();
    // By code point f is U+0066, the composed e with acute U+00E9, then U+FF21, and the emoji lies
    // above U+FFFF. The parts were added in exactly the reverse order, so reading them in
    // directory order would fail.
    EXPECT_EQ(textOf(extractXLSX(write("order.xlsx", xlsx))), "letter acute fullwidth emoji");
}

// An archive of `count` parts named by `nameOf`, every record but the first pointing
// at the first one's bytes, as a hostile file may have it; after the parts in `before`.
QByteArray overlappingArchive(const QByteArray& content, int count,
                              const std::function<QByteArray(int)>& nameOf,
                              const QList<std::pair<QByteArray, QByteArray>>& before = {}) {
    test::ZipBuilder builder;
    // Holds the parts of `before` alone. The offset of its central directory equals the length of
    // those parts, which is where the first overlapping part will start in `builder`; without them
    // that offset is 0.
    test::ZipBuilder prefix;
    for (const auto& [name, data] : before) {
        builder.addDeflated(name, data);
        prefix.addDeflated(name, data);
    }
    const QByteArray prefixBytes = prefix.build();
    const quint32 first =
        before.isEmpty() ? 0
                         : ZipFile::readUInt32(
                               prefixBytes, *ZipFile::findEndOfCentralDirectory(prefixBytes) + 16);
    const QByteArray deflated = test::rawDeflate(content);
    for (int i = 1; i <= count; ++i) {
        test::ZipEntrySpec entry;
        entry.name = nameOf(i);
        entry.data = content;
        // From the second record on, a part brings no bytes of its own but claims the same
        // compressed size, and its offset leads back to the first part's local header.
        entry.payload = i == 1 ? deflated : QByteArray();
        entry.compressedSizeField = quint32(deflated.size());
        if (i > 1) entry.localHeaderOffsetField = first;
        builder.add(entry);
    }
    return builder.build();
}

TEST_F(OfficeTextTest, BytesOfAPartAreReadOnceWhateverRecordsPointAtThem) {
    const QByteArray sheet = test::inlineStringSheetXml({"Quarterly totals", "by region"});
    const QByteArray slide = test::slideXml({"Roadmap for the year", "agenda"});
    const auto sheetName = [](int i) {
        return "xl/worksheets/sheet" + QByteArray::number(i) + ".xml";
    };
    const auto slideName = [](int i) {
        return "ppt/slides/slide" + QByteArray::number(i) + ".xml";
    };
    // 400 records share one compressed stream. Read once per record, the text would repeat up to
    // the cap instead of appearing once.
    EXPECT_EQ(textOf(extractXLSX(write("overlap.xlsx", overlappingArchive(sheet, 400, sheetName)))),
              "Quarterly totals by region");
    EXPECT_EQ(textOf(extractPPTX(write("overlap.pptx", overlappingArchive(slide, 400, slideName)))),
              "Roadmap for the year agenda");
    // The Word fallback, reading headers because the document itself has no text.
    const QByteArray header = test::wordHeaderXml("Header text of the page");
    const QByteArray headers = overlappingArchive(
        header, 400, [](int i) { return "word/header" + QByteArray::number(i) + ".xml"; },
        {{"word/document.xml", test::wordDocumentXml({})}});
    // The fallback returns an optional; value_or turns a missing result into a failed comparison
    // instead of an invalid access.
    EXPECT_EQ(WordFallbackReader::plainText(headers).value_or(QString()).trimmed(),
              "Header text of the page");
    // Two records of one name: the first is the part, read once.
    const QByteArray twice = test::ZipBuilder()
                                 .addDeflated("ppt/slides/slide1.xml", slide)
                                 .addDeflated("ppt/slides/slide1.xml", test::slideXml({"other"}))
                                 .build();
    EXPECT_EQ(textOf(extractPPTX(write("twice.pptx", twice))), "Roadmap for the year agenda");
}

TEST_F(OfficeTextTest, SlidesAreReadByNumber) {
    QList<QByteArray> slides;
    // Twelve slides are enough to tell number order from string order, in which slide10.xml would
    // come before slide2.xml.
    for (int i = 1; i <= 12; ++i)
        slides.append(test::slideXml({QString("Slide%1").arg(i), "agenda"}));
    // Written to the archive out of order.
    const QByteArray pptx = test::pptxPackage(slides, {11, 0, 9, 1, 2, 3, 10, 4, 5, 6, 7, 8});
    QStringList expected;
    for (int i = 1; i <= 12; ++i) expected << QString("Slide%1 agenda").arg(i);
    EXPECT_EQ(textOf(extractPPTX(write("deck.pptx", pptx))), expected.join(' '));

    QByteArray damaged = pptx;
    // A part whose method the reader does not handle is left out while the other slides keep their
    // order; index 2 of the expected list is slide 3.
    setCentralMethod(damaged, "ppt/slides/slide3.xml", 12);
    expected.removeAt(2);
    EXPECT_EQ(textOf(extractPPTX(write("damaged.pptx", damaged))), expected.join(' '));
}

TEST_F(OfficeTextTest, PresentationCases) {
    // Joined, the two slides give "Hi there", whose 8 characters are too few to count as text.
    const QByteArray tiny = test::pptxPackage({test::slideXml({"Hi"}), test::slideXml({"there"})});
    EXPECT_EQ(extractPPTX(write("tiny.pptx", tiny)), Extraction::noTextFound());

    // Names without a number, or whose numeric characters do not read as a decimal
    // integer (a superscript two, too many digits), count as 0 and keep their
    // directory order.
    const QByteArray odd =
        test::ZipBuilder()
            .addDeflated("ppt/slides/slide2.xml", test::slideXml({"second slide"}))
            .addDeflated("ppt/slides/slideX.xml", test::slideXml({"unnumbered one"}))
            .addDeflated("ppt/slides/slide3\xc2\xb2.xml", test::slideXml({"superscript"}))
            .addDeflated("ppt/slides/slide.xml", test::slideXml({"unnumbered two"}))
            .addDeflated("ppt/slides/_rels/slide2.xml.rels", "<t>never</t>")
            .addDeflated("ppt/slides/slide007.xml", test::slideXml({"seventh slide"}))
            .addDeflated("ppt/slides/slide1.xml", test::slideXml({"first slide"}))
            .addDeflated("ppt/slides/slide99999999999999999999.xml", test::slideXml({"huge"}))
            .build();
    // The four names that count as 0 lead, in the order they were added; then come 1, 2 and 007,
    // which reads as 7. The t element in the _rels part is not a slide's text and stays out.
    EXPECT_EQ(textOf(extractPPTX(write("odd.pptx", odd))),
              "unnumbered one superscript unnumbered two huge first slide second slide "
              "seventh slide");
}

TEST_F(OfficeTextTest, RtfDocuments) {
    const QByteArray table = test::rtfDocument(
        "\\pard Statement for Caf\\'e9 M\\u252?ller\\par"
        "\\trowd\\cellx2000\\cellx4000\\intbl Item\\cell Price\\cell\\row"
        "\\trowd\\cellx2000\\cellx4000\\intbl Tea\\cell \\u8364?4.50\\cell\\row\\pard\\par");
    EXPECT_EQ(textOf(extractRTF(write("table.rtf", table))),
              QString::fromUtf8("Statement for Café Müller Item Price Tea €4.50"));
    // This text is long enough but lacks the RTF header; the next file is real RTF with only two
    // characters of text.
    EXPECT_EQ(extractRTF(write("fake.rtf", "This is not RTF, only plain text in a file.")),
              Extraction::noTextFound());
    EXPECT_EQ(extractRTF(write("short.rtf", test::rtfDocument("Hi"))), Extraction::noTextFound());
}

}  // namespace
}  // namespace orvik
