#pragma once

#include <QStringView>

namespace orvik::ContentExtractor {

// Whether `text`, after the cleanup of finishText (white-space runs collapsed, ends
// trimmed), has more than `limit` characters. Readers that produce text
// progressively use it to stop once more would not change the finished text.
bool exceedsAfterCleanup(QStringView text, qsizetype limit);

}  // namespace orvik::ContentExtractor
