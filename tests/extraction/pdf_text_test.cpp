#include "extraction/pdf_text.h"

#include <gtest/gtest.h>
#include <poppler-qt6.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <climits>
#include <functional>
#include <thread>

#include "extraction/content_extractor.h"
#include "extraction/extract_content.h"
#include "extraction/pdf_page_source.h"
#include "extraction/text_recognizer.h"
#include "fixtures/pdf_fixtures.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "platform/text.h"
#include "test_support.h"

namespace orvik {
namespace {

using test::FixturePage;

// Counts what the reader asks of a document, optionally answering recognition itself.
class CountingSource final : public PdfPageSource {
public:
    explicit CountingSource(std::unique_ptr<PdfPageSource> inner) : inner_(std::move(inner)) {}
    // While this is empty, recognition goes to the wrapped source; once set, it answers instead,
    // so the text is known in advance and no engine runs. Calls are counted either way.
    std::function<QString(int)> recognition;
    int textCalls = 0;
    int recognitionCalls = 0;

    int pageCount() const override { return inner_->pageCount(); }
    std::optional<QString> pageText(int index) override {
        ++textCalls;
        return inner_->pageText(index);
    }
    std::optional<QString> recognisePage(int index) override {
        ++recognitionCalls;
        if (recognition) return recognition(index);
        return inner_->recognisePage(index);
    }

private:
    std::unique_ptr<PdfPageSource> inner_;
};

// Pages held in memory; those from `missingFrom` on cannot be had.
class MemorySource final : public PdfPageSource {
public:
    QStringList layers;
    QStringList recognised;
    // INT_MAX means that no page is missing. A request for a missing page still counts as a call,
    // so a walk that ends at index 2 shows three calls.
    int missingFrom = INT_MAX;
    int recognitionCalls = 0;

    int textCalls = 0;

    int pageCount() const override { return int(layers.size()); }
    std::optional<QString> pageText(int index) override {
        ++textCalls;
        if (index >= missingFrom) return std::nullopt;
        return layers.value(index);
    }
    std::optional<QString> recognisePage(int index) override {
        ++recognitionCalls;
        if (index >= missingFrom) return std::nullopt;
        // value() gives an empty string beyond the end of the list, so a page without an entry
        // reads as blank; only `missingFrom` makes a page unavailable.
        return recognised.value(index);
    }
};

QString textOf(const Extraction& extraction) {
    // Expects content to be text, as it is for PDFs. An outcome without content becomes an empty
    // string, so tests that care about the difference compare the Extraction itself.
    return extraction.isContent() ? extraction.fileContent().asText().text : QString();
}

// The reader's outcome when it takes the whole text layer, as the design reads it.
Extraction readWhole(PdfPageSource& pages) {
    QStringList layer;
    for (int i = 0; i < pages.pageCount(); ++i) layer.append(pages.pageText(i).value_or(QString()));
    // The newline between pages keeps the last word of one page from merging with the first word
    // of the next, which would change the word count of the language test.
    const QString whole = layer.join(QLatin1Char('\n'));
    if (ContentExtractor::looksLikeText(whole)) return ContentExtractor::finishText(whole);
    QStringList texts;
    qsizetype total = 0;
    // The total is checked before a page is taken, so the page that reaches the cap is still added
    // whole and finishText does the cutting.
    for (int i = 0; i < pages.pageCount() && total < ContentExtractor::kMaxTextLength; ++i) {
        // Needs a source that can recognise each page it is asked for, since a missing one has no
        // value to take.
        texts.append(*pages.recognisePage(i));
        // Counts user-perceived characters, not code units, and leaves out the joining spaces.
        total += text::graphemeCount(texts.last());
    }
    return ContentExtractor::finishText(texts.join(QLatin1Char(' ')));
}

class PdfTextTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) { return dir_.write(name, bytes); }
    QString missingPath() const { return dir_.filePath(QStringLiteral("missing.pdf")); }
    std::unique_ptr<CountingSource> open(const QString& path) {
        auto inner = PdfPageSource::open(path);
        // A document that cannot be opened stays null instead of being wrapped, so ASSERT_TRUE on
        // the result can report it.
        if (!inner) return nullptr;
        return std::make_unique<CountingSource>(std::move(inner));
    }

