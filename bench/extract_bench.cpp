// Time per document through extractContent, and how much of it is inflating parts.
// Also a dump mode for running real files through the readers:
//   extract_bench --dump PATH...   (files or folders, walked recursively)
// prints one JSON object per line and file.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "extraction/content_extractor.h"
#include "extraction/extract_content.h"
#include "extraction/office_text.h"
#include "extraction/rtf_text.h"
#include "extraction/zip_file.h"
#include "fixtures/office_fixtures.h"
#include "fixtures/zip_fixtures.h"
#include "platform/defaults.h"
#include "test_support.h"

namespace {

using namespace orvik;

// ---- fixtures, written once into a temporary folder

struct Fixtures {
    QTemporaryDir dir;
    QString docx, xlsx, pptx, rtf;
    // Kept in memory beside the files: extractFile works from a path, while the inflate and
    // whole-conversion runs work straight from these bytes.
    QByteArray docxBytes, xlsxBytes, pptxBytes, rtfBytes;

    Fixtures() {
        const QString prose = test::proseText(50000);
        QList<QStringList> paragraphs;
        // Cuts the prose into paragraphs of 500 characters, each made of runs of 100. The std::min
        // ends a short last paragraph: 1,230 characters would give paragraphs at 0, 500 and 1000,
        // the last with runs of 100, 100 and 30.
        for (qsizetype p = 0; p < prose.size(); p += 500) {
            QStringList runs;
            for (qsizetype r = p; r < std::min(prose.size(), p + 500); r += 100)
                runs.append(prose.mid(r, 100));
            paragraphs.append(runs);
        }
        docxBytes = test::docxPackage(test::wordDocumentXml(paragraphs));

        QList<QByteArray> sheets;
        for (int s = 1; s <= 12; ++s) {
            QStringList cells;
            // The second argument differs for each of the 720 cells: sheet 1 passes 60 to 119,
            // sheet 2 passes 120 to 179, and so on up to 779.
            for (int row = 0; row < 60; ++row) cells.append(test::proseText(30, s * 60 + row));
            sheets.append(test::inlineStringSheetXml(cells));
        }
        xlsxBytes = test::xlsxPackage(std::nullopt, sheets);

        QList<QByteArray> slides;
        for (int s = 1; s <= 12; ++s) {
            QStringList paragraphsOfSlide{QStringLiteral("Slide %1: quarterly review").arg(s)};
            // Unlike the sheet cells, neighbouring slides share arguments: slide 1 with p = 1 and
            // slide 2 with p = 0 both pass 2.
            for (int p = 0; p < 6; ++p) paragraphsOfSlide.append(test::proseText(120, s + p));
            slides.append(test::slideXml(paragraphsOfSlide));
        }
        pptxBytes = test::pptxPackage(slides);

        rtfBytes = test::rtfDocument(test::rtfProseBody(1024 * 1024));

        docx = write("report.docx", docxBytes);
        xlsx = write("book.xlsx", xlsxBytes);
        pptx = write("deck.pptx", pptxBytes);
        rtf = write("letter.rtf", rtfBytes);
    }

    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
        return file.fileName();
    }
};

// Built on the first call and kept until the program exits, so the paths stay valid for later
// benchmarks. Where the call stands in an argument to extractFile or inflateParts, the building is
// done before the timed loop starts.
Fixtures& fixtures() {
    static Fixtures f;
    return f;
}

void extractFile(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        Extraction e = extractContent(path);
        benchmark::DoNotOptimize(e);
    }
    // One more extraction after the loop, outside the measured time, only to fill the counter. A
    // count of 0 can mean that the timed runs ended without content, so look at it before trusting
    // a fast result.
    const Extraction e = extractContent(path);
    state.counters["chars"] = e.isContent() ? double(e.fileContent().asText().text.size()) : 0;
}

