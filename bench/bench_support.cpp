/*
 * Sets up the surroundings of a benchmark program and then runs its benchmarks. run() makes the Qt
 * application, points the home and the standard settings into scratch(), lets how.prepare end the
 * program, and last hands the command line to the benchmark library. The hook can therefore rely
 * on the application and the home.
 */
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <memory>

#include "app/light_look.h"
#include "platform/defaults.h"
#include "test_support.h"

namespace orvik::bench {

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

int run(int argc, char** argv, const Run& how) {
    // Has to come before the application, which picks its platform while it is constructed; a
    // value already in the environment wins.
    if (how.app != App::headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    switch (how.app) {
        case App::headless:
            app = std::make_unique<QCoreApplication>(argc, argv);
            break;
        case App::gui:
            app = std::make_unique<QGuiApplication>(argc, argv);
            break;
        case App::widgets: {
            auto widgets = std::make_unique<QApplication>(argc, argv);
            // Painted as the window paints: its style draws the scroll bars, for one.
            LightLook::install(*widgets);
            app = std::move(widgets);
            break;
        }
    }
    QDir().mkpath(scratch().filePath(QStringLiteral("home")));
    test::setTestHome(scratch().filePath(QStringLiteral("home")));
    Defaults::resetStandard(scratch().filePath(QStringLiteral("home/orvik.conf")));

    if (how.prepare) {
        if (const std::optional<int> code = how.prepare(argc, argv)) return *code;
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows, so whatever is left over ends the program with
    // 1 before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(how.reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace orvik::bench
