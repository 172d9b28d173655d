#pragma once

#include <QString>

#include "extraction/extraction.h"

namespace orvik::ContentExtractor {

// The text of a PDF (or .ai) file: its text layer when it reads like language, else
// the text recognised on its pages.
Extraction extractPDF(const QString& path);

}  // namespace orvik::ContentExtractor
