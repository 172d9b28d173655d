// Pictures whose headers claim anything at all: whatever they claim, reading one stays
// within the decode bounds (libFuzzer's malloc and RSS limits report any more) and never
// crashes. The first byte picks the file's extension.
#include "extraction/content_extractor.h"
#include "extraction/image_content.h"
#include "fuzz_input.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::pictureFile(data, size);
    if (path.isEmpty()) return 0;
    const Extraction e = ContentExtractor::extractImage(path);
    fuzz::require(e.isContent() || e.kind() == Extraction::Kind::noTextFound,
                  "a picture gives an image or no text");
    return 0;
}
