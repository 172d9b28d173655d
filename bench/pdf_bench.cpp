// Speed of the PDF reader's two paths, and how well recognition reads body text at the
// render size with and without enlarging the bitmap first.
#include <benchmark/benchmark.h>
#include <poppler-qt6.h>
#include <time.h>

#include <QApplication>
#include <QProcess>
#include <QThreadPool>
#include <atomic>

#include "bench_support.h"
#include "extraction/content_extractor.h"
#include "extraction/pdf_text.h"
#include "extraction/text_recognizer.h"
#include "fixtures/pdf_fixtures.h"
#include "test_support.h"

namespace {

using namespace orvik;

// Made at first use and kept until the program ends, so a PDF written by one benchmark is found
// again by the next.
test::TempDir& files() {
    static test::TempDir dir;
    return dir;
}

// densePage takes the index modulo 3 and the accuracy benchmark counts from 0 to 2, so the list
// needs at least three entries.
const QStringList kLanguages = {QStringLiteral("en"), QStringLiteral("nl"), QStringLiteral("es")};

// A dense A4 page of body text, about 3800 characters at 11 pt.
QString densePage(int index) { return test::sampleProse(kLanguages[index % 3], 3800, index); }

// The page count is the whole key of the file. The library may enter a benchmark several times to
// settle its iteration count, and both text benchmarks ask for the same sizes, so the PDF is made
// only once for each.
QString textPdf(int pages) {
    const QString name = QStringLiteral("text-%1.pdf").arg(pages);
    const QString path = files().filePath(name);
    if (!QFile::exists(path)) {
        QStringList list;
        for (int i = 0; i < pages; ++i) list.append(densePage(i));
        files().write(name, test::textLayerPdf(list, 11));
    }
    return path;
}

// Only the name decides whether the file is made: other pages or another point size under a name
// already used would return the earlier PDF.
QString scanPdf(const QString& name, const QStringList& pages, qreal pointSize) {
    const QString path = files().filePath(name);
    if (!QFile::exists(path)) files().write(name, test::scannedPdf(pages, pointSize));
    return path;
}

// This clock adds up the CPU time of all threads in the process, so it includes the work of pool
// threads while the main thread waits.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_TextLayer(benchmark::State& state) {
    const QString path = textPdf(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ContentExtractor::extractPDF(path));
}
BENCHMARK(BM_TextLayer)->Arg(3)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_Pdftotext(benchmark::State& state) {
    const QString path = textPdf(int(state.range(0)));
    for (auto _ : state) {
        QProcess process;
        // Reads the very file that BM_TextLayer reads for the same page count, so the two times
        // can be compared.
        process.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-q"), path, QStringLiteral("-")});
        // No time limit. QProcess goes on reading the output while it waits, so a long text does
        // not block the child on a full pipe.
        process.waitForFinished(-1);
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            // Marking the run as failed does not leave the loop, hence the break.
            state.SkipWithError("pdftotext (poppler-utils) did not run");
            break;
        }
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}
// The work is done in a child process, whose CPU time is not in this thread's, so wall time is
// what counts.
BENCHMARK(BM_Pdftotext)->Arg(3)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// One dense scanned page: render at 144 dpi and recognise.
// A document of pages that draw nothing, as a hostile or broken file may be.
void BM_BlankPages(benchmark::State& state) {
    const QString path = files().write(QStringLiteral("blank-%1.pdf").arg(state.range(0)),
                                       test::blankPagesPdf(int(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(ContentExtractor::extractPDF(path));
}
BENCHMARK(BM_BlankPages)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A PDF's header line and then nothing but zeros, range(0) MiB of them (a download cut
// short, a disk image given a PDF's name): a sparse file, so it costs no disk.
void BM_PdfWithoutCrossReferenceTable(benchmark::State& state) {
    const qint64 size = qint64(state.range(0)) * 1024 * 1024;
    const QString path = files().filePath(QStringLiteral("no-xref-%1.pdf").arg(state.range(0)));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("%PDF-1.7\n") != 9 ||
            !file.resize(size)) {
            state.SkipWithError("cannot write the sparse file");
            return;
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(ContentExtractor::extractPDF(path));
    QFile::remove(path);
}
BENCHMARK(BM_PdfWithoutCrossReferenceTable)
    ->Arg(256)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_RecogniseDensePage(benchmark::State& state) {
    const QString path = scanPdf(QStringLiteral("dense-scan.pdf"), {densePage(0)}, 11);
    // The page is declared after its document and so is destroyed before it.
    const auto document = Poppler::Document::load(path);
    const auto page = document->page(0);
    TextRecognizer::available();  // the engine is made once per thread, outside the timing
    qsizetype characters = 0;
    for (auto _ : state) characters = ContentExtractor::ocrPDFPage(*page).size();
    state.counters["characters"] = double(characters);
}
BENCHMARK(BM_RecogniseDensePage)->Unit(benchmark::kMillisecond)->Iterations(3);

// A small page (2.8 x 4.2 inches, as tickets, receipts and cards are) scanned at 360 ppi,
// clean or worn (range(1) 1), body text at range(0)/2 pt: the time to recognise it and the share of
// its characters read right, beside the Tesseract command line on the page rendered at 300 dpi
// (package tesseract-ocr; cli_acc is left out without it).
void BM_RecogniseSmallPageScan(benchmark::State& state) {
    const qreal pointSize = qreal(state.range(0)) / 2;
    const bool rough = state.range(1) != 0;
    const QString truth = test::sampleProse(QStringLiteral("en"), 1500, 3);
    const QString name =
        QStringLiteral("small-scan-%1-%2.pdf").arg(state.range(0)).arg(state.range(1));
    const QString path = files().filePath(name);
    if (!QFile::exists(path)) {
        files().write(name, test::pdfWithPages({{.scanText = truth,
                                                 .pointSize = pointSize,
                                                 .roughScan = rough,
                                                 .scanDpi = 360,
                                                 .marginInches = 0.2}},
                                               QPageSize(QSizeF(2.8, 4.2), QPageSize::Inch)));
    }
    const auto document = Poppler::Document::load(path);
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const auto page = document->page(0);
    TextRecognizer::available();
    QString read;
    for (auto _ : state) read = ContentExtractor::ocrPDFPage(*page);
    state.counters["acc"] = test::characterAccuracy(read, truth);
    state.counters["words"] = double(read.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());

    const QString prefix = files().filePath(QStringLiteral("small-scan-300"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                  QStringLiteral("-singlefile"), path, prefix});
    render.waitForFinished(-1);
    QProcess cli;
    cli.start(QStringLiteral("tesseract"), {prefix + QStringLiteral(".pgm"), QStringLiteral("-"),
                                            QStringLiteral("-l"), QStringLiteral("eng+nld+spa")});
    if (cli.waitForFinished(-1) && cli.exitCode() == 0) {
        const QString theirs = QString::fromUtf8(cli.readAllStandardOutput());
        state.counters["cli_acc"] = test::characterAccuracy(theirs, truth);
        state.counters["cli_words"] =
            double(theirs.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    }
    state.counters["truth_words"] =
        double(truth.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}
BENCHMARK(BM_RecogniseSmallPageScan)
    ->ArgsProduct({{8, 10, 12}, {0, 1}})
    ->ArgNames({"pt_x2", "rough"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Five scanned PDFs of two dense pages each, read at once on five worker threads.
void BM_FiveScannedPdfsAtOnce(benchmark::State& state) {
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        // Neighbouring files share a page: scan-0 holds pages 0 and 1, scan-1 holds 1 and 2. As
        // the language changes with each index, every file mixes two languages.
        paths.append(
            scanPdf(QStringLiteral("scan-%1.pdf").arg(i), {densePage(i), densePage(i + 1)}, 11));
    }
    static QThreadPool pool;
    pool.setMaxThreadCount(5);
    // Idle threads never expire, so an engine made for a thread is still there in the next
    // iteration.
    pool.setExpiryTimeout(-1);
    double cpu = 0;
    for (auto _ : state) {
        const double before = processCpuSeconds();
        std::atomic<int> read{0};
        for (const QString& path : paths) {
            // The path is copied into the task, but read is a reference to a local of this
            // iteration, so waitForDone must come before the iteration ends.
            pool.start([path, &read] {
                if (ContentExtractor::extractPDF(path).isContent()) ++read;
            });
        }
        pool.waitForDone();
        cpu += processCpuSeconds() - before;
        if (read != 5) state.SkipWithError("a PDF gave no text");
    }
    // kAvgIterations divides the sum by the iteration count: 40 s and 44 s of CPU time are shown
    // as 42.
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FiveScannedPdfsAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Character accuracy of recognition on half-page scans in each language: clean 300 dpi
// scans (range(2) 0) or worn 200 dpi ones (1), body text at range(0) pt, the page
// rendered at 144 dpi and enlarged by range(1)/10 before recognition.
void BM_RecognitionAccuracy(benchmark::State& state) {
    const qreal pointSize = qreal(state.range(0));
    // The argument is in tenths, as benchmark arguments are integers: 15 means a scale of 1.5.
    const double scale = double(state.range(1)) / 10.0;
    const bool rough = state.range(2) != 0;
    QStringList truths;
    QList<QString> paths;
    for (int i = 0; i < 3; ++i) {
        truths.append(test::sampleProse(kLanguages[i], 1400, 2 * i));
        // The name holds language, size and condition but not the scale, so the three scales are
        // measured on the same scan.
        const QString name = QStringLiteral("accuracy-%1-%2-%3.pdf")
                                 .arg(kLanguages[i])
                                 .arg(pointSize)
                                 .arg(rough ? "rough" : "clean");
        const QString path = files().filePath(name);
        if (!QFile::exists(path)) {
            files().write(
                name,
                test::pdfWithPages(
                    {{.scanText = truths.last(), .pointSize = pointSize, .roughScan = rough}}));
        }
        paths.append(path);
    }
    TextRecognizer::available();
    double total = 0;
    for (auto _ : state) {
        // Reset in each iteration, so that the mean below covers three pages however many
        // iterations run.
        total = 0;
        for (int i = 0; i < 3; ++i) {
            const auto document = Poppler::Document::load(paths[i]);
            document->setRenderHint(Poppler::Document::Antialiasing);
            document->setRenderHint(Poppler::Document::TextAntialiasing);
            // Each scale starts from the same rendering, and enlarging is left to recognise, so a
            // difference in accuracy between scales comes from the enlargement.
            const QImage image = ContentExtractor::renderPDFPage(*document->page(0));
            const double accuracy = test::characterAccuracy(
                TextRecognizer::recognise(image, ContentExtractor::kPageRenderDpi, scale),
                truths[i]);
            state.counters[("acc_" + kLanguages[i]).toStdString()] = accuracy;
            total += accuracy;
        }
    }
    // The plain mean of the languages: 0.99, 0.96 and 0.93 give 0.96.
    state.counters["acc"] = total / 3;
}
// Five sizes, three scales and two conditions make 30 runs, each over three pages.
BENCHMARK(BM_RecognitionAccuracy)
    ->ArgsProduct({{8, 9, 10, 11, 12}, {10, 15, 20}, {0, 1}})
    ->ArgNames({"pt", "scale_x10", "rough"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return orvik::bench::run(argc, argv, orvik::bench::App::widgets);
}
