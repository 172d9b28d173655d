/*
 * Defines the application's log category, with debug messages off by default.
 */
#include "app/logging.h"

namespace orvik {

Q_LOGGING_CATEGORY(appLog, "orvik.app", QtWarningMsg)

}  // namespace orvik
