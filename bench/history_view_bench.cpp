// Main-thread time of the history window with a full history: opening it (model, list
// layout and the first paint) and narrowing it by a search term (filter, relayout and
// repaint). Goal: under 50 ms each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include "bench_support.h"
#include "platform/defaults.h"
#include "test_support.h"
#include "ui/history/history_view.h"
#include "workflow/history_list_model.h"
#include "workflow/rename_log.h"

namespace {

using namespace orvik;
using bench::scratch;

// 1000 renames, eight a day, as the history holds them at most.
RenameLog& fullLog() {
    static RenameLog* log = [] {
        auto* made = new RenameLog(Defaults::standard());
        QList<RenameLog::Entry> entries;
        const QDateTime start(QDate(2025, 1, 1), QTime(1, 0));
        for (int i = 0; i < RenameLog::kMaxEntries; ++i)
            entries.append({QStringLiteral("/home/user/Documents/Scans/scan %1.pdf").arg(i),
                            QStringLiteral("/home/user/Documents/Scans/Invoice ACME %1.pdf").arg(i),
                            start.addSecs(qint64(i) * 3 * 3600),
                            i % 7 == 0 ? std::optional<QDateTime>(start) : std::nullopt});
        made->setEntries(entries);
        return made;
    }();
    return *log;
}

// Shows the view and waits until it has been laid out and painted once.
void showAndPaint(HistoryView& view) {
    view.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(view.grab());
}

void BM_OpenHistoryWithAThousandEntries(benchmark::State& state) {
    RenameLog& log = fullLog();
    for (auto _ : state) {
        auto* view = new HistoryView(log);
        showAndPaint(*view);
        state.PauseTiming();
        delete view;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenHistoryWithAThousandEntries)->Unit(benchmark::kMillisecond);

// The model alone: what the window's rows are built from.
void BM_ListModelOfAThousandEntries(benchmark::State& state) {
    RenameLog& log = fullLog();
    for (auto _ : state) {
        HistoryListModel model(log);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ListModelOfAThousandEntries)->Unit(benchmark::kMillisecond);

void BM_FilterAThousandEntries(benchmark::State& state) {
    HistoryView view(fullLog());
    showAndPaint(view);
    int matches = 0;
    for (auto _ : state) {
        view.searchField()->setText(QStringLiteral("acme 9"));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view.grab());
        matches = view.model()->listedCount();
        state.PauseTiming();
        view.searchField()->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["matches"] = matches;
}
BENCHMARK(BM_FilterAThousandEntries)->Unit(benchmark::kMillisecond);

void BM_ClearTheSearchOfAThousandEntries(benchmark::State& state) {
    HistoryView view(fullLog());
    showAndPaint(view);
    for (auto _ : state) {
        state.PauseTiming();
        view.searchField()->setText(QStringLiteral("acme 9"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        view.searchField()->clear();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_ClearTheSearchOfAThousandEntries)->Unit(benchmark::kMillisecond);

void BM_ScrollThroughAThousandEntries(benchmark::State& state) {
    HistoryView view(fullLog());
    showAndPaint(view);
    QScrollBar* bar = view.list()->verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        // One wheel step further each time, wrapping at the end: the cost of one frame.
        position = position + 120 > bar->maximum() ? 0 : position + 120;
        bar->setValue(position);
        benchmark::DoNotOptimize(view.list()->viewport()->grab());
    }
}
BENCHMARK(BM_ScrollThroughAThousandEntries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return orvik::bench::run(argc, argv, orvik::bench::App::widgets);
}