    test::TempDir dir_;
};

TEST_F(PdfTextTest, ReadsTextLayerInEachLanguageWithoutRendering) {
    const struct {
        const char* language;
        const char* word;
    } cases[] = {{"en", "furniture"}, {"nl", "bestelling"}, {"es", "jardín"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const QString prose = test::sampleProse(QString::fromLatin1(c.language), 1200);
        const QString path = write(QStringLiteral("layer.pdf"), test::textLayerPdf({prose}));
        auto pages = open(path);
        ASSERT_TRUE(pages);
        const Extraction result = ContentExtractor::extractPDF(*pages);
        EXPECT_EQ(pages->recognitionCalls, 0);
        // Qt draws "fi" as a ligature, and the layer keeps it.
        EXPECT_EQ(textOf(result).normalized(QString::NormalizationForm_KC),
                  textOf(ContentExtractor::finishText(prose)));
        EXPECT_TRUE(textOf(result).contains(QString::fromUtf8(c.word)));
        // The overload that takes a path must give the same outcome as the one given an open
        // source.
        EXPECT_EQ(ContentExtractor::extractPDF(path), result);
    }
}

TEST_F(PdfTextTest, RecognisesPagesWhenTheLayerIsNotLanguage) {
    const QString scan = test::sampleProse(QStringLiteral("en"), 300);
    // Two kinds of layer that are not language: invented words, and numbers without a single word.
    const char* layers[] = {"Xqzt vbrk plomf grzn wqty zxcv bnmq lkjh frtg yhnb ujmk iolp",
                            "2024 17 0042 381.50 12/03 77 1999 4 410 3.14 88 0001 6 2718"};
    for (const char* layer : layers) {
        SCOPED_TRACE(layer);
        const QString path = write(QStringLiteral("mixed.pdf"),
                                   test::pdfWithPages({{.layerText = QString::fromLatin1(layer),
                                                        .scanText = scan,
                                                        .pointSize = 12,
                                                        .hiddenLayer = true}}));
        auto pages = open(path);
        ASSERT_TRUE(pages);
        const QString text = textOf(ContentExtractor::extractPDF(*pages));
        EXPECT_EQ(pages->recognitionCalls, 1);
        // Recognition may misread a character, so the text is compared by accuracy and not for
        // equality. The missing "plomf" then shows that nothing of the rejected layer was mixed
        // in.
        EXPECT_GT(test::characterAccuracy(text, scan), 0.95) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("plomf")));
    }
}

TEST_F(PdfTextTest, ShortLanguageLayerIsFinalWithoutRecognition) {
    // The scan would give plenty of text, but a layer that passes the test decides.
    const QString path = write(QStringLiteral("end.pdf"),
                               test::pdfWithPages({{.layerText = QStringLiteral("the end"),
                                                    .scanText = test::sampleProse("en", 300),
                                                    .pointSize = 12}}));
    auto pages = open(path);
    ASSERT_TRUE(pages);
    // "the end" passes the language test through its stop word, yet its 7 characters are too few
    // for a result. The outcome is no text, and the readable scan is not tried.
    EXPECT_EQ(ContentExtractor::extractPDF(*pages), Extraction::noTextFound());
    EXPECT_EQ(pages->recognitionCalls, 0);
}

