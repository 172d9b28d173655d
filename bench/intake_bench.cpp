// Intake cost against the size of the tree, and against find(1) walking the same tree;
// and the wall time of a suggestion batch against the ideal of five files in flight.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>

#include "bench_support.h"
#include "platform/defaults.h"
#include "suggestion/name_suggestion_service.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace {

using namespace orvik;
using bench::NoSuggester;
using bench::scratch;

// A tree of `count` small files, 1000 per folder, made once per size.
QString tree(int count) {
    static std::map<int, QString> made;
    if (auto it = made.find(count); it != made.end()) return it->second;
    const QString root = scratch().filePath(QStringLiteral("tree-%1").arg(count));
    for (int i = 0; i < count; ++i) {
        const QString folder = root + QStringLiteral("/d%1").arg(i / 1000);
        if (i % 1000 == 0) QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/file %1.txt").arg(i));
        f.open(QIODevice::WriteOnly);
    }
    made[count] = root;
    return root;
}

struct Stores {
    Defaults defaults{scratch().filePath(QStringLiteral("bench.conf"))};
    RenameLog log{defaults};
    TemplateStore templates{defaults};

    Stores() {
        // A full history, so that every intake test against it is a real lookup.
        for (int i = 0; i < int(RenameLog::kMaxEntries); ++i) {
            log.record(QStringLiteral("/old/%1.pdf").arg(i),
                       QStringLiteral("/new/Renamed %1.pdf").arg(i));
        }
    }
};

Stores& stores() {
    static Stores s;
    return s;
}

// Answers after 300 ms, as a model request might.
class SlowSuggester : public NameSuggestionService {
public:
    NameSuggestion suggest(const FileContent&, const QString& originalName, FilenameLanguage,
                           const std::optional<NameTemplate>&, bool) override {
        QThread::msleep(300);
        return {QStringLiteral("Named ") + originalName, {}};
    }
};

// The intake alone, on the main thread (the view model is made and dropped untimed).
void BM_AddTree(benchmark::State& state) {
    const int count = int(state.range(0));
    const QString root = tree(count);
    stores();
    for (auto _ : state) {
        auto vm = std::make_unique<RenamerViewModel>(std::make_shared<NoSuggester>(),
                                                     stores().templates, stores().log);
        QElapsedTimer clock;
        clock.start();
        vm->add({root}, RenamerViewModel::Feedback::show);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (vm->fileCount() != count) state.SkipWithError("not every file was added");
    }
    state.SetComplexityN(count);
    state.counters["files/s"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AddTree)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// find(1) walking the same tree and printing every size, which takes one stat per item
// as the intake does: find -printf '%s\n'.
double findSeconds(const QString& root) {
    QProcess find;
    QElapsedTimer clock;
    clock.start();
    find.start(QStringLiteral("find"), {root, QStringLiteral("-printf"), QStringLiteral("%s\n")});
    find.waitForFinished(-1);
    benchmark::DoNotOptimize(find.readAllStandardOutput().size());
    return double(clock.nsecsElapsed()) / 1e9;
}

void BM_FindTree(benchmark::State& state) {
    const QString root = tree(int(state.range(0)));
    for (auto _ : state) state.SetIterationTime(findSeconds(root));
}
BENCHMARK(BM_FindTree)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The two taken in turn, so that a busy machine slows both alike: the median of each and
// their ratio. Goal: at most 1.5.
void BM_AddTreeAgainstFind(benchmark::State& state) {
    const int count = int(state.range(0));
    const QString root = tree(count);
    stores();
    std::vector<double> adds, finds;
    for (auto _ : state) {
        finds.push_back(findSeconds(root));
        auto vm = std::make_unique<RenamerViewModel>(std::make_shared<NoSuggester>(),
                                                     stores().templates, stores().log);
        QElapsedTimer clock;
        clock.start();
        vm->add({root}, RenamerViewModel::Feedback::show);
        adds.push_back(double(clock.nsecsElapsed()) / 1e9);
        state.SetIterationTime(adds.back());
        if (vm->fileCount() != count) state.SkipWithError("not every file was added");
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["add_ms"] = median(adds) * 1000;
    state.counters["find_ms"] = median(finds) * 1000;
    state.counters["ratio"] = median(adds) / median(finds);
}
BENCHMARK(BM_AddTreeAgainstFind)
    ->Arg(100000)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 100 files through a suggester that takes 300 ms each: ideally 100 / 5 * 0.3 = 6 s.
void BM_Batch100(benchmark::State& state) {
    QTemporaryDir folder;
    QStringList paths;
    for (int i = 0; i < 100; ++i) {
        const QString path = folder.filePath(QStringLiteral("letter %1.txt").arg(i));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("A letter about the invoice for the month of March, with enough words.");
        paths << path;
    }
    stores();
    for (auto _ : state) {
        RenamerViewModel vm(std::make_shared<SlowSuggester>(), stores().templates, stores().log);
        vm.add(paths, RenamerViewModel::Feedback::show);
        // The main thread sleeps in its event loop until the run ends: its CPU time is
        // what applying the results cost.
        QEventLoop loop;
        QObject::connect(&vm, &RenamerViewModel::isSuggestingChanged, &loop, [&] {
            if (!vm.isSuggesting()) loop.quit();
        });
        QTimer::singleShot(std::chrono::minutes(2), &loop, &QEventLoop::quit);
        vm.suggestAll();
        if (vm.isSuggesting()) loop.exec();
        if (vm.isSuggesting() || vm.processedCount() != 100)
            state.SkipWithError("batch incomplete");
        state.counters["overIdeal"] = *vm.lastSuggestSeconds() / 6.0;
    }
}
BENCHMARK(BM_Batch100)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return orvik::bench::run(argc, argv, orvik::bench::App::headless);
}
