// Writes the starting corpus of every fuzz target, built from the test fixtures:
//   fuzz_make_seeds OUTPUT_DIR
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <algorithm>

#include "extraction/content_extractor.h"
#include "fixtures/image_fixtures.h"
#include "fixtures/office_fixtures.h"
#include "fixtures/zip_fixtures.h"
#include "suggestion/name_template.h"
#include "workflow/rename_log.h"

using namespace orvik;
using namespace orvik::test;

namespace {

// Set once by main before the first call of seed(), which builds its paths from it.
QString outDir;

// Files are numbered from seed-1 in list order, so a second run into the same folder overwrites
// them. mkpath also creates outDir itself when it is missing.
void seed(const char* target, const QList<QByteArray>& inputs) {
    const QString dir = outDir + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(dir);
    int n = 0;
    for (const QByteArray& input : inputs) {
        QFile file(dir + QStringLiteral("/seed-%1").arg(++n));
        if (file.open(QIODevice::WriteOnly)) file.write(input);
    }
}

// Text targets read a leading selector byte: even means UTF-8.
QList<QByteArray> texts(std::initializer_list<const char*> list) {
    // The zero byte has its lowest bit clear, which fuzz::text reads as UTF-8, and is then dropped
    // from the text. QByteArray(t) stops at the first NUL, so a text with one inside cannot go
    // through here.
    QList<QByteArray> out;
    for (const char* t : list) out << QByteArray(1, '\0') + QByteArray(t);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    outDir = QString::fromLocal8Bit(argv[1]);

    const QByteArray docx = docxWithHeaderAndFooter(
        {{QStringLiteral("Invoice "), QStringLiteral("2025-0042")}, {proseText(300)}},
        QStringLiteral("Acme"), QStringLiteral("Page 1"));
    const QByteArray xlsx =
        xlsxPackage(QStringList{QStringLiteral("Total"), QStringLiteral("Vendor")},
                    {inlineStringSheetXml({QStringLiteral("Q1")}), numberSheetXml({1, 2.5})});
    const QByteArray pptx =
        pptxPackage({slideXml({QStringLiteral("Roadmap"), QStringLiteral("2026")}),
                     slideXml({QStringLiteral("Second")})},
                    {1, 0});
    // One entry of 5 bytes and one of 300, one for each storage method. Of the fixed caps zip_fuzz
    // tries, 0 and 1 are too small for either entry and 1 << 20 has room for both.
    const QByteArray stored = ZipBuilder()
                                  .addStored("a.txt", "hello")
                                  .addDeflated("b.xml", QByteArray(300, 'x'))
                                  .setComment("comment")
                                  .build();
    seed("zip_fuzz", {docx, xlsx, pptx, stored});
    // Besides the whole package, one cut in half, which loses the directory a ZIP keeps at its
    // end, and one without its first 40 bytes, so that every offset recorded in it is 40 too high.
    seed("word_fallback_fuzz", {docx, docx.left(docx.size() / 2), docx.mid(40)});
    seed("xml_collector_fuzz",
         {wordDocumentXml({{QStringLiteral("Hello "), QStringLiteral("world")}}),
          slideXml({QStringLiteral("Title"), QStringLiteral("Body")}),
          sharedStringsXml({QStringLiteral("a"), QStringLiteral("b & c")})});
    seed("rtf_fuzz", {rtfDocument("\\pard Caf\\'e9 \\u8364? \\b bold\\b0\\par}"),
                      rtfDocument(rtfProseBody(600)),
                      rtfDocument("{\\*\\unknown x}{\\fldinst HYPERLINK}\\cell\\tab", "1251")});

    seed("reply_fuzz",
         texts(
             {"Invoice - Squarespace - Hosting\nTAGS: Invoice, squarespace, Hosting, invoice, 2025",
              "NO_CONTENT", "\"`Report: Q1/Q2 2025?`\"", "tags: a,,b,", "It's a 'draft'"}));
    seed("sanitize_fuzz",
         texts({"  \"Report: Q1/Q2 2025?\"  ", "a\tb\u00a0\u00a0c", "''x''", "Invoice.pdf"}));
    // Make and model are split at a NUL, so these are written with explicit sizes.
    seed("exif_fuzz", texts({"2024:05:17 14:03:22", "0000:00:00 00:00:00"}) +
                          QList<QByteArray>{QByteArray("\0Apple\0iPhone 15 Pro", 20),
                                            QByteArray("\0Canon\0Canon EOS R5", 19)});

    // A small picture in every image format, and headers at and beyond the decode bounds;
    // the first byte is the index of the extension in sorted order.
    QStringList extensions = ContentExtractor::imageExtensions().values();
    // Must be the same order as in fuzz::pictureFile, which uses the first byte as an index into
    // its own sorted list. In another order a seed's bytes would be saved under the wrong
    // extension.
    std::sort(extensions.begin(), extensions.end());
    QList<QByteArray> pictures;
    // These files go straight into outDir, which the seed() calls above have created by now.
    const QString scratch = outDir + QStringLiteral("/picture-scratch");
    for (qsizetype i = 0; i < extensions.size(); ++i) {
        const QString path = scratch + QLatin1Char('.') + extensions[i];
        // A format that cannot be written here is skipped, but i still counts it: if index 3
        // fails, the next picture keeps its proper selector 4.
        if (!writeImageFixture(path, extensions[i], quadrantImage(40, 30))) continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) pictures << QByteArray(1, char(i)) + file.readAll();
        // Removed so that only the targets' own folders stay in the output.
        QFile::remove(path);
    }
    const char gif = char(extensions.indexOf(QStringLiteral("gif")));
    const char png = char(extensions.indexOf(QStringLiteral("png")));
    // The claims run from 64 million pixels for 8000 x 8000 to 4,294,836,225 for 65535 x 65535,
    // which no longer fits a signed 32-bit integer. The last one is very wide but low, one billion
    // pixels in all.
    pictures << QByteArray(1, gif) + gifClaiming(8000, 8000)
             << QByteArray(1, gif) + gifClaiming(65535, 65535)
             << QByteArray(1, png) + pngClaiming(65535, 65535)
             << QByteArray(1, png) + pngClaiming(1000000, 1000);
    // Both targets take their input through fuzz::pictureFile, so one list with the same selector
    // bytes serves both.
    seed("image_header_fuzz", pictures);
    seed("image_open_fuzz", pictures);

    QList<NameTemplate> templates = NameTemplate::builtIns();
    // A copy of a built-in with its own id and name, so the encoded list mixes built-in and user
    // templates.
    NameTemplate own = templates.first();
    own.id = QStringLiteral("user-1");
    own.name = QStringLiteral("Mine");
    templates << own;
    seed("template_json_fuzz", {NameTemplate::encodeList(templates), "[]"});

    // A fixed time in UTC keeps the seed the same on every run and in every time zone; the 250
    // milliseconds give it a fractional part.
    const QDateTime when(QDate(2025, 12, 17), QTime(9, 30, 15, 250), QTimeZone::utc());
    RenameLog::Entry plain{
        QStringLiteral("/home/u/scan.pdf"), QStringLiteral("/home/u/Invoice.pdf"), when, {}};
    // The same rename undone a minute later, at 09:31:15.250, so the history has one entry with
    // undoneAt and one without.
    RenameLog::Entry undone = plain;
    undone.undoneAt = when.addSecs(60);
    seed("history_json_fuzz", {RenameLog::encode({plain, undone}), "[]"});
    return 0;
}
