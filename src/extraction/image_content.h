#pragma once

#include <QString>

#include "extraction/extraction.h"

namespace orvik::ContentExtractor {

// A reduced JPEG of the picture with its photo metadata.
Extraction extractImage(const QString& path);

}  // namespace orvik::ContentExtractor
