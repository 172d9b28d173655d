#pragma once

#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "suggestion/name_suggestion_service.h"

namespace benchmark {
class BenchmarkReporter;
}

namespace orvik::bench {

// The program's own scratch folder, removed when it ends; its home/ is the home the
// benchmarks run in, so that no setting of the user's is read or written.
QTemporaryDir& scratch();

// What a benchmark program runs on.
enum class App {
    headless,  // a QCoreApplication
    gui,       // a QGuiApplication on the offscreen platform
    widgets,   // a QApplication on the offscreen platform, with the application's own look
};

struct Run {
    App app = App::headless;
    // Runs once the application and the home are made, before the benchmark options are
    // read; a value ends the program with that exit code.
    std::function<std::optional<int>(int argc, char** argv)> prepare;
    // Reports the runs in place of the console reporter, if given.
    benchmark::BenchmarkReporter* reporter = nullptr;
};

// The whole main of a benchmark program: the application, the throwaway home, then the
// benchmarks the command line chose.
int run(int argc, char** argv, const Run& how);
inline int run(int argc, char** argv, App app = App::headless) {
    Run how;
    how.app = app;
    return run(argc, argv, how);
}

// For view models whose runs a benchmark never starts.
class NoSuggester final : public NameSuggestionService {
public:
    NameSuggestion suggest(const FileContent&, const QString&, FilenameLanguage,
                           const std::optional<NameTemplate>&, bool) override {
        return {};
    }
};

}  // namespace orvik::bench
