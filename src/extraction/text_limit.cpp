#include "extraction/text_limit.h"

#include "platform/text.h"

namespace orvik::ContentExtractor {

bool exceedsAfterCleanup(QStringView text, qsizetype limit) {
    if (text.size() <= limit) return false;
    const QString cleaned = text::trimSpacesAndTabs(text::collapseWhiteSpace(text));
    // Needs one cluster beyond the limit, and one more, because the last cluster of a
    // partial text may still grow with what follows.
    return text::graphemeOffset(cleaned, limit + 1) < cleaned.size();
}

}  // namespace orvik::ContentExtractor
