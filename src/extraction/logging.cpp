/*
 * Defines the extraction code's shared log category.
 */
#include "extraction/logging.h"

namespace orvik {

// Debug and info messages stay off unless logging rules enable them.
Q_LOGGING_CATEGORY(extractionLog, "orvik.extraction", QtWarningMsg)

}  // namespace orvik
