#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

namespace orvik {

// A key of the string tables: the English text and the translator's comment, written
// at call sites as QT_TRANSLATE_NOOP3("Orvik", "English text", "comment") so that
// lupdate finds it.
struct TextKey {
    const char* source;
    const char* comment;
};

// The string tables of one interface language, keyed by the English text. English
// itself has no table: its texts are the keys.
class StringBundle {
public:
    // `language` is "en", "nl" or "es"; anything else gives the English keys.
    explicit StringBundle(QString language = QStringLiteral("en"));

    // The bundle of the system's preferred interface language (Dutch, Spanish, or else
    // English).
    static StringBundle main();

    // The bundle of the interface language chosen under "uiLanguage", read anew on every
    // call; "system", an unknown value or none follows the system language. Safe to call
    // from any thread.
    static StringBundle interfaceLanguage();

    // Whether a compiled table for `language` is present in the application.
    static bool hasLocalization(const QString& language);

    QString language() const { return language_; }

    // The text for `key` in this bundle's language, or the English key when there is
    // no translation.
    QString localized(TextKey key) const;

    // The system's preferred languages, most preferred first (overridable for tests).
    static QStringList systemLanguages();
    static void setSystemLanguagesForTesting(const QStringList& languages);

private:
    QString language_;
};

// Fills the placeholders of a localized text in order: "%@" with a text, "%lld",
// "%ld" and "%d" with an integer formatted for the current locale; "%1$@" and
// "%2$lld" pick an argument by position; "%%" is a percent sign.
QString formatLocalized(const QString& format, std::initializer_list<QVariant> args);

}  // namespace orvik
