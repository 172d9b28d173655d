/*
 * Turns two macros set by the build into strings; each must expand to a string literal.
 */
#include "platform/build_info.h"

namespace orvik::BuildInfo {

QString version() { return QStringLiteral(ORVIK_VERSION); }

QString build() { return QStringLiteral(ORVIK_BUILD_NUMBER); }

}  // namespace orvik::BuildInfo
