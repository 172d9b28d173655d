/*
 * Keeps a flag for the views in step with the keychain: read once at construction, then changed
 * only after a save or delete has succeeded. Reading the key bypasses the flag and goes to the
 * keychain.
 */
#include "suggestion/api_key_store.h"

#include "platform/keychain.h"

namespace orvik {

APIKeyStore& APIKeyStore::shared() {
    static APIKeyStore* store = new APIKeyStore;  // lives as long as the process
    return *store;
}

APIKeyStore::APIKeyStore(QObject* parent) : QObject(parent), hasKey_(hasStoredAPIKey()) {}

void APIKeyStore::setHasKey(bool hasKey) {
    // Saving over an existing key leaves the flag true, so no signal is sent.
    if (hasKey_ == hasKey) return;
    hasKey_ = hasKey;
    emit hasKeyChanged(hasKey_);
}

KeychainOutcome APIKeyStore::saveKey(const QString& key) {
    KeychainOutcome saved = keychainSave(key, service, account);
    if (saved) setHasKey(true);
    return saved;
}

KeychainOutcome APIKeyStore::removeKey() {
    KeychainOutcome removed = keychainDelete(service, account);
    if (removed) setHasKey(false);
    return removed;
}

std::optional<QString> storedAPIKey() {
    return keychainRead(APIKeyStore::service, APIKeyStore::account);
}

bool hasStoredAPIKey() { return storedAPIKey().has_value(); }

}  // namespace orvik
