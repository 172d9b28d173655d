/*
 * Parses arbitrary text as a model reply, with and without tags, and checks that an accepted reply
 * has a non-empty name and at most five tags of 1 to 30 graphemes.
 */
#include "fuzz_input.h"
#include "platform/text.h"
#include "suggestion/claude_name_suggester.h"
#include "suggestion/name_suggestion_error.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString reply = fuzz::text(data, size);
    for (bool includeTags : {false, true}) {
        // The try sits inside the loop, so a reply rejected without tags is still parsed with
        // them.
        try {
            const NameSuggestion s = ClaudeNameSuggester::parseReply(reply, includeTags);
            fuzz::require(!s.name.isEmpty(), "parseReply returned an empty name");
            fuzz::require(s.tags.size() <= 5, "parseReply returned more than five tags");
            fuzz::require(includeTags || s.tags.isEmpty(), "tags without asking for them");
            for (const QString& tag : s.tags)
                fuzz::require(!tag.isEmpty() && text::graphemeCount(tag) <= 30,
                              "tag length out of range");
        } catch (const NameSuggestionError&) {
            // The two typed answers are fine; anything else escapes and is a finding.
        }
    }
    return 0;
}