// Inflates the parts the reader takes, in its order, until its text reaches the cap:
// the share of a document's time that is decompression.
void inflateParts(benchmark::State& state, const QByteArray& bytes, const QString& prefix,
                  bool stopAtCap) {
    QList<ZipFile::Entry> parts;
    for (const ZipFile::Entry& e : ZipFile::entries(bytes)) {
        if (e.name.startsWith(prefix) && e.name.endsWith(u".xml")) parts.append(e);
    }
    // Shorter names first, then by spelling, which puts numbered parts in numeric order:
    // slide2.xml comes before slide10.xml, where plain spelling would reverse them.
    std::sort(parts.begin(), parts.end(), [](const ZipFile::Entry& a, const ZipFile::Entry& b) {
        return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
    });
    // Sheets are sorted again by spelling alone, giving sheet1, sheet10, sheet11, sheet12, sheet2.
    // The order matters because it decides which parts are taken before the cap is reached.
    if (prefix.startsWith(u"xl/")) {
        std::sort(parts.begin(), parts.end(),
                  [](const ZipFile::Entry& a, const ZipFile::Entry& b) { return a.name < b.name; });
    }
    // Picks the parts before timing, so that reading their text is not counted as inflating. Each
    // part adds its text length plus one, and the part that reaches the cap is still taken: with a
    // cap of 100, texts of 59 and 40 characters count 60 and then 101, so both stay and a third is
    // left out. partText must yield a value for every part visited here, as its result is
    // dereferenced unchecked.
    if (stopAtCap) {
        QList<ZipFile::Entry> taken;
        qsizetype collected = 0;
        for (const ZipFile::Entry& e : parts) {
            taken.append(e);
            collected += ContentExtractor::partText(e, bytes)->size() + 1;
            if (collected >= ContentExtractor::kMaxTextLength) break;
        }
        parts = taken;
    }
    for (auto _ : state) {
        for (const ZipFile::Entry& e : parts) {
            auto data = ZipFile::extract(e, bytes, ContentExtractor::kOfficePartCap);
            benchmark::DoNotOptimize(data);
        }
    }
    state.counters["parts"] = double(parts.size());
}

// Each document has a pair of benchmarks: the first times the whole extraction, the one ending in
// _Inflate times only the decompression of its parts. Compare the two to see the share spent on
// parsing and the rest.
void BM_Docx50k(benchmark::State& state) { extractFile(state, fixtures().docx); }
void BM_Docx50k_Inflate(benchmark::State& state) {
    inflateParts(state, fixtures().docxBytes, QStringLiteral("word/document"), false);
}
void BM_Xlsx12Sheets(benchmark::State& state) { extractFile(state, fixtures().xlsx); }
void BM_Xlsx12Sheets_Inflate(benchmark::State& state) {
    inflateParts(state, fixtures().xlsxBytes, QStringLiteral("xl/worksheets/"), true);
}
void BM_Pptx12Slides(benchmark::State& state) { extractFile(state, fixtures().pptx); }
void BM_Pptx12Slides_Inflate(benchmark::State& state) {
    inflateParts(state, fixtures().pptxBytes, QStringLiteral("ppt/slides/slide"), true);
}
void BM_Rtf1MB(benchmark::State& state) {
    state.counters["bytes"] = double(fixtures().rtfBytes.size());
    extractFile(state, fixtures().rtf);
}
// The whole 1 MB converted, without the early stop the reader uses.
void BM_Rtf1MB_WholeConversion(benchmark::State& state) {
    for (auto _ : state) {
        auto text = RtfText::plainText(fixtures().rtfBytes);
        benchmark::DoNotOptimize(text);
    }
}

// Hostile archives of a few megabytes: 65,535 empty sheets, and as many sheet records
// all pointing at one part's bytes.
QString manySheets(bool overlapping) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(overlapping ? "overlapping.xlsx" : "many.xlsx");
    // The folder is new in each process, so a file found here was written by an earlier call. This
    // matters because the library may call a benchmark function more than once.
    if (QFile::exists(path)) return path;
    const QByteArray empty = "<worksheet><sheetData/></worksheet>";
    test::ZipBuilder builder;
    for (int i = 1; i <= 65535; ++i) {
        test::ZipEntrySpec entry;
        entry.name = "xl/worksheets/sheet" + QByteArray::number(i) + ".xml";
        entry.data = empty;
        // Method 0 is "stored" in the ZIP format: the data lies in the archive uncompressed.
        entry.method = 0;
        // The first entry stays a real one, since the others borrow its bytes. Each later record
        // carries no payload, claims the 35 bytes of the empty sheet as its compressed size, and
        // gives offset 0, where the first entry's header lies.
        if (overlapping && i > 1) {
            entry.payload = QByteArray();
            entry.compressedSizeField = quint32(empty.size());
            entry.localHeaderOffsetField = 0;
        }
        builder.add(entry);
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(builder.build());
    return path;
}
void BM_Xlsx65535EmptySheets(benchmark::State& state) { extractFile(state, manySheets(false)); }
void BM_Xlsx65535OverlappingSheetRecords(benchmark::State& state) {
    extractFile(state, manySheets(true));
}

