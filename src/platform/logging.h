#pragma once

#include <QLoggingCategory>

namespace orvik {

// The log of the platform layer, "orvik.platform": warnings are on, debug messages off
// until QT_LOGGING_RULES="orvik.platform.debug=true" (or "orvik.*=true") asks for them.
// Nothing logged holds an API key, a prompt, a file's contents or a file's name.
Q_DECLARE_LOGGING_CATEGORY(platformLog)

}  // namespace orvik
