// "Rename All" of 1,000 and of 10,000 suggested files (real files in a temporary folder)
// with a full history: the whole action on the main thread, and the share of it spent
// writing the history. Beside it the floor: as many renameat2(RENAME_NOREPLACE) calls in
// one folder and one fsync'd write of a history of as many entries. Goals: 1,000 files
// within 3x the floor; 10,000 within 12x of 1,000 and under 1 s. The same files renamed
// one at a time (each rename writes the history, as one row's Rename does) show what
// writing per file costs. Each run goes with the file list on screen (the offscreen
// platform), as in the window.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bench_support.h"
#include "platform/defaults.h"
#include "suggestion/name_suggestion_service.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "ui/main_window/file_list/file_list_view.h"
#include "workflow/content_view_actions.h"
#include "workflow/folder_access.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace {

using namespace orvik;
using bench::NoSuggester;
using bench::scratch;

constexpr int kFiles = 1000;

QList<RenameLog::Entry> fullHistory(qsizetype count = RenameLog::kMaxEntries) {
    QList<RenameLog::Entry> entries;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-400);
    for (int i = 0; i < count; ++i)
        entries.append({QStringLiteral("/home/user/Documents/Scans/scan %1.pdf").arg(i),
                        QStringLiteral("/home/user/Documents/Scans/Invoice ACME %1.pdf").arg(i),
                        start.addSecs(qint64(i) * 3600), std::nullopt});
    return entries;
}

// A fresh folder of `files` files, listed as suggested, with the history full again.
struct Round {
    QString folder;
    Defaults defaults;
    RenameLog log;
    TemplateStore templates;
    RenamerViewModel vm;
    FileListView view;

    Round(int n, int files)
        : folder(scratch().filePath(QStringLiteral("round-%1").arg(n))),
          defaults(scratch().filePath(QStringLiteral("round-%1.conf").arg(n))),
          log(defaults),
          templates(defaults),
          vm(std::make_shared<NoSuggester>(), templates, log),
          view(vm) {
        log.setEntries(fullHistory());
        log.save();
        QDir().mkpath(folder);
        QStringList paths;
        for (int i = 0; i < files; ++i) {
            const QString path = folder + QStringLiteral("/scan %1.pdf").arg(i);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("%PDF-1.4 a small scanned letter");
            paths << path;
        }
        vm.add(paths, RenamerViewModel::Feedback::show);
        for (int i = 0; i < files; ++i) {
            FileItem item = vm.files().at(i);
            item.status = FileItem::Status::suggested();
            item.suggestedName = QStringLiteral("Invoice ACME %1 March").arg(i);
            vm.setFile(i, item);
        }
        view.resize(1080, 560);
        view.show();
        QCoreApplication::processEvents();
    }
    ~Round() { QDir(folder).removeRecursively(); }

    bool allRenamed() const {
        for (const FileItem& f : vm.files())
            if (!f.status.is(FileItem::Status::Kind::renamed)) return false;
        return true;
    }
};

// One write of a full history, as the action does once at its end.
double historyWriteSeconds() {
    Defaults defaults(scratch().filePath(QStringLiteral("write.conf")));
    RenameLog log(defaults);
    log.setEntries(fullHistory());
    log.save();
    QElapsedTimer clock;
    constexpr int kWrites = 20;
    clock.start();
    for (int i = 0; i < kWrites; ++i) log.save();
    return double(clock.nsecsElapsed()) / 1e9 / kWrites;
}

void BM_RenameAllWithAFullHistory(benchmark::State& state) {
    const double write = historyWriteSeconds();
    const int files = int(state.range(0));
    static int n = 0;
    double total = 0;
    for (auto _ : state) {
        Round round(n++, files);
        QElapsedTimer clock;
        clock.start();
        ContentViewActions::renameAllAction(round.vm);
        // Until the list has shown every change.
        QCoreApplication::processEvents();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        if (!round.allRenamed() || round.log.entries().size() != RenameLog::kMaxEntries)
            state.SkipWithError("not every file was renamed and recorded");
    }
    state.counters["historyWrite_ms"] = write * 1000;
    state.counters["historyShare_%"] = 100 * write * double(state.iterations()) / total;
}
BENCHMARK(BM_RenameAllWithAFullHistory)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_RenameOneByOneWithAFullHistory(benchmark::State& state) {
    const double write = historyWriteSeconds();
    static int n = 100000;
    double total = 0;
    for (auto _ : state) {
        Round round(n++, kFiles);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kFiles; ++i) round.vm.rename(round.vm.files().at(i).id);
        QCoreApplication::processEvents();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        if (!round.allRenamed()) state.SkipWithError("not every file was renamed");
    }
    state.counters["historyWrite_ms"] = write * 1000;
    state.counters["historyShare_%"] = 100 * write * kFiles * double(state.iterations()) / total;
}
BENCHMARK(BM_RenameOneByOneWithAFullHistory)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor: `files` renameat2(RENAME_NOREPLACE) calls in one folder, then one write of
// a history of as many entries, fsync'd.
void BM_RenameFloor(benchmark::State& state) {
    const int files = int(state.range(0));
    const QByteArray history = RenameLog::encode(fullHistory(files));
    static int n = 0;
    for (auto _ : state) {
        const QString folder = scratch().filePath(QStringLiteral("floor-%1").arg(n++));
        QDir().mkpath(folder);
        for (int i = 0; i < files; ++i) {
            QFile f(folder + QStringLiteral("/scan %1.pdf").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write("%PDF-1.4 a small scanned letter");
        }
        std::vector<QByteArray> from, to;
        for (int i = 0; i < files; ++i) {
            from.push_back(QStringLiteral("scan %1.pdf").arg(i).toUtf8());
            to.push_back(QStringLiteral("Invoice ACME %1 March.pdf").arg(i).toUtf8());
        }
        const QByteArray historyPath = (folder + QStringLiteral(".history")).toUtf8();
        const int dir = ::open(folder.toUtf8().constData(), O_RDONLY | O_DIRECTORY);
        QElapsedTimer clock;
        clock.start();
        bool ok = dir >= 0;
        for (int i = 0; ok && i < files; ++i)
            ok = renameat2(dir, from[i].constData(), dir, to[i].constData(), RENAME_NOREPLACE) == 0;
        const int out = ::open(historyPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ok = ok && out >= 0 &&
             ::write(out, history.constData(), history.size()) == history.size() &&
             ::fsync(out) == 0;
        if (out >= 0) ::close(out);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (dir >= 0) ::close(dir);
        if (!ok) state.SkipWithError("a rename or the history write failed");
        QDir(folder).removeRecursively();
        QFile::remove(QString::fromUtf8(historyPath));
    }
}
BENCHMARK(BM_RenameFloor)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return orvik::bench::run(argc, argv, orvik::bench::App::widgets);
}
