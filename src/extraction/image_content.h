#pragma once

#include <QString>
#include <optional>

#include "extraction/extraction.h"
#include "extraction/image_source.h"

namespace orvik::ContentExtractor {

inline constexpr int kImageMaxPixelSize = 1568;  // longer side of what the model sees
inline constexpr int kImageJpegQuality = 80;

// The first line of the photo-metadata block (ends with an em dash inside, no line feed).
QString photoMetadataHeader();

// A reduced JPEG of the picture with its photo metadata, or noTextFound. Never throws.
Extraction extractImage(const QString& path);

// The photo-metadata block for the picture opened from `path`, or none without any fact.
std::optional<QString> photoMetadata(const QString& path, const ImageSource& source);

// Joins the facts into the block: a date taken wins over the file date; none without a line.
std::optional<QString> photoMetadataBlock(const std::optional<QString>& dateTaken,
                                          const std::optional<QString>& fileDate,
                                          const std::optional<QString>& camera);

// "2023:05:17 14:22:01" gives "2023-05-17"; anything not splitting into 4, 2 and 2
// characters at colons gives none. The pieces are not checked to be digits.
std::optional<QString> exifDate(const QString& value);

// Make and model as one name, without repeating a make the model already contains.
std::optional<QString> cameraName(const QString& make, const QString& model);

// The file's birth time as yyyy-MM-dd in the local time zone, where the file system
// records one.
std::optional<QString> fileCreationDate(const QString& path);

}  // namespace orvik::ContentExtractor
