#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "suggestion/name_suggestion_service.h"

namespace orvik {
class HttpClient;
}

namespace orvik {

// The direct route: asks the model provider with the user's own API key. The prompt
// and the reply parsing are shared with the relay route.
class ClaudeNameSuggester : public NameSuggestionService {
public:
    explicit ClaudeNameSuggester(std::function<std::optional<QString>()> apiKey);
    // Tests point the client at their own server and HTTP client.
    ClaudeNameSuggester(std::function<std::optional<QString>()> apiKey, QUrl endpoint,
                        HttpClient& http);

    // One block of a chat message: the prompt text, or a Base64 image.
    struct ContentBlock {
        struct Text {
            QString text;
            bool operator==(const Text&) const = default;
        };
        struct Image {
            QString mediaType;
            QString base64;
            bool operator==(const Image&) const = default;
        };
        std::variant<Text, Image> value;

        static ContentBlock text(QString text) { return {Text{std::move(text)}}; }
        static ContentBlock image(QString mediaType, QString base64) {
            return {Image{std::move(mediaType), std::move(base64)}};
        }
        nlohmann::ordered_json toJson() const;
        bool operator==(const ContentBlock&) const = default;
    };

    // One chat message; the same JSON goes to the provider and to the relay.
    struct Message {
        QString role = QStringLiteral("user");
        QList<ContentBlock> content;
        nlohmann::ordered_json toJson() const;
        bool operator==(const Message&) const = default;
    };

    // The body of a direct request, its keys in the order the provider is sent them.
    struct APIRequest {
        QString model = QStringLiteral("claude-haiku-4-5");
        int maxTokens = 80;
        double temperature = 0.0;
        QList<Message> messages;
        nlohmann::ordered_json toJson() const;
    };

    // A successful reply; throws JsonDecodingError when the body is not of this form.
    struct APIResponse {
        struct Block {
            QString type;
            std::optional<QString> text;
        };
        QList<Block> content;
        static APIResponse decode(const QByteArray& body);
    };

    // An error reply; none when the body is not of this form.
    struct APIErrorResponse {
        struct APIError {
            QString message;
        };
        APIError error;
        static std::optional<APIErrorResponse> decode(const QByteArray& body);
    };

    // The provider's Messages endpoint: the configured API base address plus
    // "/v1/messages".
    static QUrl endpoint();

    // The blocks of the one user message, the same on both routes: for text, the prompt;
    // for an image, the image first, then the prompt with the image's metadata.
    static QList<ContentBlock> contentBlocks(const FileContent& content,
                                             const QString& originalName, FilenameLanguage language,
                                             const std::optional<NameTemplate>& nameTemplate,
                                             bool includeTags);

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
    QUrl endpoint_;
    HttpClient* http_;
};

}  // namespace orvik
