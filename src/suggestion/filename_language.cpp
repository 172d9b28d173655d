/*
 * Maps filename languages to short codes and back, and settles the "follow the system" choice into
 * a concrete language. rawValue is the base: the reverse lookup, the ids of fixed options and the
 * hashes build on it. A system option stores no answer, since resolved reads the system locale on
 * each call.
 */
#include "suggestion/filename_language.h"

#include <QHashFunctions>

namespace orvik {

QString rawValue(FilenameLanguage language) {
    switch (language) {
        case FilenameLanguage::auto_:
            return QStringLiteral("auto");
        case FilenameLanguage::dutch:
            return QStringLiteral("nl");
        case FilenameLanguage::spanish:
            return QStringLiteral("es");
        case FilenameLanguage::english:
            return QStringLiteral("en");
    }
    // Reached only by a value outside the enum.
    return QStringLiteral("auto");
}

std::optional<FilenameLanguage> filenameLanguageFromRawValue(QStringView raw) {
    // Searching through rawValue keeps both directions in step, but a language missing from
    // allFilenameLanguages would never be found.
    for (FilenameLanguage language : allFilenameLanguages)
        if (raw == rawValue(language)) return language;
    return std::nullopt;
}

FilenameLanguage filenameLanguageForLocale(const QLocale& locale) {
    // The language code alone: region and script do not matter.
    const QLocale::Language language = locale.language();
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return FilenameLanguage::english;
    // For example nl_BE gives "nl" and so Dutch, while fr_FR gives "fr" and falls through to
    // English.
    const QString code = QLocale::languageToCode(language);
    if (code == u"nl") return FilenameLanguage::dutch;
    if (code == u"es") return FilenameLanguage::spanish;
    return FilenameLanguage::english;
}

FilenameLanguage systemDefault() { return filenameLanguageForLocale(QLocale::system()); }

QString FilenameLanguageOption::id() const {
    return system_ ? QStringLiteral("system") : rawValue(language_);
}

FilenameLanguage FilenameLanguageOption::resolved() const {
    return system_ ? systemDefault() : language_;
}

const std::vector<FilenameLanguageOption>& FilenameLanguageOption::pickerOptions() {
    static const std::vector<FilenameLanguageOption> options{
        fixed(FilenameLanguage::auto_), system(), fixed(FilenameLanguage::english),
        fixed(FilenameLanguage::spanish), fixed(FilenameLanguage::dutch)};
    return options;
}

size_t qHash(FilenameLanguage language, size_t seed) { return ::qHash(rawValue(language), seed); }

size_t qHash(const FilenameLanguageOption& option, size_t seed) {
    seed = ::qHash(option.isSystem(), seed);
    // The system option hashes its flag alone, matching operator==, which ignores language_ for
    // it.
    if (const auto language = option.fixedLanguage()) seed = ::qHash(rawValue(*language), seed);
    return seed;
}

}  // namespace orvik
