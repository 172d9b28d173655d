/*
 * Decodes arbitrary bytes as a template list and compares an accepted list with its own round
 * trip.
 */
#include "fuzz_input.h"
#include "suggestion/name_template.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<QList<NameTemplate>> list =
        NameTemplate::decodeList(fuzz::bytes(data, size));
    if (list) {
        // What decodes must survive its own encoding unchanged.
        const std::optional<QList<NameTemplate>> again =
            NameTemplate::decodeList(NameTemplate::encodeList(*list));
        // Testing again first turns a failed second decode into a reported violation.
        fuzz::require(again && *again == *list, "template list does not round-trip");
    }
    return 0;
}
