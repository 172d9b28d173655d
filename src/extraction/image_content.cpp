#include "extraction/image_content.h"

namespace orvik::ContentExtractor {

// Placeholder until the image reader lands.
Extraction extractImage(const QString&) { return Extraction::noTextFound(); }

}  // namespace orvik::ContentExtractor