TEST_F(PdfTextTest, RecognisesScansInEachLanguageAndJoinsThePages) {
    // Three short scanned pages: all are read, in order, joined with one space.
    const QStringList prose = {test::sampleProse("en", 100), test::sampleProse("nl", 100),
                               test::sampleProse("es", 100)};
    const QString path = write(QStringLiteral("scan.pdf"), test::scannedPdf(prose, 12));
    auto pages = open(path);
    ASSERT_TRUE(pages);
    const QString text = textOf(ContentExtractor::extractPDF(*pages));
    EXPECT_EQ(pages->recognitionCalls, 3);
    EXPECT_GT(test::characterAccuracy(text, prose.join(QLatin1Char(' '))), 0.97)
        << text.toStdString();
    for (const char* word : {"furniture", "tuinset", "pedido"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << " in " << text.toStdString();
    // The words were checked for presence above, so an index of -1 for a missing word cannot let
    // these order checks pass unnoticed.
    EXPECT_LT(text.indexOf(QStringLiteral("furniture")), text.indexOf(QStringLiteral("tuinset")));
    EXPECT_LT(text.indexOf(QStringLiteral("tuinset")), text.indexOf(QStringLiteral("pedido")));
}

TEST_F(PdfTextTest, FiveReadersRecogniseAtOnce) {
    // Each worker thread has its own engine; reading together gives what reading alone does.
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        // Small pages keep the recognition short.
        const FixturePage page = {.scanText = test::sampleProse(i % 2 ? "nl" : "en", 120, i),
                                  .pointSize = 12};
        paths.append(write(QStringLiteral("scan-%1.pdf").arg(i),
                           test::pdfWithPages({page}, QPageSize(QPageSize::A6))));
    }
    QList<Extraction> alone;
    for (const QString& path : paths) alone.append(ContentExtractor::extractPDF(path));
    // Filled before the threads start and shared with no other list, so operator[] in the threads
    // neither grows nor detaches it, and each thread writes only its own element.
    QList<Extraction> together(5, Extraction::noTextFound());
    std::vector<std::thread> threads;
    for (int i = 0; i < 5; ++i)
        threads.emplace_back([&, i] { together[i] = ContentExtractor::extractPDF(paths[i]); });
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < 5; ++i) {
        // Without this check, five readers that all failed in the same way would count as
        // agreeing.
        EXPECT_TRUE(alone[i].isContent()) << i;
        EXPECT_EQ(together[i], alone[i]) << i;
    }
}