// A single pass is fixed for the two huge archives; for the benchmarks below, the library chooses
// how many iterations to run.
BENCHMARK(BM_Xlsx65535EmptySheets)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Xlsx65535OverlappingSheetRecords)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Docx50k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Docx50k_Inflate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Xlsx12Sheets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Xlsx12Sheets_Inflate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pptx12Slides)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pptx12Slides_Inflate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rtf1MB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rtf1MB_WholeConversion)->Unit(benchmark::kMicrosecond);

// ---- dump mode

const char* outcomeName(const Extraction& e) {
    switch (e.kind()) {
        case Extraction::Kind::content:
            return e.fileContent().isText() ? "text" : "image";
        case Extraction::Kind::unreadable:
            return "unreadable";
        case Extraction::Kind::noTextFound:
            return "noTextFound";
        case Extraction::Kind::notSupportedYet:
            return "notSupportedYet";
    }
    // Reached only if kind() holds a value outside the cases above; the switch has no default, so
    // compilers can warn when a new kind is added.
    return "noTextFound";
}

nlohmann::ordered_json describe(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    const Extraction e = extractContent(path);
    // Read straight after the extraction, so that building the JSON and probing the image are left
    // out of the time. 2,500,000 ns becomes 2.5 ms.
    const double ms = double(timer.nsecsElapsed()) / 1e6;

    nlohmann::ordered_json line;
    line["path"] = path.toStdString();
    line["outcome"] = outcomeName(e);
    // Every key is set to null first, so each line has the same keys whatever the outcome.
    // ordered_json keeps them in order of insertion, and the later assignments only replace values
    // in place.
    line["text"] = nullptr;
    line["message"] = nullptr;
    line["metadata"] = nullptr;
    line["width"] = nullptr;
    line["height"] = nullptr;
    line["bytes"] = nullptr;
    if (e.kind() == Extraction::Kind::unreadable)
        line["message"] = e.unreadableMessage().toStdString();
    if (e.isContent() && e.fileContent().isText())
        line["text"] = e.fileContent().asText().text.toStdString();
    if (e.isContent() && e.fileContent().isImage()) {
        const FileContent::Image& image = e.fileContent().asImage();
        if (image.metadata) line["metadata"] = image.metadata->toStdString();
        // QBuffer wants a pointer to a non-const array, and the image is const here. The copy
        // shares its bytes, and must outlive the buffer and the reader.
        QByteArray data = image.data;
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        // If the reader cannot tell the size, width and height stay null while the byte count is
        // still reported.
        if (size.isValid()) {
            line["width"] = size.width();
            line["height"] = size.height();
        }
        line["bytes"] = image.data.size();
    }
    line["ms"] = ms;
    return line;
}

QStringList expand(const QString& argument) {
    const QFileInfo info(argument);
    // Anything that is not a folder, a missing path included, is passed on as it stands, so it
    // still gets a line with its outcome.
    if (!info.isDir()) return {argument};
    QStringList files;
    QDirIterator it(argument, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files.append(it.next());
    // The iterator promises no order; sorting makes two dumps of the same folder comparable line
    // by line. An empty folder gives an empty list and thus no output.
    std::sort(files.begin(), files.end());
    return files;
}

int dump(int argc, char** argv) {
    // Paths start after the program name and --dump. The result is 0 even if files were
    // unreadable; that shows only in each line's outcome.
    for (int i = 2; i < argc; ++i) {
        for (const QString& path : expand(QString::fromLocal8Bit(argv[i]))) {
            // An indent of -1 keeps the object on one line, and the replace handler substitutes
            // invalid UTF-8 where the default would throw and end the whole dump.
            const std::string out =
                describe(path).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            std::fwrite(out.data(), 1, out.size(), stdout);
            std::fputc('\n', stdout);
            // Flushed after each file, so the lines already finished survive if a later file
            // crashes or hangs the process.
            std::fflush(stdout);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    orvik::bench::Run how;
    how.app = orvik::bench::App::gui;
    // Runs before the benchmark library sees the arguments, which would otherwise reject --dump as
    // unrecognized. The option counts only in first place; the dump's result becomes the exit
    // code, and nullopt lets the benchmarks go ahead.
    how.prepare = [](int argc, char** argv) -> std::optional<int> {
        if (argc >= 2 && std::strcmp(argv[1], "--dump") == 0) return dump(argc, argv);
        return std::nullopt;
    };
    return orvik::bench::run(argc, argv, how);
}
