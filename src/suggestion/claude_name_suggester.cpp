/*
 * Turns a file's content into one Messages API request and the answer into a name suggestion.
 * suggest() drives it all: it gets the key, builds the blocks and body, sends them, then decodes
 * the reply and hands its first text block to parseReply. Failures leave as exceptions,
 * NameSuggestionError for a missing key or a bad answer and JsonDecodingError for a malformed
 * success body.
 */
#include "suggestion/claude_name_suggester.h"

#include "platform/http_client.h"
#include "suggestion/json_decoding_error.h"
#include "suggestion/logging.h"
#include "suggestion/name_suggestion_error.h"

namespace orvik {

namespace {

using ordered_json = nlohmann::ordered_json;

// Prefers the provider's own message; a body of another form, such as a proxy's HTML page, gives
// "HTTP 502" for status 502.
QString apiErrorText(const QByteArray& body, int status) {
    if (auto error = ClaudeNameSuggester::APIErrorResponse::decode(body))
        return error->error.message;
    return QStringLiteral("HTTP %1").arg(status);
}

}  // namespace

ClaudeNameSuggester::ClaudeNameSuggester(std::function<std::optional<QString>()> apiKey)
    : ClaudeNameSuggester(std::move(apiKey), endpoint(), HttpClient::shared()) {}

ClaudeNameSuggester::ClaudeNameSuggester(std::function<std::optional<QString>()> apiKey,
                                         QUrl endpoint, HttpClient& http)
    : apiKey_(std::move(apiKey)), endpoint_(std::move(endpoint)), http_(&http) {}

ordered_json ClaudeNameSuggester::ContentBlock::toJson() const {
    if (const auto* text = std::get_if<Text>(&value)) {
        return ordered_json{{"type", "text"}, {"text", text->text.toStdString()}};
    }
    // The variant has just two alternatives, so whatever is not Text must be Image; a third one
    // would make this std::get throw.
    const auto& image = std::get<Image>(value);
    return ordered_json{{"type", "image"},
                        {"source", ordered_json{{"type", "base64"},
                                                {"media_type", image.mediaType.toStdString()},
                                                {"data", image.base64.toStdString()}}}};
}

ordered_json ClaudeNameSuggester::Message::toJson() const {
    ordered_json blocks = ordered_json::array();
    for (const ContentBlock& block : content) blocks.push_back(block.toJson());
    return ordered_json{{"role", role.toStdString()}, {"content", std::move(blocks)}};
}

ordered_json ClaudeNameSuggester::APIRequest::toJson() const {
    ordered_json list = ordered_json::array();
    for (const Message& message : messages) list.push_back(message.toJson());
    // The provider is sent exactly these keys, in this order.
    ordered_json body = ordered_json::object();
    // ordered_json keeps insertion order, so the order of these assignments is the order on the
    // wire; plain nlohmann::json would sort the keys.
    body["model"] = model.toStdString();
    body["temperature"] = temperature;
    body["messages"] = std::move(list);
    body["max_tokens"] = maxTokens;
    return body;
}

ClaudeNameSuggester::APIResponse ClaudeNameSuggester::APIResponse::decode(const QByteArray& body) {
    try {
        const nlohmann::json json = nlohmann::json::parse(body.constBegin(), body.constEnd());
        const nlohmann::json& content = json.at("content");
        // Iterating an object would walk its values and null would look like an empty list, so
        // anything but an array is turned into a type error, which the catch below converts.
        if (!content.is_array()) {
            throw nlohmann::json::type_error::create(
                302, "type must be array, but is " + std::string(content.type_name()), &content);
        }
        APIResponse response;
        for (const nlohmann::json& block : content) {
            Block decoded;
            decoded.type = QString::fromStdString(block.at("type").get<std::string>());
            // A missing or null text leaves the optional empty, so blocks of other types still
            // decode. A text that is present but not a string fails the whole reply.
            if (block.contains("text") && !block.at("text").is_null()) {
                decoded.text = QString::fromStdString(block.at("text").get<std::string>());
            }
            response.content.append(std::move(decoded));
        }
        return response;
    } catch (const nlohmann::json::exception& error) {
        // Callers then need not know the JSON library's exception types.
        throw JsonDecodingError(QString::fromUtf8(error.what()));
    }
}

std::optional<ClaudeNameSuggester::APIErrorResponse> ClaudeNameSuggester::APIErrorResponse::decode(
    const QByteArray& body) {
    try {
        const nlohmann::json json = nlohmann::json::parse(body.constBegin(), body.constEnd());
        APIErrorResponse response;
        // Both at() calls throw when a key is missing or its parent is not an object, and get()
        // throws for a message that is not a string; all of these end as nullopt.
        response.error.message =
            QString::fromStdString(json.at("error").at("message").get<std::string>());
        return response;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

QUrl ClaudeNameSuggester::endpoint() {
    // Built once, on the first call; later calls return copies of the same URL.
    static const QUrl url = [] {
        QUrl base(QStringLiteral(ORVIK_API_BASE_URL));
        // Trailing slashes go first to avoid a double slash: a base path of "/proxy/" becomes
        // "/proxy/v1/messages". The path is taken encoded and set in tolerant mode, so existing
        // percent escapes are not encoded a second time.
        QString path = base.path(QUrl::FullyEncoded);
        while (path.endsWith(QLatin1Char('/'))) path.chop(1);
        base.setPath(path + QStringLiteral("/v1/messages"), QUrl::TolerantMode);
        return base;
    }();
    return url;
}

QList<ClaudeNameSuggester::ContentBlock> ClaudeNameSuggester::contentBlocks(
    const FileContent& content, const QString& originalName, FilenameLanguage language,
    const std::optional<NameTemplate>& nameTemplate, bool includeTags) {
    if (content.isText()) {
        // Text content travels inside the prompt itself and has no metadata; an image leaves the
        // text argument empty instead.
        return {ContentBlock::text(buildPrompt(originalName, language, content.asText().text,
                                               nameTemplate, std::nullopt, includeTags))};
    }
    const FileContent::Image& image = content.asImage();
    return {ContentBlock::image(image.mimeType, QString::fromLatin1(image.data.toBase64())),
            ContentBlock::text(buildPrompt(originalName, language, std::nullopt, nameTemplate,
                                           image.metadata, includeTags))};
}

NameSuggestion ClaudeNameSuggester::suggest(const FileContent& content, const QString& originalName,
                                            FilenameLanguage language,
                                            const std::optional<NameTemplate>& nameTemplate,
                                            bool includeTags) {
    // The key is asked for on every call, so a changed key takes effect with the next suggestion.
    // An empty key counts as missing, and nothing is sent in either case.
    const std::optional<QString> key = apiKey_();
    if (!key || key->isEmpty()) throw NameSuggestionError::missingAPIKey();

    // Model, temperature and token limit keep the defaults of APIRequest; only the messages are
    // filled in.
    APIRequest body;
    body.messages = {Message{QStringLiteral("user"), contentBlocks(content, originalName, language,
                                                                   nameTemplate, includeTags)}};
    HttpRequest request;
    request.method = QStringLiteral("POST");
    request.url = endpoint_;
    request.headers = {{"x-api-key", key->toUtf8()},
                       {"anthropic-version", "2023-06-01"},
                       {"Content-Type", "application/json"}};
    request.body = QByteArray::fromStdString(body.toJson().dump());

    const HttpResponse response = http_->send(request);
    // Tested before the comparison with 200, so a response without a real status is reported as
    // invalid and not as an API error reading "HTTP 0".
    if (response.statusCode <= 0) throw NameSuggestionError::invalidResponse();
    if (response.statusCode != 200) {
        // The log gets the status alone; the provider's message travels in the exception.
        qCWarning(suggestionLog) << "the model provider answered HTTP" << response.statusCode;
        throw NameSuggestionError::apiError(apiErrorText(response.body, response.statusCode));
    }

    const APIResponse reply = APIResponse::decode(response.body);
    for (const APIResponse::Block& block : reply.content) {
        // Blocks of other types ahead of the text are skipped, so a reply whose second block is
        // the first text one is parsed from that second block.
        if (block.type != QLatin1String("text")) continue;
        // Only the first text block counts, even when it has no text.
        if (!block.text) throw NameSuggestionError::invalidResponse();
        return parseReply(*block.text, includeTags);
    }
    // Reached when the content list is empty or holds no text block.
    throw NameSuggestionError::invalidResponse();
}

}  // namespace orvik
