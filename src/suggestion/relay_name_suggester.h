#pragma once

#include "suggestion/name_suggestion_service.h"

namespace orvik {

class RelayClient;

// The relay route: the same message as the direct route, sent through the relay.
class RelayNameSuggester : public NameSuggestionService {
public:
    explicit RelayNameSuggester(RelayClient& client);

    NameSuggestion suggest(const FileContent& content, const QString& originalName,
                           FilenameLanguage language,
                           const std::optional<NameTemplate>& nameTemplate,
                           bool includeTags) override;

    RelayClient& client() const { return client_; }

private:
    RelayClient& client_;
};

}  // namespace orvik
