/*
 * Defines the workflow's log category, which by default drops messages below warning.
 */
#include "workflow/logging.h"

namespace orvik {

Q_LOGGING_CATEGORY(workflowLog, "orvik.workflow", QtWarningMsg)

}  // namespace orvik
