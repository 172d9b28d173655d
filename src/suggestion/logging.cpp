/*
 * Defines the suggestion code's log category; by default, messages below warning are dropped.
 */
#include "suggestion/logging.h"

namespace orvik {

Q_LOGGING_CATEGORY(suggestionLog, "orvik.suggestion", QtWarningMsg)

}  // namespace orvik
