// The file list with 10,000 rows on the main thread (the offscreen platform, a 1080 by 720
// window): the time to add them (one intake of a folder, the list's insertion, layout and
// first frame), the time to paint one full frame of the visible rows while scrolling from
// top to bottom (median, 99th percentile and worst), and the peak resident memory. Goals:
// adds under 100 ms in all (one drop of a folder, and 100 drops of 100 files), frames under 4 ms
// median and 16 ms worst, under 150 MB. And the longest stall of the main thread with
// 100,000 rows while a suggestion run's results arrive and an assistive tool reads the
// rows: goal under 100 ms.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QAccessible>
#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <vector>

#include "bench_support.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "suggestion/name_suggestion_error.h"
#include "suggestion/name_suggestion_service.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "ui/main_window/file_list/file_list_view.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace {

using namespace orvik;
using bench::NoSuggester;
using bench::scratch;

// Both the number of files written and the count the add benchmarks check against; it should stay
// a multiple of 100 for the drops to come out even.
constexpr int kRows = 10000;

// CPU time of this thread, in seconds.
double threadSeconds() {
    // Counts only the CPU time the calling thread spends. Waiting, other processes and work on
    // other threads do not show in it.
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// 10,000 files of several kinds, made once.
QString folder() {
    // The static initializer runs the lambda once, and every later call returns the same path.
    static const QString made = [] {
        const QString root = scratch().filePath(QStringLiteral("files"));
        const char* kinds[] = {"pdf", "jpg", "txt", "docx", "png", "md"};
        // Spreads the files over ten subfolders of 1,000, with sizes from 100 to 5,099 bytes. File
        // 2345 goes to "batch 2", gets the ending kinds[5], "md", and holds 2,445 bytes.
        for (int i = 0; i < kRows; ++i) {
            const QString dir = root + QStringLiteral("/batch %1").arg(i / 1000);
            // Made only at the first file of each batch, which works because i rises without gaps.
            // mkpath also creates the root.
            if (i % 1000 == 0) QDir().mkpath(dir);
            QFile f(dir + QStringLiteral("/Scanned document %1 from the office printer.%2")
                              .arg(i)
                              .arg(QLatin1String(kinds[i % 6])));
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(100 + i % 5000, 'x'));
        }
        return root;
    }();
    return made;
}

// The order of the members matters: log and templates are constructed from defaults, so defaults
// has to come first, and it is destroyed last.
struct Stores {
    Defaults defaults{scratch().filePath(QStringLiteral("bench.conf"))};
    RenameLog log{defaults};
    TemplateStore templates{defaults};
};

// One set for all windows of the process, kept until exit, so it outlives each view model built on
// it.
Stores& stores() {
    static Stores s;
    return s;
}

// The view is constructed from vm, so vm is declared first; on destruction the view goes before
// the model it shows.
struct Window {
    RenamerViewModel vm{std::make_shared<NoSuggester>(), stores().templates, stores().log};
    FileListView view{vm};
    // Shows the empty list and handles its first events here, so the cost of opening it stays out
    // of the measured adds.
    Window() {
        view.resize(1080, 560);
        view.show();
        QCoreApplication::processEvents();
    }
};

