#include "extraction/image_content.h"
#include "fuzz_input.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString all = fuzz::text(data, size);
    ContentExtractor::exifDate(all);
    // Make and model are the two halves around the first NUL.
    const qsizetype cut = all.indexOf(QChar(0));
    const QString make = cut < 0 ? all : all.left(cut);
    const QString model = cut < 0 ? QString() : all.mid(cut + 1);
    ContentExtractor::cameraName(make, model);
    return 0;
}
