/*
 * Feeds RTF byte strings to RtfText::plainText and compares the text that comes back, from single
 * control words up to whole documents, damaged input and very long runs. Tests of the conversion
 * go through the read helper, which folds a refusal into a marker string; tests of refusal, of the
 * stopping limit and of survival call plainText directly, because there the optional itself or the
 * second argument matters. The tests share no state and can run in any order. The one that limits
 * memory does its work in a child process, since the limit would otherwise hold for the tests
 * after it.
 */
#include "extraction/rtf_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "fixtures/office_fixtures.h"
#include "test_support.h"

namespace orvik {
namespace {

QString read(const QByteArray& rtf) {
    return RtfText::plainText(rtf).value_or(QStringLiteral("<none>"));
}

TEST(RtfTextTest, ConvertsControlWordsGroupsAndEscapes) {
    struct Case {
        const char* what;
        QByteArray rtf;
        QString expected;
    };
    const Case cases[] = {
        {"plain text and paragraphs", "{\\rtf1 Hello\\par World}", "Hello\nWorld"},
        {"delimiter space is eaten, others kept", "{\\rtf1 \\b bold\\b0  normal}", "bold normal"},
        {"line and tab", "{\\rtf1 a\\line b\\tab c}", "a\nb\tc"},
        {"literal braces and backslash", "{\\rtf1 \\{x\\} \\\\y}", "{x} \\y"},
        {"source line breaks mean nothing", "{\\rtf1 wo\r\nrd}", "word"},
        {"escaped newline is a paragraph", "{\\rtf1 a\\\nb}", "a\nb"},
        {"hex escape in the document code page", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}",
         QString::fromUtf8("café €")},
        {"hex escape in Cyrillic code page",
         "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", QString::fromUtf8("Привет")},
        {"Mac Roman code page", "{\\rtf1\\mac caf\\'8e}", QString::fromUtf8("café")},
        {"DOS code page", "{\\rtf1\\pc caf\\'82}", QString::fromUtf8("café")},
        {"font charset decides the code page",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 Greek;}}"
         "\\f1 \\'e1\\'e2\\f0  \\'e9}",
         QString::fromUtf8("αβ é")},
        {"double-byte code page with a literal trail byte",
         "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'83e}", QString::fromUtf8("あテ")},
        {"unicode escape skips its fallback", "{\\rtf1\\uc1 na\\u239?ve \\u8220\\'93q\\u8221\\'94}",
         QString::fromUtf8("naïve “q”")},
        {"negative unicode and surrogate pairs", "{\\rtf1 \\u-10179?\\u-8704?}",
         QString::fromUtf8("😀")},
        {"uc0 skips nothing", "{\\rtf1\\uc0 \\u233 x}", QString::fromUtf8("éx")},
        {"uc2 skips two", "{\\rtf1\\uc2 \\u233\\'65\\'65x}", QString::fromUtf8("éx")},
        {"fallback count ends at a group", "{\\rtf1\\uc3 \\u233{b}c}", QString::fromUtf8("ébc")},
        {"symbols", "{\\rtf1 a\\~b\\-c\\_d\\emdash\\endash\\bullet\\lquote\\rquote}",
         QString::fromUtf8("a\u00a0bc\u2011d—–•‘’")},
        {"skipped destinations",
         "{\\rtf1{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red1;}{\\stylesheet{\\s1 Heading;}}"
         "{\\info{\\title T}{\\author A}}{\\*\\generator G;}{\\*\\unknown U}"
         "{\\pict\\pngblip 89504e47}{\\header Head}{\\footer Foot}Body}",
         "Body"},
        {"binary data is skipped", QByteArray("{\\rtf1 a{\\pict\\bin5 }{}\\}b}c}"), "ac"},
        {"field shows its result",
         "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}", "link"},
        {"unicode pair shows the unicode half", "{\\rtf1 {\\upr{plain}{\\*\\ud{\\u945?}}}}",
         QString::fromUtf8("α")},
        {"text box of a shape, not its fallback",
         "{\\rtf1 {\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 255}}{\\shptxt boxed}}"
         "{\\shprslt boxed}}}",
         "boxed"},
        {"table cells and rows",
         "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl Name\\cell Amount\\cell\\row"
         "\\trowd\\cellx1000\\cellx2000\\intbl Tea\\cell 4.50\\cell\\row}",
         "Name\tAmount\t\nTea\t4.50\t\n"},
        {"as a Mac text editor writes it",
         "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2709\n\\cocoatextscaling0\\cocoaplatform0"
         "{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\fnil\\fcharset0 Menlo-Regular;}\n"
         "{\\colortbl;\\red255\\green255\\blue255;}\n{\\*\\expandedcolortbl;;}\n"
         "\\paperw11900\\paperh16840\\vieww11520\\viewh8400\\viewkind0\n"
         "\\pard\\tx566\\pardirnatural\\partightenfactor0\n\n\\f0\\fs24 \\cf0 Dear Sir,\\\n\\\n"
         "Caf\\'e9 \\uc0\\u8364 5\\\n\\f1 code}",
         QString::fromUtf8("Dear Sir,\n\nCafé €5\ncode")},
        {"list numbers are shown",
         "{\\rtf1{\\listtext\\pard\\plain 1.\\tab}First\\par{\\pntext\\f0 \\'b7\\tab}Second\\par}",
         QString::fromUtf8("1.\tFirst\n·\tSecond\n")},
        {"truncated document keeps its text", "{\\rtf1 cut off {\\b here", "cut off here"},
        {"text after the closing brace is ignored", "{\\rtf1 in} out", "in"},
        {"leading white space is allowed", "\r\n {\\rtf1 ok}", "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(c.rtf), c.expected);
    }
}

