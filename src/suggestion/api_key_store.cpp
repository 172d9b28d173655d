/*
 * Mirrors the presence of one keychain item in a flag that views can bind to: the flag is read at
 * construction and then follows saveKey and removeKey, while storedAPIKey bypasses it and reads
 * the keychain afresh.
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
    // Setting the same value emits nothing, so a two-way binding settles.
    if (hasKey_ == hasKey) return;
    hasKey_ = hasKey;
    emit hasKeyChanged(hasKey_);
}

bool APIKeyStore::saveKey(const QString& key) {
    if (!keychainSave(key, service, account)) return false;
    setHasKey(true);
    return true;
}

void APIKeyStore::removeKey() {
    keychainDelete(service, account);
    setHasKey(false);
}

std::optional<QString> storedAPIKey() {
    return keychainRead(APIKeyStore::service, APIKeyStore::account);
}

bool hasStoredAPIKey() { return storedAPIKey().has_value(); }

}  // namespace orvik
