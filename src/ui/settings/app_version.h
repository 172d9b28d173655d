#pragma once

#include <QString>
#include <optional>

namespace orvik {

// The version and build number the build says it has, as the About pane shows them; a
// part the build does not give shows as "1.0" or "1".
struct AppVersion {
    std::optional<QString> version;
    std::optional<QString> build;

    // What this build says.
    static AppVersion current();

    QString versionOrDefault() const;
    QString buildOrDefault() const;
};

}  // namespace orvik
