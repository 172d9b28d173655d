/*
 * Runs the fallback Word reader on arbitrary bytes, looking for crashes.
 */
#include "extraction/word_fallback_reader.h"
#include "fuzz_input.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WordFallbackReader::plainText(fuzz::bytes(data, size));
    return 0;
}
