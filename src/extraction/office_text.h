#pragma once

#include <QString>

#include "extraction/extraction.h"
#include "extraction/zip_file.h"

// Text of the document formats: Word documents, spreadsheets and presentations (zip
// archives of XML parts, read through ZipFile and TextElementCollector) and RTF.
// Each ends in finishText; none throws.
namespace orvik::ContentExtractor {

inline constexpr qint64 kOfficePartCap = 4 * 1024 * 1024;  // bytes per extracted part

Extraction extractDOCX(const QString& path);
Extraction extractXLSX(const QString& path);
Extraction extractPPTX(const QString& path);
Extraction extractRTF(const QString& path);

// The text runs of one archive part joined with single spaces, or none when the part
// cannot be extracted.
std::optional<QString> partText(const ZipFile::Entry& entry, const QByteArray& archive);

}  // namespace orvik::ContentExtractor
