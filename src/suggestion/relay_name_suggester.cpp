/*
 * Builds one user message from the file's content, has the relay client send it, and parses the
 * returned text into a name and tags.
 */
#include "suggestion/relay_name_suggester.h"

#include "suggestion/claude_name_suggester.h"
#include "suggestion/relay_client.h"

namespace orvik {

// Holds just a reference, so the client must outlive this object.
RelayNameSuggester::RelayNameSuggester(RelayClient& client) : client_(client) {}

NameSuggestion RelayNameSuggester::suggest(const FileContent& content, const QString& originalName,
                                           FilenameLanguage language,
                                           const std::optional<NameTemplate>& nameTemplate,
                                           bool includeTags) {
    const ClaudeNameSuggester::Message message{
        QStringLiteral("user"), ClaudeNameSuggester::contentBlocks(content, originalName, language,
                                                                   nameTemplate, includeTags)};
    // Errors from the client pass through uncaught; includeTags must match the prompt's.
    const QString text = client_.suggest({message});
    return ClaudeNameSuggester::parseReply(text, includeTags);
}

}  // namespace orvik
