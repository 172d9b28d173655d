/*
 * Reads the build's version and number, turning an empty string into an absent value, and falls
 * back to fixed defaults when a part is absent or empty.
 */
#include "ui/settings/app_version.h"

#include "platform/build_info.h"

namespace orvik {

AppVersion AppVersion::current() {
    const auto given = [](const QString& value) {
        return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    };
    return {given(BuildInfo::version()), given(BuildInfo::build())};
}

QString AppVersion::versionOrDefault() const {
    return version && !version->isEmpty() ? *version : QStringLiteral("1.0");
}

QString AppVersion::buildOrDefault() const {
    return build && !build->isEmpty() ? *build : QStringLiteral("1");
}

}  // namespace orvik
