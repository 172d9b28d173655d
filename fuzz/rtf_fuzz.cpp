/*
 * Extracts text from arbitrary RTF bytes, once with the default limit and once with 50.
 */
#include "extraction/rtf_text.h"
#include "fuzz_input.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray rtf = fuzz::bytes(data, size);
    RtfText::plainText(rtf);
    RtfText::plainText(rtf, 50);
    return 0;
}
