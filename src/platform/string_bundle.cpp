/*
 * Picks an interface language, turns English key texts into that language and fills their
 * placeholders. The language comes from the stored setting or, failing that, from the system's
 * preference list. A bundle holds just the language code; its lookups go to translator tables
 * shared by the whole process, which load on first use and stay unchanged from then on. The test
 * override of the system languages sits behind a mutex.
 */
#include "platform/string_bundle.h"

#include <QDir>
#include <QLocale>
#include <QTranslator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/defaults.h"
#include "platform/settings_keys.h"

namespace orvik {
namespace {

// Must equal the context given to QT_TRANSLATE_NOOP3 at the call sites; with another name the
// lookups would miss and the English keys would show.
constexpr const char* kContext = "Orvik";

std::mutex systemLanguagesMutex;
std::optional<QStringList> systemLanguagesOverride;

using Tables = std::vector<std::unique_ptr<QTranslator>>;

// The compiled tables of a language ("orvik_nl.qm", made from every area's table), loaded
// once and only read afterwards, so lookups from the worker threads need no lock.
const Tables* tablesFor(const QString& language) {
    static std::once_flag once;
    static std::map<QString, Tables> tables;
    std::call_once(once, [] {
        const QDir folder(QStringLiteral(":/i18n"));
        for (const char* code : {"nl", "es"}) {
            const QString suffix = QStringLiteral("_%1.qm").arg(QLatin1String(code));
            for (const QString& name : folder.entryList({u'*' + suffix}, QDir::Files, QDir::Name)) {
                auto translator = std::make_unique<QTranslator>();
                // An entry appears in the map only after a successful load, so a missing entry
                // means no usable table, which hasLocalization relies on.
                if (translator->load(folder.filePath(name)))
                    tables[QString::fromLatin1(code)].push_back(std::move(translator));
            }
        }
    });
    // Uses find because operator[] would insert an entry for an unknown language, writing to the
    // map while other threads read it.
    auto it = tables.find(language);
    return it == tables.end() ? nullptr : &it->second;
}

QString pickLanguage(const QStringList& preferred) {
    for (const QString& tag : preferred) {
        const QString code =
            tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        // English has to end the search here: with "en-US" before "nl-BE" in the list, passing
        // over it would pick Dutch.
        if (code == u"en") return QStringLiteral("en");
        if ((code == u"nl" || code == u"es") && StringBundle::hasLocalization(code)) return code;
    }
    return QStringLiteral("en");
}

}  // namespace

StringBundle::StringBundle(QString language) : language_(std::move(language)) {}

StringBundle StringBundle::main() { return StringBundle(pickLanguage(systemLanguages())); }

StringBundle StringBundle::interfaceLanguage() {
    const std::optional<QString> value = Defaults::standard().string(SettingsKey::uiLanguage.key);
    if (!value) return main();
    if (*value == u"en" || *value == u"nl" || *value == u"es") {
        // A stored "nl" whose table did not load falls back to the system's choice, not straight
        // to English.
        if (!hasLocalization(*value)) return main();
        return StringBundle(*value);
    }
    return main();
}

bool StringBundle::hasLocalization(const QString& language) {
    return language == u"en" || tablesFor(language) != nullptr;
}

QStringList StringBundle::systemLanguages() {
    {
        std::lock_guard lock(systemLanguagesMutex);
        if (systemLanguagesOverride) return *systemLanguagesOverride;
    }
    return QLocale::system().uiLanguages();
}

void StringBundle::setSystemLanguagesForTesting(const QStringList& languages) {
    std::lock_guard lock(systemLanguagesMutex);
    systemLanguagesOverride = languages;
}

QString StringBundle::localized(TextKey key) const {
    if (const Tables* tables = tablesFor(language_)) {
        for (const auto& translator : *tables) {
            QString text = translator->translate(kContext, key.source, key.comment);
            if (text.isEmpty() && key.comment)
                text = translator->translate(kContext, key.source, nullptr);
            if (!text.isEmpty()) return text;
        }
    }
    return QString::fromUtf8(key.source);
}

QString formatLocalized(const QString& format, std::initializer_list<QVariant> args) {
    const std::vector<QVariant> values(args);
    const QLocale locale;
    QString out;
    out.reserve(format.size() + 16);
    size_t next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%' || i + 1 >= format.size()) {
            out.append(format[i]);
            continue;
        }
        qsizetype j = i + 1;
        if (format[j] == u'%') {
            out.append(u'%');
            i = j;
            continue;
        }
        // Optional position: digits followed by '$'.
        std::optional<size_t> position;
        qsizetype k = j;
        while (k < format.size() && format[k].isDigit()) ++k;
        if (k > j && k < format.size() && format[k] == u'$') {
            // Positions count from 1. "%0$@" wraps to a huge unsigned index, which the bounds
            // check below turns into no output.
            position = format.mid(j, k - j).toUInt() - 1;
            j = k + 1;
        }
        static const QString kinds[] = {QStringLiteral("@"), QStringLiteral("lld"),
                                        QStringLiteral("ld"), QStringLiteral("d")};
        const QString* kind = nullptr;
        for (const QString& candidate : kinds)
            if (format.mid(j, candidate.size()) == candidate) {
                kind = &candidate;
                break;
            }
        // With no known kind only the percent sign is copied and the scan goes on right after it,
        // so "50% off" comes out unchanged.
        if (!kind) {
            out.append(format[i]);
            continue;
        }
        const size_t index = position.value_or(next++);
        if (index < values.size()) {
            const QVariant& v = values[index];
            if (*kind == u"@")
                out.append(v.toString());
            else
                out.append(locale.toString(v.toLongLong()));
        }
        // Stops on the placeholder's last character, since the loop adds one: for "%2$lld" at 0, j
        // is 3 and i becomes 5.
        i = j + kind->size() - 1;
    }
    return out;
}

}  // namespace orvik
