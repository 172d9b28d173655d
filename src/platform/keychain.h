#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvik {

// A generic-password item of the Secret Service, named by exactly its service and
// account (and our item schema, which stands for the item class).
struct KeychainQuery {
    QString service;
    QString account;
    bool operator==(const KeychainQuery&) const = default;
};

KeychainQuery keychainBaseQuery(const QString& service, const QString& account);

// What a change of the keychain came to: done, or refused with the Secret Service's
// reason in its own words (for the line beneath a failure's message).
class KeychainOutcome {
public:
    static KeychainOutcome done() { return KeychainOutcome(std::nullopt); }
    static KeychainOutcome failed(QString reason) { return KeychainOutcome(std::move(reason)); }

    bool succeeded() const { return !reason_.has_value(); }
    explicit operator bool() const { return succeeded(); }
    // Empty when it succeeded, and where the service gave no words.
    QString reason() const { return reason_.value_or(QString()); }

private:
    explicit KeychainOutcome(std::optional<QString> reason) : reason_(std::move(reason)) {}
    std::optional<QString> reason_;
};

// The item's value as text; nothing when it is missing, is not valid UTF-8, or the
// keychain cannot be reached (no session bus, locked, refused). Never throws, never
// prompts; safe from any thread.
std::optional<QString> keychainRead(const QString& service, const QString& account);

// Updates the item's value, or adds the item when there is none. Fails when the
// keychain cannot be reached or refuses; never throws.
KeychainOutcome keychainSave(const QString& value, const QString& service, const QString& account);

// Removes the item; an item that is not there counts as removed. Fails when the keychain
// cannot be reached or refuses, and then the item may still be there.
KeychainOutcome keychainDelete(const QString& service, const QString& account);

// The item's raw bytes: for tests that store or inspect values that are not text.
std::optional<QByteArray> keychainReadData(const QString& service, const QString& account);
KeychainOutcome keychainSaveData(const QByteArray& value, const QString& service,
                                 const QString& account);

}  // namespace orvik
