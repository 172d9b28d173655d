/*
 * Gives the declared log category its one definition, with warnings as the threshold.
 */
#include "platform/logging.h"

namespace orvik {

Q_LOGGING_CATEGORY(platformLog, "orvik.platform", QtWarningMsg)

}  // namespace orvik
