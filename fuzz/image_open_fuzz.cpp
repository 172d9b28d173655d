// The header check alone: opening a picture reads its header, picks the decoder and
// refuses what claims more than the decode bounds allow. Nothing is decoded or encoded, so
// the fuzzer spends its time on the headers themselves. The first byte picks the file's
// extension, as in the picture-header target.
#include <cstring>

#include "extraction/content_extractor.h"
#include "extraction/image_source.h"
#include "fuzz_input.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // OpenEXR allocates every attribute its header claims before anything of ours sees the
    // header, so EXR inputs would spend the run in its allocator; the whole-path target
    // covers them.
    static constexpr uint8_t kExrMagic[] = {0x76, 0x2f, 0x31, 0x01};
    if (size >= 5 && std::memcmp(data + 1, kExrMagic, sizeof kExrMagic) == 0) return 0;
    const QString path = fuzz::pictureFile(data, size);
    if (path.isEmpty()) return 0;
    if (const std::optional<ImageSource> source = ImageSource::open(path)) {
        const PhotoProperties facts = source->properties();
        fuzz::require(!facts.dateTimeOriginal || facts.dateTimeOriginal->size() <= qsizetype(size),
                      "a date comes from the file's own bytes");
    }
    return 0;
}
