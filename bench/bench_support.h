#pragma once

#include <QTemporaryDir>
#include <optional>

#include "suggestion/name_suggestion_service.h"

namespace orvik::bench {

// The program's own scratch folder, removed when it ends.
inline QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// For view models whose runs a benchmark never starts.
class NoSuggester final : public NameSuggestionService {
public:
    NameSuggestion suggest(const FileContent&, const QString&, FilenameLanguage,
                           const std::optional<NameTemplate>&, bool) override {
        return {};
    }
};

}  // namespace orvik::bench
