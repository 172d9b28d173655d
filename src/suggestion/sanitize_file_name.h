#pragma once

#include <QString>

namespace orvik {

// Turns a proposed name into one a file may carry: trimmed, outer quotes and backticks
// stripped, forbidden characters and bidirectional controls removed (not replaced), white
// space collapsed, leading dots removed, cut at 120 user-perceived characters. May return
// the empty text; never fails.
QString sanitizeFileName(const QString& name);

}  // namespace orvik

namespace orvik {

// `name` (a sanitised name) cut at a grapheme boundary so that its UTF-8 fits in
// `maxBytes`, then trimmed as the sanitiser trims; `name` itself when it fits already.
// May return the empty text.
QString fitFileNameBytes(const QString& name, qsizetype maxBytes);

}  // namespace orvik