// The walk adds each page's raw recognised characters (white space included, clusters
// not code units) and stops once the total is 8000 or more.
TEST_F(PdfTextTest, RecognitionStopsAfterThePageThatReachesTheCap) {
    // One character in two code units. 3000 of them are 6000 units, so counting units would end
    // the walk after two pages (12,000) instead of three (9000 characters).
    const QString acute = QStringLiteral("e\u0301");
    // With 3000 characters a page the totals run 3000, 6000, 9000, so the third page is the last.
    // Two pages of 4000 reach 8000 exactly and stop; 3999 + 4000 = 7999 goes on, which also shows
    // that the joining space is not counted. The white-space pages hold 10 + 2990 characters and
    // would need many more calls if they were collapsed before counting.
    const struct {
        const char* name;
        QStringList pages;
        int missingFrom;
        int expectedCalls;
    } cases[] = {
        {"3000 characters a page", QStringList(40, QString(3000, u'a')), INT_MAX, 3},
        {"white space counts", QStringList(40, QStringLiteral("page text ") + QString(2990, u' ')),
         INT_MAX, 3},
        {"characters, not code units", QStringList(40, acute.repeated(3000)), INT_MAX, 3},
        {"exactly 8000 stops", QStringList(5, QString(4000, u'b')), INT_MAX, 2},
        {"7999 goes on", QStringList{QString(3999, u'c')} + QStringList(4, QString(4000, u'd')),
         INT_MAX, 3},
        {"empty pages go on", QStringList{"", "", "a short page of text", "", "the last page"},
         INT_MAX, 5},
        {"a page that cannot be had ends the walk",
         QStringList{"the first page of text", "the second page", "never read"}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource pages;
        // Empty layers fail the language test, which sends each case to recognition.
        pages.layers = QStringList(c.pages.size(), QString());
        pages.recognised = c.pages;
        pages.missingFrom = c.missingFrom;
        const Extraction result = ContentExtractor::extractPDF(pages);
        EXPECT_EQ(pages.recognitionCalls, c.expectedCalls);
        // The call that finds a page missing adds no text: with missingFrom 2 and three calls, two
        // pages make up the result.
        const int read = std::min(c.expectedCalls, c.missingFrom);
        EXPECT_EQ(result,
                  ContentExtractor::finishText(c.pages.mid(0, read).join(QLatin1Char(' '))));
    }
}

TEST_F(PdfTextTest, OnlyPagesThatShowNothingAreLeftUnrecognised) {
    const auto document = Poppler::Document::load(write("blank.pdf", test::blankPagesPdf(3)));
    ASSERT_TRUE(document);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ContentExtractor::pageShowsNothing(*document->page(i)));
    // A blank page adds nothing to the total, so the cap cannot end the walk before the last of
    // the 300 pages.
    EXPECT_EQ(ContentExtractor::extractPDF(write("blank.pdf", test::blankPagesPdf(300))),
              Extraction::noTextFound());

    // Anything recognition could read shows at the reduced size: small print drawn or
    // scanned, and a lone full stop on a scan.
    const QList<test::FixturePage> marked = {
        {QStringLiteral("Invoice 2025-0042"), {}, 6},
        {{}, QStringLiteral("Invoice 2025-0042"), 6},
        {{}, QStringLiteral("."), 8},
    };
    const auto pages = Poppler::Document::load(write("marked.pdf", test::pdfWithPages(marked)));
    ASSERT_TRUE(pages);
    for (int i = 0; i < pages->numPages(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(ContentExtractor::pageShowsNothing(*pages->page(i)));
    }
}

TEST_F(PdfTextTest, NotAReadablePdfGivesNoTextFound) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut.pdf", test::textLayerPdf({test::sampleProse("en", 600)}).left(400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContentExtractor::extractPDF(write(QString::fromLatin1(c.name), c.bytes)),
                  Extraction::noTextFound());
    }
    EXPECT_EQ(ContentExtractor::extractPDF(missingPath()), Extraction::noTextFound());
}

// A PDF whose end does not point at its cross-reference table is rebuilt by poppler from
// the whole file; beyond the bound it is refused at once, with a message for its row.
TEST_F(PdfTextTest, ALargePdfWithoutItsTableFailsInsteadOfBeingRebuilt) {
    test::freshDefaults();
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("en"));
    const Extraction refused = Extraction::unreadable(QStringLiteral(
        "This PDF is damaged or incomplete, and too large to repair while reading it."));
    const QString prose = test::sampleProse(QStringLiteral("en"), 600);
    const QByteArray whole = test::textLayerPdf({prose});
    QByteArray wrongOffset = whole;
    // Cut before its last line but one, as a download is cut short.
    const qsizetype keyword = wrongOffset.lastIndexOf("startxref");
    ASSERT_GT(keyword, 0);
    wrongOffset.replace(keyword + 10, wrongOffset.indexOf('\n', keyword + 10) - keyword - 10, "5");

    const QString zeros = dir_.filePath(QStringLiteral("zeros.pdf"));
    {
        // The header line, then a sparse megabyte of zeros.
        QFile file(zeros);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("%PDF-1.7\n"), 9);
        ASSERT_TRUE(file.resize(1024 * 1024));
    }
    const struct {
        const char* name;
        QString path;
        qint64 bound;
        Extraction::Kind expected;
    } cases[] = {
        {"header then zeros", zeros, 64 * 1024, Extraction::Kind::unreadable},
        {"header then zeros, within the bound", zeros, 2 * 1024 * 1024,
         Extraction::Kind::noTextFound},
        {"whole, larger than the bound", write("whole.pdf", whole), 1024,
         Extraction::Kind::content},
        {"end cut off", write("cut.pdf", whole.left(keyword)), 1024, Extraction::Kind::unreadable},
        {"end cut off, within the bound", write("cut.pdf", whole.left(keyword)), 1024 * 1024,
         Extraction::Kind::content},
        {"pointing elsewhere", write("wrong.pdf", wrongOffset), 1024, Extraction::Kind::unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfPageSource::setMaxRepairedBytesForTesting(c.bound);
        const Extraction result = ContentExtractor::extractPDF(c.path);
        EXPECT_EQ(result.kind(), c.expected);
        if (c.expected == Extraction::Kind::unreadable) {
            EXPECT_EQ(result, refused);
        }
    }
    PdfPageSource::setMaxRepairedBytesForTesting(0);
}

