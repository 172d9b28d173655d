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

// The item's value as text; nothing when it is missing, is not valid UTF-8, or the
// keychain cannot be reached (no session bus, locked, refused). Never throws, never
// prompts; safe from any thread.
std::optional<QString> keychainRead(const QString& service, const QString& account);

// Updates the item's value, or adds the item when there is none. False when the
// keychain cannot be reached or refuses; never throws.
bool keychainSave(const QString& value, const QString& service, const QString& account);

// Removes the item; whether that worked is not reported (callers do not look).
void keychainDelete(const QString& service, const QString& account);

// The item's raw bytes: for tests that store or inspect values that are not text.
std::optional<QByteArray> keychainReadData(const QString& service, const QString& account);
bool keychainSaveData(const QByteArray& value, const QString& service, const QString& account);

}  // namespace orvik
