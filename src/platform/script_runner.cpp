/*
 * Supplies one shared runner for the process, whose runs all end without an outcome.
 */
#include "platform/script_runner.h"

namespace orvik {
namespace {

class NoScriptRunner final : public ScriptRunner {
public:
    std::optional<ScriptOutcome> run(const QString&) override { return std::nullopt; }
};

}  // namespace

ScriptRunner& ScriptRunner::standard() {
    static NoScriptRunner runner;
    return runner;
}

}  // namespace orvik
