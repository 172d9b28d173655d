#pragma once

#include <QString>

namespace orvik {

// Turns a proposed name into one a file may carry: trimmed, outer quotes and backticks
// stripped, forbidden characters removed (not replaced), white space collapsed, cut at
// 120 user-perceived characters. May return the empty text; never fails.
QString sanitizeFileName(const QString& name);

}  // namespace orvik
