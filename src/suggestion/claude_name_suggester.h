#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "suggestion/name_suggestion_service.h"

namespace orvik {

// The direct route: asks the model provider with the user's own API key. The prompt
// and the reply parsing are shared with the relay route.
class ClaudeNameSuggester : public NameSuggestionService {
public:
    explicit ClaudeNameSuggester(std::function<std::optional<QString>()> apiKey)
        : apiKey_(std::move(apiKey)) {}

    NameSuggestion suggest(const FileContent& content, const QString& originalName,
                           FilenameLanguage language,
                           const std::optional<NameTemplate>& nameTemplate,
                           bool includeTags) override;

    // The whole prompt; a pure function of its inputs. `text` is present for text
    // content, `metadata` for an image's metadata.
    static QString buildPrompt(const QString& originalName, FilenameLanguage language,
                               const std::optional<QString>& text,
                               const std::optional<NameTemplate>& nameTemplate,
                               const std::optional<QString>& metadata, bool includeTags);

    // The model's text as a name and tags. Throws NameSuggestionError::noReadableContent
    // or ::invalidResponse, nothing else.
    static NameSuggestion parseReply(const QString& reply, bool includeTags);

    // The text after "TAGS:" as at most five distinct lower-case tags.
    static QStringList parseTags(const QString& text);

private:
    std::function<std::optional<QString>()> apiKey_;
};

}  // namespace orvik
