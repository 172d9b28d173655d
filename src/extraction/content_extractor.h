#pragma once

#include <QSet>
#include <QString>

#include "extraction/extraction.h"

// The extension sets and the text cleanup every reader ends with.
namespace orvik::ContentExtractor {

// Lower-case extensions without the dot.
const QSet<QString>& textExtensions();
const QSet<QString>& pdfExtensions();
const QSet<QString>& imageExtensions();
const QSet<QString>& officeExtensions();
// The union of the four, computed on every call.
QSet<QString> supportedExtensions();

const QSet<QString>& stopWords();

inline constexpr qsizetype kMaxTextLength = 8000;  // user-perceived characters
inline constexpr qsizetype kMinTextLength = 20;

// Collapses white space, trims, keeps the first 8000 characters; under 20 is
// noTextFound.
Extraction finishText(const QString& text);

// Whether the text reads like language: at least 8% of its first 200 words of two
// letters or more are common function words.
bool looksLikeText(const QString& text);

}  // namespace orvik::ContentExtractor
