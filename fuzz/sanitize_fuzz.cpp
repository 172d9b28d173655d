/*
 * Sanitizes arbitrary text and checks the limits on length, first character and forbidden
 * characters in the result.
 */
#include "fuzz_input.h"
#include "platform/text.h"
#include "suggestion/sanitize_file_name.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString name = sanitizeFileName(fuzz::text(data, size));
    fuzz::require(text::graphemeCount(name) <= 120, "longer than 120 characters");
    // An empty result is allowed, and at(0) needs at least one character.
    if (!name.isEmpty()) {
        fuzz::require(!text::isWhiteSpace(name.at(0).unicode()), "white space at the start");
        fuzz::require(name.at(0) != u'.', "a dot at the start");
    }
    // Walks UTF-16 units, which is enough because the characters ruled out here each take a single
    // unit.
    for (QChar c : name) {
        fuzz::require(c.unicode() >= 0x20 && !QStringLiteral("<>:\"/\\|?*").contains(c),
                      "forbidden character kept");
        fuzz::require((c.unicode() < 0x202A || c.unicode() > 0x202E) &&
                          (c.unicode() < 0x2066 || c.unicode() > 0x2069),
                      "bidirectional control kept");
    }
    return 0;
}
