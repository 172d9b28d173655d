#pragma once

#include <QString>
#include <QStringView>
#include <functional>

// Unicode helpers on ICU: counts and cuts in user-perceived characters (extended
// grapheme clusters), full lower-casing and the character properties the readers use.
namespace orvik::text {

// Number of extended grapheme clusters in `s`.
qsizetype graphemeCount(QStringView s);

// The first `n` grapheme clusters of `s` (all of it when it has fewer).
QString graphemePrefix(QStringView s, qsizetype n);

// The longest run of whole grapheme clusters from the start of `s` whose UTF-8 takes at
// most `maxBytes` bytes (all of `s` when it fits).
QString utf8GraphemePrefix(QStringView s, qsizetype maxBytes);

// UTF-16 offset just past the first `n` grapheme clusters (s.size() when fewer).
qsizetype graphemeOffset(QStringView s, qsizetype n);

// Calls `visit(begin, end)` with the UTF-16 bounds of each grapheme cluster in order,
// until it returns false.
void forEachGrapheme(QStringView s, const std::function<bool(qsizetype, qsizetype)>& visit);

// Full Unicode lower-case mapping (ß stays, İ becomes i̇, …), locale-independent.
QString lowercased(QStringView s);

bool isWhiteSpace(char32_t c);  // Unicode White_Space
bool isAlphabetic(char32_t c);  // Unicode Alphabetic
bool isSpaceOrTab(char32_t c);  // Unicode space separators (Zs) and the tab

// Collapses every run of White_Space characters into one space " ".
QString collapseWhiteSpace(QStringView s);

// Trims Zs characters and tabs from both ends.
QString trimSpacesAndTabs(QStringView s);

}  // namespace orvik::text
