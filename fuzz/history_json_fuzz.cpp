/*
 * Decodes arbitrary bytes as rename history and, when that succeeds, checks that encoding and
 * decoding again keeps the number of entries.
 */
#include "fuzz_input.h"
#include "workflow/rename_log.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto entries = RenameLog::decode(fuzz::bytes(data, size));
    if (entries) {
        const auto again = RenameLog::decode(RenameLog::encode(*entries));
        fuzz::require(again.has_value() && again->size() == entries->size(),
                      "history does not round-trip");
    }
    return 0;
}