TEST_F(PdfTextTest, ZeroPagesGiveNoTextFound) {
    const QString path = write(QStringLiteral("zero.pdf"), test::zeroPagePdf());
    auto pages = open(path);
    ASSERT_TRUE(pages);  // a readable document, just without pages
    EXPECT_EQ(pages->pageCount(), 0);
    EXPECT_EQ(ContentExtractor::extractPDF(*pages), Extraction::noTextFound());
    EXPECT_EQ(pages->recognitionCalls, 0);
}

TEST_F(PdfTextTest, AiFilesAreReadLikePdfs) {
    const QString prose = test::sampleProse(QStringLiteral("nl"), 400);
    const struct {
        const char* name;
        QByteArray bytes;
        Extraction expected;
    } cases[] = {
        {"PDF-compatible", test::textLayerPdf({prose}), ContentExtractor::finishText(prose)},
        {"PostScript only", QByteArray("%!PS-Adobe-3.0\n%%Creator: Illustrator\n%%EOF\n"),
         Extraction::noTextFound()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes through extractContent, so the choice of the PDF reader for an .ai file is covered
        // too. A file with only PostScript gives no text, although its source is readable ASCII.
        EXPECT_EQ(extractContent(write(QStringLiteral("drawing.ai"), c.bytes)), c.expected);
    }
}

TEST_F(PdfTextTest, EarlyStopGivesTheResultOfTheWholeLayer) {
    // Ten pages of about 1500 characters: the cap falls inside the sixth page.
    QStringList prose;
    for (int i = 0; i < 10; ++i) prose.append(test::sampleProse(QStringLiteral("en"), 1500, i));
    const QString path = write(QStringLiteral("long.pdf"), test::textLayerPdf(prose, 9));
    auto pages = open(path);
    ASSERT_TRUE(pages);
    const Extraction result = ContentExtractor::extractPDF(*pages);
    // Five pages give about 7500 characters and six about 9000, so the sixth is the first to pass
    // the cap and the last four are not asked for.
    EXPECT_EQ(pages->textCalls, 6);
    auto whole = open(path);
    EXPECT_EQ(result, readWhole(*whole));
    EXPECT_EQ(text::graphemeCount(textOf(result)), ContentExtractor::kMaxTextLength);
}

TEST_F(PdfTextTest, EarlyStopOnAFailedTestGoesToRecognition) {
    // The first 200 words end inside the second page and hold no stop word; the prose
    // after them cannot rescue the layer.
    QString gibberish;
    // Each word is "zork" plus a letter from a to z. At 120 words a page, word 200 is the 80th of
    // the second page, still ahead of the prose that follows there.
    for (int i = 0; i < 120; ++i) gibberish += QStringLiteral("zork%1 ").arg(QChar(u'a' + i % 26));
    const QStringList layers = {gibberish, gibberish + test::sampleProse("en", 800),
                                test::sampleProse("en", 1500), test::sampleProse("en", 1500)};
    const QString path = write(QStringLiteral("odd.pdf"), test::textLayerPdf(layers, 9));
    auto pages = open(path);
    ASSERT_TRUE(pages);
    // Fixed answers make the recognised text the same for both sources and keep the engine out of
    // the comparison.
    pages->recognition = [](int index) { return QStringLiteral("recognised page %1 ").arg(index); };
    const Extraction result = ContentExtractor::extractPDF(*pages);
    // After 200 words without a stop word the test has failed for good, so pages three and four
    // are not read.
    EXPECT_EQ(pages->textCalls, 2);
    auto whole = open(path);
    whole->recognition = pages->recognition;
    EXPECT_EQ(result, readWhole(*whole));
    EXPECT_TRUE(textOf(result).startsWith(QStringLiteral("recognised page 0 recognised page 1")));
}

// The stop-word test sees exactly the first 200 words of two letters or more, which may
// end anywhere, also right at a page end; one-letter words and digits do not count.
TEST_F(PdfTextTest, EarlyStopWaitsForTheTwoHundredthWord) {
    // Each plain item holds one word that counts, "zork", as "y" has one letter and "42" none;
    // each stop item is one hit. So words(184, 15) gives 199 counted words with 15 hits.
    auto words = [](int plain, int stops) {
        QStringList list;
        for (int i = 0; i < plain; ++i) list.append(QStringLiteral("zork y 42"));
        for (int i = 0; i < stops; ++i) list.append(QStringLiteral("the"));
        return list.join(QLatin1Char(' '));
    };
    // Sixteen hits among the first 200 words pass and fifteen do not. The third case would fail if
    // all 600 words counted (16 / 600). In the last, 200 pages of one word each fill the sample
    // without a hit, so the 17 stop words after them come too late.
    const struct {
        const char* name;
        QStringList layers;
        bool readsLikeText;
    } cases[] = {
        // 15 hits in 199 words; the 200th, a hit, comes on the next page: 16 / 200.
        {"hit on the next page", {words(184, 15), words(0, 1) + ' ' + words(400, 0)}, true},
        {"miss on the next page", {words(184, 15), words(401, 0)}, false},
        // 16 hits in the first 200 words, none in the next 400.
        {"decided on the first page", {words(184, 16), words(400, 0), words(400, 0)}, true},
        {"one word per page", QStringList(200, QStringLiteral("zork")) << words(0, 17), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource pages;
        pages.layers = c.layers;
        for (qsizetype i = 0; i < c.layers.size(); ++i)
            pages.recognised.append(QStringLiteral("recognised text of page %1").arg(i));
        // readWhole works on its own copy, so its calls do not add to the counts checked on
        // `pages`.
        MemorySource copy = pages;
        const Extraction result = ContentExtractor::extractPDF(pages);
        EXPECT_EQ(result, readWhole(copy));
        // No recognition call at all means that the layer was accepted; any call means that it was
        // rejected.
        EXPECT_EQ(pages.recognitionCalls == 0, c.readsLikeText);
    }
}

// Random layers of words, stop words, digits, odd white space and combining marks:
// the early stop always agrees with reading everything.
TEST_F(PdfTextTest, EarlyStopAgreesWithTheWholeLayerOnRandomDocuments) {
    // Stop words of several languages, one with an accent and one capitalised, so matching has to
    // cope with both.
    const QStringList stops = {"the", "de", "que", "más", "En"};
    // clang-format off
    const QStringList others = {
        "Zorblat", "qx", "a", "y", "1234", "12.50", "x\u0301y", "\u0345a", "l\u2019\u00e9t\u00e9",
        "\u00a0", "\t", "\n\n", "   ", "\u2003", "🙂", "ΣΑΣ", "İstanbul", "-", "word", "e\u0301",
        "\u0600", "\r\n", "thee", "ab"};
    // clang-format on
    QRandomGenerator random(20261218);
    int cutShort = 0;
    for (int round = 0; round < 400; ++round) {
        MemorySource pages;
        // A few long pages, or a great many short ones so that page ends fall right at
        // the 200th word and at the cap.
        const bool shortPages = random.bounded(2) == 0;
        // The upper bound is excluded: 0 to 2999 short pages or 0 to 13 long ones. Documents
        // without pages are therefore included.
        const int pageCount = shortPages ? random.bounded(0, 3000) : random.bounded(0, 14);
        const int density = shortPages ? random.bounded(1, 8) : random.bounded(1, 1500);
        // From no stop words at all to one token in three, so both outcomes of the test
        // come up, often decided inside a page.
        const int stopShare = random.bounded(4) == 0 ? 0 : random.bounded(1, 30);
        for (int p = 0; p < pageCount; ++p) {
            QString page;
            // At most density - 1 tokens: up to 6 on a short page and 1498 on a long one. A
            // density of 1 leaves the pages of the document empty.
            const int length = random.bounded(0, density);
            for (int t = 0; t < length; ++t) {
                const QStringList& from = random.bounded(100) < stopShare ? stops : others;
                page += from[random.bounded(int(from.size()))];
                // About a third of the tokens get no space after them and merge with the next, as
                // "ab" and "the" become "abthe". Word ends thus do not always match token ends,
                // and a combining mark may attach to the token before it.
                if (random.bounded(3) != 0) page += QLatin1Char(' ');
            }
            pages.layers.append(page);
            // Page 0 gets 7 characters repeated 1 to 899 times, so from 7 to 6293. The cap on
            // recognised text is thereby reached after a varying number of pages.
            pages.recognised.append(
                QStringLiteral("page %1 ").arg(p).repeated(random.bounded(1, 900)));
        }
        MemorySource copy = pages;
        ASSERT_EQ(ContentExtractor::extractPDF(pages), readWhole(copy)) << "round " << round;
        // Counts the documents whose layer was not read to the end; without such rounds the
        // comparison above would say nothing about stopping early.
        if (pages.textCalls < pageCount) ++cutShort;
    }
    // Enough of the documents stop early for the comparison to mean something.
    EXPECT_GT(cutShort, 100);
}

TEST_F(PdfTextTest, RendersAtTwiceThePointSize) {
    const QString path =
        write(QStringLiteral("letter.pdf"),
              test::pdfWithPages({{.layerText = QStringLiteral("the page")}}, QPageSize::Letter));
    const auto document = Poppler::Document::load(path);
    ASSERT_TRUE(document);
    const auto page = document->page(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pageSizeF(), QSizeF(612, 792));
    // Two pixels to the point: 612 x 792 points become 1224 x 1584 pixels.
    EXPECT_EQ(ContentExtractor::renderPDFPage(*page).size(), QSize(1224, 1584));
}

// Pages smaller than A4 are read at more than twice their point size, up to 300 dpi, within
// the pixels of an A4 page at 144 dpi; larger ones at twice their point size.
TEST_F(PdfTextTest, RecognitionReadsSmallPagesAtUpToThreeHundredDpi) {
    const struct {
        const char* name;
        QPageSize size;
        double dpi;
    } cases[] = {
        {"letter, a little smaller than A4", QPageSize(QPageSize::Letter), 146.4},
        {"A4", QPageSize(QPageSize::A4), 144},
        {"A5", QPageSize(QPageSize::A5), 203.5},
        {"ticket of 2.8 by 4.2 inches", QPageSize(QSizeF(2.8, 4.2), QPageSize::Inch), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            write(QStringLiteral("page.pdf"),
                  test::pdfWithPages({{.layerText = QStringLiteral("the page")}}, c.size));
        const auto document = Poppler::Document::load(path);
        ASSERT_TRUE(document);
        const auto page = document->page(0);
        ASSERT_TRUE(page);
        EXPECT_NEAR(ContentExtractor::recognitionDpi(*page), c.dpi, 0.5);
        EXPECT_LE(page->pageSizeF().width() / 72 * ContentExtractor::recognitionDpi(*page) *
                      page->pageSizeF().height() / 72 * ContentExtractor::recognitionDpi(*page),
                  double(ContentExtractor::kRecognitionPixels) * 1.01);
    }
}

// A worn scan of a small page in small print, as tickets and old printed cards are: at twice
// its point size its letters are a few pixels high and most of the words are lost.
TEST_F(PdfTextTest, ASmallPageScannedInSmallPrintIsRead) {
    const QString truth = test::sampleProse(QStringLiteral("en"), 1500, 3);
    const QString path = write(QStringLiteral("ticket.pdf"),
                               test::pdfWithPages({{.scanText = truth,
                                                    .pointSize = 4,
                                                    .roughScan = true,
                                                    .scanDpi = 360,
                                                    .marginInches = 0.2}},
                                                  QPageSize(QSizeF(2.8, 4.2), QPageSize::Inch)));
    const QString read = textOf(ContentExtractor::extractPDF(path));
    EXPECT_GE(test::characterAccuracy(read, truth), 0.95) << read.toStdString();
}

TEST_F(PdfTextTest, PosterPageIsRenderedWithinTheCap) {
    // 100 by 50 inches would be 14400 x 7200 pixels at twice the point size.
    const QString path = write(QStringLiteral("poster.pdf"),
                               test::pdfWithPages({{.layerText = QStringLiteral("the poster")}},
                                                  QPageSize(QSizeF(7200, 3600), QPageSize::Point)));
    const auto document = Poppler::Document::load(path);
    ASSERT_TRUE(document);
    const QImage image = ContentExtractor::renderPDFPage(*document->page(0));
    ASSERT_FALSE(image.isNull());
    // The cast comes before the multiplication, so the product is computed in 64 bits. The lower
    // bound of 99 percent shows that the page shrinks no more than the cap demands, and the ratio
    // shows that both sides shrink alike.
    EXPECT_LE(qint64(image.width()) * image.height(), ContentExtractor::kMaxRenderPixels);
    EXPECT_GT(qint64(image.width()) * image.height(),
              ContentExtractor::kMaxRenderPixels * 99 / 100);
    EXPECT_NEAR(double(image.width()) / image.height(), 2.0, 0.01);
}

TEST_F(PdfTextTest, MissingLanguageDataGivesEmptyTextSilently) {
    const QString path =
        write(QStringLiteral("scan.pdf"), test::scannedPdf({test::sampleProse("en", 200)}, 12));
    test::TempDir emptyData;
    const QByteArray previous = qgetenv("TESSDATA_PREFIX");
    // The environment and stderr belong to the whole process, so both are put back below for later
    // tests. Nothing up to that point may leave the test early: a failing ASSERT here would return
    // with stderr still going to the file.
    qputenv("TESSDATA_PREFIX", emptyData.path().toUtf8() + '/');

    // Catches anything written to stderr while the engine fails to start.
    const QString errPath = emptyData.filePath(QStringLiteral("stderr.txt"));
    // Sends what is already buffered to the real stderr, so that it does not turn up in the
    // capture.
    fflush(stderr);
    const int savedErr = dup(STDERR_FILENO);
    FILE* capture = fopen(errPath.toLocal8Bit().constData(), "w");
    // Redirecting the descriptor, not just the stream, also catches output that a library writes
    // straight to descriptor 2.
    dup2(fileno(capture), STDERR_FILENO);

    // Both variables start with values that the checks below reject, so a thread that set nothing
    // could not pass.
    QString recognised = QStringLiteral("unset");
    bool available = true;
    // A new thread gets a new engine, which looks for the data now.
    std::thread([&] {
        const auto document = Poppler::Document::load(path);
        available = TextRecognizer::available();
        recognised = ContentExtractor::ocrPDFPage(*document->page(0));
    }).join();

    // The flush must come before the descriptor is restored; otherwise buffered messages would go
    // to the real stderr and the capture would look empty.
    fflush(stderr);
    dup2(savedErr, STDERR_FILENO);
    close(savedErr);
    fclose(capture);
    // A null value means that the variable was not set, which is different from set but empty, so
    // it is removed again and not given an empty value.
    if (previous.isNull())
        qunsetenv("TESSDATA_PREFIX");
    else
        qputenv("TESSDATA_PREFIX", previous);

    EXPECT_FALSE(available);
    // QString compares null and empty strings as equal, so this accepts either.
    EXPECT_EQ(recognised, QString());
    QFile err(errPath);
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_EQ(err.readAll(), QByteArray());
}

}  // namespace
}  // namespace orvik