void BM_AddTenThousandRows(benchmark::State& state) {
    // The files and the stores are made before the loop; otherwise the first pass would carry
    // their cost.
    const QString root = folder();
    stores();
    for (auto _ : state) {
        // The reported time is what SetIterationTime receives. Pausing keeps building and
        // destroying the window out of the library's own clock as well.
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        state.ResumeTiming();
        const double start = threadSeconds();
        window->vm.add({root}, RenamerViewModel::Feedback::show);
        // The delayed layout, then one frame.
        QCoreApplication::processEvents();
        // repaint() paints before it returns, whereas update() would only queue the paint and
        // leave it outside the measured span.
        window->view.viewport()->repaint();
        const double seconds = threadSeconds() - start;
        state.SetIterationTime(seconds);
        // Checked after the clock is read. A count that differs means the time covers a partly
        // filled list, so the run is reported as an error.
        if (window->vm.fileCount() != kRows) state.SkipWithError("not every file was added");
        state.PauseTiming();
        // Destroys the window and handles the events this leaves behind now, so they do not fall
        // into the next pass.
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddTenThousandRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same rows in 100 drops of 100 files, each followed by its layout and a frame; the
// counters split the time into the adds, the layouts and the frames (per run).
void BM_AddTenThousandRowsInHundredDrops(benchmark::State& state) {
    // The paths are listed once before timing, so unlike the single folder drop, walking the
    // folders is not part of the adds.
    QStringList paths;
    double intake = 0, layout = 0, paint = 0;
    const QString root = folder();
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) paths << it.next();
    stores();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        state.ResumeTiming();
        // The three sums run on over all passes for the counters, so the pass needs its own
        // starting point. If they stood at 80 ms before it and 165 ms after it, it reports 85 ms.
        const double before = intake + layout + paint;
        for (int first = 0; first < paths.size(); first += 100) {
            const double start = threadSeconds();
            window->vm.add(paths.mid(first, 100), RenamerViewModel::Feedback::show);
            // Each reading ends one phase and starts the next, so the three parts add up to the
            // whole without a gap.
            const double added = threadSeconds();
            QCoreApplication::processEvents();
            const double laidOut = threadSeconds();
            window->view.viewport()->repaint();
            intake += added - start;
            layout += laidOut - added;
            paint += threadSeconds() - laidOut;
        }
        state.SetIterationTime(intake + layout + paint - before);
        if (window->vm.fileCount() != kRows) state.SkipWithError("not every file was added");
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    using benchmark::Counter;
    // kAvgIterations divides by the number of passes: 0.24 s over three passes is stored as 240
    // and shown as 80 ms.
    state.counters["add_ms"] = Counter(intake * 1000, Counter::kAvgIterations);
    state.counters["layout_ms"] = Counter(layout * 1000, Counter::kAvgIterations);
    state.counters["paint_ms"] = Counter(paint * 1000, Counter::kAvgIterations);
}
BENCHMARK(BM_AddTenThousandRowsInHundredDrops)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The rows in every look: pending, names with tags, failures with messages, renamed.
void giveStatuses(RenamerViewModel& vm) {
    // Takes a copy of each item, changes it and hands it back through setFile. The remainder of i
    // cycles through five looks, so neighbouring rows differ and each look gets 2,000 of the
    // 10,000 rows.
    for (int i = 0; i < vm.fileCount(); ++i) {
        FileItem f = vm.files().at(i);
        switch (i % 5) {
            case 0:
                break;
            case 1:
                f.status = FileItem::Status::suggested();
                f.suggestedName = QStringLiteral("Invoice ACME Corporation %1 for March").arg(i);
                f.suggestedTags = {QStringLiteral("invoice"), QStringLiteral("acme")};
                break;
            case 2:
                f.status = FileItem::Status::failed(
                    QStringLiteral("The model could not be reached: the connection timed out."));
                break;
            case 3:
                f.status = FileItem::Status::renamed();
                f.previousName = QStringLiteral("scan %1.pdf").arg(i);
                break;
            case 4:
                f.status = FileItem::Status::processing();
                break;
        }
        vm.setFile(i, f);
    }
}

void BM_ScrollFrames(benchmark::State& state) {
    Window window;
    window.vm.add({folder()}, RenamerViewModel::Feedback::show);
    giveStatuses(window.vm);
    // The layout has to be finished before the scroll bar is used, since its maximum follows from
    // the height of the laid-out rows.
    QCoreApplication::processEvents();
    QScrollBar* bar = window.view.verticalScrollBar();
    // A third of the visible height, so successive frames overlap and a row is painted about three
    // times on its way through. A viewport 558 pixels high gives steps of 186. The step must not
    // be 0, or the loop below would not end.
    const int step = window.view.viewport()->height() / 3;
    std::vector<double> frames, walls;
    for (auto _ : state) {
        // Cleared in each pass, so the counters after the loop describe the last pass alone, while
        // the reported time averages all of them.
        frames.clear();
        walls.clear();
        for (int value = 0; value <= bar->maximum(); value += step) {
            // Moved before the clocks start: the frame time covers the painting, not the work of
            // scrolling.
            bar->setValue(value);
            // Wall time is taken next to CPU time; a large gap between the two means that the
            // thread waited or was interrupted during the frame.
            QElapsedTimer wall;
            wall.start();
            const double start = threadSeconds();
            window.view.viewport()->repaint();
            frames.push_back(threadSeconds() - start);
            walls.push_back(double(wall.nsecsElapsed()) / 1e9);
        }
        double total = 0;
        for (double f : frames) total += f;
        state.SetIterationTime(total);
    }
    // Sorting turns positions into ranks. With 200 frames the median is at index 100, the 99th
    // percentile at 198 and the worst at 199. Position 0 is painted even when nothing scrolls, so
    // neither list is empty. They are sorted separately, so equal indexes need not be the same
    // frame.
    std::sort(frames.begin(), frames.end());
    std::sort(walls.begin(), walls.end());
    state.counters["wallMedian_ms"] = walls[walls.size() / 2] * 1000;
    state.counters["wallWorst_ms"] = walls.back() * 1000;
    state.counters["frames"] = double(frames.size());
    state.counters["median_ms"] = frames[frames.size() / 2] * 1000;
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100] * 1000;
    state.counters["worst_ms"] = frames.back() * 1000;
    rusage usage;
    // On Linux ru_maxrss is in kilobytes. It is the peak since the process started and never
    // falls, so it includes the add benchmarks when they ran before.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRSS_MB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_ScrollFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Answers at once, as a model that keeps up with the batch would, with tags; one file in
// seven fails with a message. Both make a row taller, so the list lays its rows out again.
class QuickSuggester final : public NameSuggestionService {
public:
    NameSuggestion suggest(const FileContent&, const QString& originalName, FilenameLanguage,
                           const std::optional<NameTemplate>&, bool) override {
        if (calls_.fetch_add(1) % 7 == 0)
            throw NameSuggestionError::apiError(QStringLiteral("Overloaded, try again later."));
        return {QStringLiteral("Invoice ACME ") + originalName,
                {QStringLiteral("invoice"), QStringLiteral("acme")}};
    }

private:
    std::atomic<int> calls_{0};
};

constexpr int kManyRows = 100000;

// 100,000 small text files, made once.
QString manyFiles() {
    static const QString made = [] {
        const QString root = scratch().filePath(QStringLiteral("many"));
        for (int i = 0; i < kManyRows; ++i) {
            const QString dir = root + QStringLiteral("/part %1").arg(i / 2000);
            if (i % 2000 == 0) QDir().mkpath(dir);
            QFile f(dir + QStringLiteral("/Scanned letter %1.txt").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write("Invoice 2024-0815 from ACME for the office printer, due in March.");
        }
        return root;
    }();
    return made;
}

// With 100,000 rows listed, a suggestion run delivers results for 3 s while an assistive
// tool reads rows all over the list every 20 ms (names, descriptions, states, places),
// as a screen reader's queries do. A 1 ms timer probes the event loop: the longest gap
// between its ticks is the longest stall. The intake of the rows itself is one step of
// the main thread, counted apart.
void BM_LongestStallWithAHundredThousandRows(benchmark::State& state) {
    const QString root = manyFiles();
    stores();
    for (auto _ : state) {
        RenamerViewModel vm{std::make_shared<QuickSuggester>(), stores().templates, stores().log};
        FileListView view{vm};
        view.resize(1080, 560);
        view.show();
        QCoreApplication::processEvents();
        QElapsedTimer intake;
        intake.start();
        vm.add({root}, RenamerViewModel::Feedback::show);
        QCoreApplication::processEvents();
        const double intakeSeconds = double(intake.nsecsElapsed()) / 1e9;
        if (vm.fileCount() != kManyRows) state.SkipWithError("not every file was added");

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0, worstGap = 0, worstQuery = 0;
        int queries = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worstGap = std::max(worstGap, now - lastTick);
            lastTick = now;
        });
        QTimer tool;
        tool.setInterval(20);
        QObject::connect(&tool, &QTimer::timeout, [&] {
            QElapsedTimer asked;
            asked.start();
            const int count = list->childCount();
            for (int k = 0; k < 20 && count > 0; ++k) {
                const int row = k < 5 ? k : int((qint64(queries) * 7919 + k * 4999) % count);
                QAccessibleInterface* item = list->child(row);
                if (!item) continue;
                benchmark::DoNotOptimize(item->text(QAccessible::Name).size());
                benchmark::DoNotOptimize(item->text(QAccessible::Description).size());
                benchmark::DoNotOptimize(item->state().offscreen);
                benchmark::DoNotOptimize(item->rect().top());
                benchmark::DoNotOptimize(list->indexOfChild(item));
            }
            ++queries;
            worstQuery = std::max(worstQuery, asked.nsecsElapsed());
        });
        const int pendingBefore = vm.fileCount();
        Defaults::standard().setFlag(SettingsKey::writeFinderTags, true);
        vm.suggestAll();
        lastTick = clock.nsecsElapsed();
        probe.start();
        tool.start();
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        probe.stop();
        tool.stop();
        int done = 0;
        for (const FileItem& f : vm.files())
            if (f.status.is(FileItem::Status::Kind::suggested) ||
                f.status.is(FileItem::Status::Kind::failed))
                ++done;
        // The run ends with the list (results still on their way are dropped).
        vm.clear();
        QCoreApplication::processEvents();
        state.SetIterationTime(double(worstGap) / 1e9);
        state.counters["worstStall_ms"] = double(worstGap) / 1e6;
        state.counters["worstQuery_ms"] = double(worstQuery) / 1e6;
        state.counters["queries"] = queries;
        state.counters["results"] = done;
        state.counters["intake_ms"] = intakeSeconds * 1000;
        if (pendingBefore != kManyRows) state.SkipWithError("the rows were not all pending");
    }
}
BENCHMARK(BM_LongestStallWithAHundredThousandRows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return orvik::bench::run(argc, argv, orvik::bench::App::widgets);
}