// White space may precede the opening brace, as the table above shows, but a UTF-8 byte order mark
// may not. A group that starts with another control word, or is cut before \rtf is complete, is
// refused too.
TEST(RtfTextTest, RejectsWhatIsNotRtf) {
    for (const QByteArray& bytes : {QByteArray(), QByteArray("plain text"), QByteArray("{\\rt"),
                                    QByteArray("{\\pict}"), QByteArray("\xef\xbb\xbf{\\rtf1 x}")}) {
        SCOPED_TRACE(bytes.constData());
        EXPECT_FALSE(RtfText::plainText(bytes));
    }
}

// The space after {\b Invoice} is text, since it follows a brace and not a control word, while the
// one after the first \par is a delimiter and vanishes. The last \par leaves a newline at the end.
TEST(RtfTextTest, ReadsAWordProcessorDocument) {
    const QByteArray rtf = test::rtfDocument(
        "\\pard\\sa200\\f0\\fs22 {\\b Invoice} 2024-117\\par "
        "Caf\\'e9 Central, Stra\\u223?e 1\\par");
    EXPECT_EQ(read(rtf), QString::fromUtf8("Invoice 2024-117\nCafé Central, Straße 1\n"));
}

// The second argument is a point to stop at, not an exact length: the result may run past 8000 but
// must remain a prefix of the full conversion.
TEST(RtfTextTest, StopsEarlyWithoutChangingTheStart) {
    const QByteArray rtf = test::rtfDocument(test::rtfProseBody(200000));
    const QString whole = *RtfText::plainText(rtf);
    const QString early = *RtfText::plainText(rtf, 8000);
    EXPECT_LT(early.size(), whole.size());
    EXPECT_GT(early.size(), 8000);
    EXPECT_TRUE(whole.startsWith(early));
}

// Nothing is asserted about the text here; returning from each call is the whole requirement. The
// appended group announces 99999999 binary bytes that do not exist, so the skip has to be held to
// the real end of the input.
TEST(RtfTextTest, SurvivesGarbage) {
    const QByteArray rtf = test::rtfDocument(test::rtfProseBody(3000) + "{\\*\\x{\\bin99999999 }");
    for (qsizetype length = 0; length <= rtf.size(); length += 7) {
        // The prefix gets a buffer of its own. In a view into rtf, the bytes after the cut would
        // still be there and would hide a read past the end.
        const QByteArray exact(rtf.constData(), length);
        RtfText::plainText(exact);
    }
    RtfText::plainText("{\\rtf1 \\'");
    RtfText::plainText("{\\rtf1 \\'4");
    RtfText::plainText("{\\rtf1 \\u");
    RtfText::plainText("{\\rtf1 \\bin");
    RtfText::plainText("{\\rtf1 \\u99999999999999999999 x\\uc-5 \\u-99999999 y}");
    RtfText::plainText("{\\rtf1 \\ansicpg999999 \\'80\\'81}");
    SUCCEED();
}

TEST(RtfTextTest, PlainTextAfterAnEscapedByteStopsAtTheLimit) {
    if (!test::addressSpaceCapsWork()) GTEST_SKIP() << "no address-space cap in this build";
    // The threadsafe style runs the test program afresh for the child instead of only forking, so
    // the child does not start with the parent's memory. Its exit code tells the outcome: 2 if the
    // cap could not be set, 1 for wrong text, 0 for success. The input is built before the cap is
    // set; decoding all of it to UTF-16 would take about 128 MB by itself, so only a reader that
    // stops early fits.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // One escaped byte, then 64 MB of plain text: it must be read as it goes, as the same
    // text without the escape is, and stop once there is enough of it.
    EXPECT_EXIT(
        {
            const QByteArray rtf =
                "{\\rtf1\\ansi caf\\'e9 " +
                QByteArray("Minutes of the meeting. ").repeated((64 << 20) / 24) + "}";
            if (!test::capAddressSpace(128 << 20)) std::exit(2);
            const std::optional<QString> text = RtfText::plainText(rtf, 8000);
            std::exit(text && text->startsWith(QString::fromUtf8("café Minutes")) &&
                              text->size() > 8000 && text->size() < 100000
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RtfTextTest, LongRunsOfEscapedBytesDecodeAsTheyWould) {
    // Runs far longer than the reader keeps pending, in single- and double-byte code pages.
    const QByteArray latin = QByteArray("caf\\'e9 ").repeated(5000);
    EXPECT_EQ(read("{\\rtf1\\ansi\\ansicpg1252 " + latin + "}"),
              QString::fromUtf8("café ").repeated(5000));
    // Each repetition is three escaped bytes and one literal byte, forming two characters.
    // Wherever the reader empties its pending bytes, it must not part a lead byte from its trail
    // byte, or the text goes wrong from there on.
    const QByteArray japanese = QByteArray("\\'82\\'a0\\'83e").repeated(30000);
    EXPECT_EQ(read("{\\rtf1\\ansi\\ansicpg932 " + japanese + "}"),
              QString::fromUtf8("あテ").repeated(30000));
    // The same double-byte decoding, but with 80,000 raw bytes above 0x7F and no escapes at all.
    const QByteArray raw = QByteArray("\x82\xa0").repeated(40000);
    EXPECT_EQ(read("{\\rtf1\\ansi\\ansicpg932 " + raw + "}"),
              QString::fromUtf8("あ").repeated(40000));
}

}  // namespace
}  // namespace orvik
