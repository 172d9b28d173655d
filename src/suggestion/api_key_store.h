#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "platform/keychain.h"

namespace orvik {

// Whether the user's own model API key is in the keychain, for the views. The keychain
// stays the source of truth: the router reads the item itself on every request.
class APIKeyStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(APIKeyStore)
    Q_PROPERTY(bool hasKey READ hasKey WRITE setHasKey NOTIFY hasKeyChanged)

public:
    // The keychain item of the user's API key.
    static inline const QString service = QStringLiteral("com.orvik.api-key");
    static inline const QString account = QStringLiteral("anthropic");

    // The shared store, created on first use on the main thread.
    static APIKeyStore& shared();

    // Reads the item once: an empty stored key counts as a key.
    explicit APIKeyStore(QObject* parent = nullptr);

    bool hasKey() const { return hasKey_; }
    void setHasKey(bool hasKey);

    // Stores `key` as given (the caller trims it); on success hasKey becomes true.
    KeychainOutcome saveKey(const QString& key);
    // Deletes the item; hasKey becomes false once it is gone. A keychain that refuses or
    // cannot be reached leaves hasKey as it is: the key may still be there, and be used.
    KeychainOutcome removeKey();

signals:
    void hasKeyChanged(bool hasKey);

private:
    bool hasKey_ = false;
};

// The stored key as read now, from any thread; empty text is a value.
std::optional<QString> storedAPIKey();
// Whether storedAPIKey() gives a value.
bool hasStoredAPIKey();

}  // namespace orvik
