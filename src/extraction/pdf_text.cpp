#include "extraction/pdf_text.h"

namespace orvik::ContentExtractor {

// Placeholder until the PDF reader lands.
Extraction extractPDF(const QString&) { return Extraction::noTextFound(); }

}  // namespace orvik::ContentExtractor
