// The header check alone: opening a picture reads its header, picks the decoder and
// refuses what claims more than the decode bounds allow. Nothing is decoded or encoded, so
// the fuzzer spends its time on the headers themselves. The first byte picks the file's
// extension, as in the picture-header target.
#include "extraction/content_extractor.h"
#include "extraction/image_source.h"
#include "fuzz_input.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::pictureFile(data, size);
    if (path.isEmpty()) return 0;
    if (const std::optional<ImageSource> source = ImageSource::open(path)) {
        const PhotoProperties facts = source->properties();
        fuzz::require(!facts.dateTimeOriginal || facts.dateTimeOriginal->size() <= qsizetype(size),
                      "a date comes from the file's own bytes");
    }
    return 0;
}
