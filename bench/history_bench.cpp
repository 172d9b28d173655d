// The cost of recording one rename into a full history (it writes the whole history to
// the settings store), of a direct rename that must skip many taken names, and of the
// folder watcher's listing of a large folder.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_support.h"
#include "platform/defaults.h"
#include "test_support.h"
#include "workflow/file_renamer.h"
#include "workflow/folder_watcher.h"
#include "workflow/rename_log.h"

namespace {

using namespace orvik;
using bench::scratch;

void touch(const QString& path) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

void BM_RecordIntoFullHistory(benchmark::State& state) {
    Defaults defaults(scratch().filePath(QStringLiteral("record/orvik.conf")));
    RenameLog log(defaults);
    QList<RenameLog::Entry> full;
    for (int i = 0; i < RenameLog::kMaxEntries; ++i)
        full.append({QStringLiteral("/home/user/Documents/Scans/scan %1.pdf").arg(i),
                     QStringLiteral("/home/user/Documents/Scans/Invoice ACME %1.pdf").arg(i),
                     QDateTime::currentDateTimeUtc(), std::nullopt});
    log.setEntries(full);
    log.save();
    int n = 0;
    for (auto _ : state) {
        log.record(QStringLiteral("/a/%1.pdf").arg(n), QStringLiteral("/a/B%1.pdf").arg(n));
        ++n;
    }
    state.counters["stored_bytes"] = double(RenameLog::encode(log.entries()).size());
}
BENCHMARK(BM_RecordIntoFullHistory)->Unit(benchmark::kMillisecond);

void BM_RenameSkippingTakenNames(benchmark::State& state) {
    const int taken = int(state.range(0));
    const QString folder = scratch().filePath(QStringLiteral("rename-%1").arg(taken));
    QDir().mkpath(folder);
    touch(folder + QStringLiteral("/Invoice.pdf"));
    for (int i = 2; i <= taken; ++i) touch(folder + QStringLiteral("/Invoice %1.pdf").arg(i));
    const QString a = folder + QStringLiteral("/a.pdf");
    touch(a);
    QString current = a;
    for (auto _ : state) {
        // To the first free number and back, so every round finds the same names taken.
        current = FileRenamer::rename(current, QStringLiteral("Invoice"));
        current = FileRenamer::rename(current, QStringLiteral("a"));
    }
}
BENCHMARK(BM_RenameSkippingTakenNames)->Arg(1)->Arg(50)->Arg(98)->Unit(benchmark::kMicrosecond);

void BM_ListWatchedFolder(benchmark::State& state) {
    const int count = int(state.range(0));
    const QString folder = scratch().filePath(QStringLiteral("watch-%1").arg(count));
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i)
        touch(folder +
              (i % 4 ? QStringLiteral("/scan %1.pdf") : QStringLiteral("/note %1.bin")).arg(i));
    for (auto _ : state) benchmark::DoNotOptimize(FolderWatcher::listFiles(folder));
}
BENCHMARK(BM_ListWatchedFolder)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return orvik::bench::run(argc, argv, orvik::bench::App::headless);
}
