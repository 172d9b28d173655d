/*
 * Parses arbitrary bytes as XML with a fresh collector for each input.
 */
#include "extraction/text_element_collector.h"
#include "fuzz_input.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextElementCollector collector;
    collector.parse(fuzz::bytes(data, size));
    return 0;
}
