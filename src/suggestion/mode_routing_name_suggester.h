#pragma once

#include <functional>
#include <memory>

#include "suggestion/name_suggestion_service.h"

namespace orvik {

// Chooses the route per request: direct when the user's own key is stored, else the
// relay. No fallback from one to the other.
class ModeRoutingNameSuggester : public NameSuggestionService {
public:
    ModeRoutingNameSuggester(std::function<bool()> hasOwnKey,
                             std::shared_ptr<NameSuggestionService> direct,
                             std::shared_ptr<NameSuggestionService> relay);

    NameSuggestion suggest(const FileContent& content, const QString& originalName,
                           FilenameLanguage language,
                           const std::optional<NameTemplate>& nameTemplate,
                           bool includeTags) override;

private:
    std::function<bool()> hasOwnKey_;
    std::shared_ptr<NameSuggestionService> direct_;
    std::shared_ptr<NameSuggestionService> relay_;
};

// The suggester of the main window: the router over the direct route with the stored
// key and the relay route on the shared relay client.
std::shared_ptr<NameSuggestionService> makeRoutingNameSuggester();

}  // namespace orvik
