/*
 * Forwards each request, with its arguments unchanged, to one of two services picked by a
 * callable, and wires up the instance whose callable looks for a key in the keychain. An exception
 * from the chosen service goes straight to the caller.
 */
#include "suggestion/mode_routing_name_suggester.h"

#include "suggestion/api_key_store.h"
#include "suggestion/claude_name_suggester.h"
#include "suggestion/relay_client.h"
#include "suggestion/relay_name_suggester.h"

namespace orvik {

// All three arguments must be set: suggest calls hasOwnKey_ and dereferences the chosen service
// without checking.
ModeRoutingNameSuggester::ModeRoutingNameSuggester(std::function<bool()> hasOwnKey,
                                                   std::shared_ptr<NameSuggestionService> direct,
                                                   std::shared_ptr<NameSuggestionService> relay)
    : hasOwnKey_(std::move(hasOwnKey)), direct_(std::move(direct)), relay_(std::move(relay)) {}

NameSuggestion ModeRoutingNameSuggester::suggest(const FileContent& content,
                                                 const QString& originalName,
                                                 FilenameLanguage language,
                                                 const std::optional<NameTemplate>& nameTemplate,
                                                 bool includeTags) {
    // Asked anew each time, so a key saved mid-batch takes the next request direct.
    NameSuggestionService& route = hasOwnKey_() ? *direct_ : *relay_;
    return route.suggest(content, originalName, language, nameTemplate, includeTags);
}

std::shared_ptr<NameSuggestionService> makeRoutingNameSuggester() {
    // The router and the direct route each read the keychain, so a key removed between the two
    // reads makes the request fail with missingAPIKey instead of going to the relay.
    return std::make_shared<ModeRoutingNameSuggester>(
        &hasStoredAPIKey, std::make_shared<ClaudeNameSuggester>(&storedAPIKey),
        std::make_shared<RelayNameSuggester>(RelayClient::shared()));
}

}  // namespace orvik
