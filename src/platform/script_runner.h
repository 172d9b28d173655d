#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace orvik {

// What running a script gave: a result, or an error record whose number and message may
// each be missing or of an unexpected type (the host hands them out loosely typed).
struct ScriptOutcome {
    bool failed = false;
    std::optional<QString> stringValue;   // the result's text, when it has one
    std::optional<QVariant> errorNumber;  // only when failed
    std::optional<QVariant> errorMessage;
};

// The host that creates and runs automation scripts. Linux has no Finder to script, so
// the standard runner can create nothing; tests put a fake in its place.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;

    // Creates the script from `source` and runs it, waiting for its end. Absent when the
    // script could not be created.
    virtual std::optional<ScriptOutcome> run(const QString& source) = 0;

    // The runner of this platform.
    static ScriptRunner& standard();
};

}  // namespace orvik
