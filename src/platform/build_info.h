#pragma once

#include <QString>

namespace orvik {

// What the build says about itself: the release version (the project's version) and the
// build number, both set when the application is configured.
namespace BuildInfo {

QString version();
QString build();

}  // namespace BuildInfo
}  // namespace orvik
