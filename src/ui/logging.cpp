/*
 * Defines the UI's log category; by default it drops messages below warning.
 */
#include "ui/logging.h"

namespace orvik {

Q_LOGGING_CATEGORY(uiLog, "orvik.ui", QtWarningMsg)

}  // namespace orvik
