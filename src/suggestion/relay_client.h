#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <mutex>
#include <optional>

#include "suggestion/claude_name_suggester.h"

namespace orvik {

class HttpClient;

// The relay service: takes the same chat message as the provider and answers with the
// model's text. Its own state (the credential) is serialised; the network waits are
// not, so several requests can be in flight at once.
class RelayClient {
public:
    using CredentialLoader = std::function<std::optional<QString>()>;
    using CredentialSaver = std::function<bool(const QString&)>;

    RelayClient(QUrl baseURL, CredentialLoader loadCredential, CredentialSaver saveCredential,
                HttpClient& http);
    RelayClient(const RelayClient&) = delete;
    RelayClient& operator=(const RelayClient&) = delete;

    // The shared client, created on first use with defaultBaseURL() and the relay's own
    // keychain item.
    static RelayClient& shared();

    // ORVIK_RELAY_URL when it holds a usable address, else the built-in one.
    static QUrl defaultBaseURL();
    // `text` as a relay base address: https, or http to this machine only (the request
    // carries a credential). None for an empty or unusable value.
    static std::optional<QUrl> parseBaseURL(const QString& text);

    // The relay credential's keychain item.
    static inline const QString credentialService = QStringLiteral("com.orvik.relay-credential");
    static inline const QString credentialAccount = QStringLiteral("relay");
    static std::optional<QString> readRelayCredential();
    static bool saveRelayCredential(const QString& credential);
    // A fresh random 256-bit credential, Base64url without padding.
    static QString makeCredential();

    QUrl baseURL() const { return baseURL_; }
    // baseURL with "v1/suggest" appended to its path.
    QUrl suggestURL() const;

    // Reads the credential (making and storing one when there is none), then sends.
    // Throws NameSuggestionError or the transport's error.
    QString suggest(const QList<ClaudeNameSuggester::Message>& messages);

    // One exchange with the relay; returns the model's text unchanged.
    QString send(const QList<ClaudeNameSuggester::Message>& messages, const QString& credential);

private:
    QString credential();

    const QUrl baseURL_;
    const CredentialLoader loadCredential_;
    const CredentialSaver saveCredential_;
    HttpClient& http_;

    std::mutex mutex_;
    // A credential made while the keychain refused to keep it, so that this process at
    // least presents the same one every time.
    std::optional<QString> unsavedCredential_;
};

}  // namespace orvik
