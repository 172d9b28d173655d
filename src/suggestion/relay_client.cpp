/*
 * Asks the relay for the model's text. suggest first fetches the credential, which is read, made
 * and stored under the mutex; then send posts the messages with no lock held and turns the answer
 * into text or an exception. The shared client keeps its credential in the keychain, while another
 * client brings its own loader and saver.
 */
#include "suggestion/relay_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <QRandomGenerator>
#include <QStringList>
#include <array>

#include "platform/http_client.h"
#include "platform/keychain.h"
#include "suggestion/logging.h"
#include "suggestion/name_suggestion_error.h"

namespace orvik {

namespace {

// Only an address that is this machine's as written: a loopback address literal, or
// "localhost", which curl resolves to the loopback addresses itself, whatever the hosts
// file says. A name such as "127.0.0.256" or "127.example.net" would be looked up, and
// could lead anywhere.
bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    // ntohl puts the first octet in the top byte, so the test accepts the whole 127/8 block.
    if (inet_pton(AF_INET, text.constData(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.constData(), &v6) != 1) return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    // An IPv4-mapped address holds the IPv4 octets in bytes 12 to 15, so byte 12 is the first
    // octet.
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

}  // namespace

// http is kept by reference and must outlive the client. The loader and saver run with the mutex
// held, so they must not call suggest on the same client.
RelayClient::RelayClient(QUrl baseURL, CredentialLoader loadCredential,
                         CredentialSaver saveCredential, HttpClient& http)
    : baseURL_(std::move(baseURL)),
      loadCredential_(std::move(loadCredential)),
      saveCredential_(std::move(saveCredential)),
      http_(http) {}

RelayClient& RelayClient::shared() {
    // The environment is read once, on first use; later changes to it do not reach this client.
    static RelayClient client(defaultBaseURL(), &RelayClient::readRelayCredential,
                              &RelayClient::saveRelayCredential, HttpClient::shared());
    return client;
}

std::optional<QUrl> RelayClient::parseBaseURL(const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return url;
    if (scheme == QLatin1String("http") && isLoopbackHost(url.host())) return url;
    return std::nullopt;
}

QUrl RelayClient::defaultBaseURL() {
    if (auto fromEnvironment = parseBaseURL(qEnvironmentVariable("ORVIK_RELAY_URL"))) {
        return *fromEnvironment;
    }
    return QUrl(QStringLiteral(ORVIK_RELAY_BASE_URL));
}

std::optional<QString> RelayClient::readRelayCredential() {
    return keychainRead(credentialService, credentialAccount);
}

bool RelayClient::saveRelayCredential(const QString& credential) {
    return keychainSave(credential, credentialService, credentialAccount).succeeded();
}

QString RelayClient::makeCredential() {
    // Eight 32-bit words are 32 bytes, which give 43 Base64url characters once the padding is
    // dropped.
    std::array<quint32, 8> words;
    QRandomGenerator::system()->generate(words.begin(), words.end());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl RelayClient::suggestURL() const {
    QUrl url = baseURL_;
    // Encoded, so that an escaped "/" in the base path stays part of its segment.
    QString path = url.path(QUrl::FullyEncoded);
    // With this, "/api" and "/api/" both give "/api/v1/suggest", and an empty path gives
    // "/v1/suggest".
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    // TolerantMode takes the path as already encoded; the default mode would turn its "%2F" into
    // "%252F".
    url.setPath(path + QStringLiteral("v1/suggest"), QUrl::TolerantMode);
    return url;
}

QString RelayClient::credential() {
    // Two first requests at once must not each make and store a credential of their own.
    std::lock_guard guard(mutex_);
    // The loader is asked each time, and a stored credential replaces an unsaved one. An empty one
    // counts as none.
    if (std::optional<QString> stored = loadCredential_(); stored && !stored->isEmpty()) {
        unsavedCredential_.reset();
        return *stored;
    }
    // After a failed save the same credential is reused and the save is tried again on each call,
    // until it succeeds or one can be loaded.
    const QString made = unsavedCredential_ ? *unsavedCredential_ : makeCredential();
    if (saveCredential_(made)) {
        unsavedCredential_.reset();
    } else {
        unsavedCredential_ = made;
    }
    return made;
}

QString RelayClient::suggest(const QList<ClaudeNameSuggester::Message>& messages) {
    const QString token = credential();
    return send(messages, token);
}

QString RelayClient::send(const QList<ClaudeNameSuggester::Message>& messages,
                          const QString& credential) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ClaudeNameSuggester::Message& message : messages) list.push_back(message.toJson());
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["messages"] = std::move(list);

    HttpRequest request;
    request.method = QStringLiteral("POST");
    request.url = suggestURL();
    request.headers = {{"Authorization", "Bearer " + credential.toUtf8()},
                       {"Content-Type", "application/json"}};
    request.body = QByteArray::fromStdString(body.dump());

    const HttpResponse response = http_.send(request);
    if (response.statusCode <= 0) throw NameSuggestionError::invalidResponse();

    // A parse failure leaves this empty instead of throwing, because an error status may come with
    // a body that is not JSON: a 502 with an HTML page must still end as "HTTP 502".
    std::optional<nlohmann::json> json;
    try {
        json = nlohmann::json::parse(response.body.constBegin(), response.body.constEnd());
    } catch (const nlohmann::json::exception&) {
    }

    if (response.statusCode == 200) {
        // The order of the tests matters: each guards the next, and [] on a missing key would
        // insert a null.
        if (!json || !json->is_object() || !json->contains("text") || !(*json)["text"].is_string())
            throw NameSuggestionError::invalidResponse();
        return QString::fromStdString((*json)["text"].get<std::string>());
    }
    qCWarning(suggestionLog) << "the relay answered HTTP" << response.statusCode;
    // Only the relay's "message" is shown; its "error" code means nothing to the user.
    if (json && json->is_object() && json->contains("error") && (*json)["error"].is_string() &&
        json->contains("message") && (*json)["message"].is_string()) {
        throw NameSuggestionError::apiError(
            QString::fromStdString((*json)["message"].get<std::string>()));
    }
    // Reached by every positive status but 200 when the body has no usable message, other 2xx
    // codes included.
    throw NameSuggestionError::apiError(QStringLiteral("HTTP %1").arg(response.statusCode));
}

}  // namespace orvik
