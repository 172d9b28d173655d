#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Our own RTF-to-plain-text reader: control words and symbols, groups, \'hh in the
// document's (or the current font's) code page, \uN with its fallback count,
// \par/\line/\tab, table cells, and the destinations a reader does not show (font
// and colour tables, stylesheets, document info, pictures, object data, field
// instructions, headers and footers, and every \* group it does not know).
namespace orvik::RtfText {

// The text a reader of `rtf` shows, or none when the bytes are not RTF (they must
// start with "{\rtf"). A truncated document gives the text up to where it stops.
// With `stopAfter` >= 0, reading may end early once the text, cleaned up as
// finishText does, has more than that many characters.
std::optional<QString> plainText(const QByteArray& rtf, qsizetype stopAfter = -1);

}  // namespace orvik::RtfText
