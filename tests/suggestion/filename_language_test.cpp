/*
 * Checks how filename languages map to their stored strings and to locales, and how the picker
 * options are built on top of them. A FilenameLanguageOption is either a fixed language or the
 * system entry, and resolved() turns either into a language. What systemDefault() returns is
 * compared only by relation, not with a particular language, so the tests do not depend on the
 * locale of the machine.
 */
#include "suggestion/filename_language.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace orvik;

TEST(FilenameLanguage, RawValues) {
    const std::pair<FilenameLanguage, const char*> cases[] = {{FilenameLanguage::auto_, "auto"},
                                                              {FilenameLanguage::dutch, "nl"},
                                                              {FilenameLanguage::spanish, "es"},
                                                              {FilenameLanguage::english, "en"}};
    for (const auto& [language, raw] : cases) {
        // Both directions run from one table, so a value written one way and read back another
        // fails here.
        EXPECT_EQ(rawValue(language), QLatin1String(raw));
        EXPECT_EQ(filenameLanguageFromRawValue(QString::fromLatin1(raw)), language);
    }
    // Parsing is exact: another case, a region suffix, a leading space or an enumerator's name
    // gives nullopt, not the nearest language.
    for (const char* bad : {"NL", "nl-NL", "nl_NL", "dutch", "", " en", "Auto"})
        EXPECT_EQ(filenameLanguageFromRawValue(QString::fromLatin1(bad)), std::nullopt) << bad;
}

TEST(FilenameLanguage, FromLocale) {
    const std::pair<const char*, FilenameLanguage> cases[] = {
        {"nl_NL", FilenameLanguage::dutch},
        {"nl_BE", FilenameLanguage::dutch},
        {"es_ES", FilenameLanguage::spanish},
        {"es_MX", FilenameLanguage::spanish},
        {"de_DE", FilenameLanguage::english},
        {"fr_FR", FilenameLanguage::english},
        {"en_US", FilenameLanguage::english},
        {"C", FilenameLanguage::english},
        // Frisian and Catalan are not Dutch and Spanish.
        {"fy_NL", FilenameLanguage::english},
        {"ca_ES", FilenameLanguage::english},
    };
    // The language part of the locale decides, not the territory: nl_BE gives dutch just as nl_NL
    // does. Languages without an entry of their own, and "C", fall back to english.
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(filenameLanguageForLocale(QLocale(QLatin1String(name))), expected) << name;
    EXPECT_NE(systemDefault(), FilenameLanguage::auto_);
}

TEST(FilenameLanguageOption, IdsAndEquality) {
    const auto autoOption = FilenameLanguageOption::fixed(FilenameLanguage::auto_);
    const auto system = FilenameLanguageOption::system();
    EXPECT_EQ(autoOption.id(), "auto");
    EXPECT_EQ(system.id(), "system");
    EXPECT_FALSE(autoOption == system);
    EXPECT_TRUE(system == FilenameLanguageOption::system());
    EXPECT_TRUE(FilenameLanguageOption::fixed(FilenameLanguage::dutch) ==
                FilenameLanguageOption::fixed(FilenameLanguage::dutch));
    EXPECT_FALSE(FilenameLanguageOption::fixed(FilenameLanguage::dutch) ==
                 FilenameLanguageOption::fixed(FilenameLanguage::spanish));

    QSet<QString> ids;
    // Inserting into a set exercises the hash together with operator==; five entries remain only
    // if no two options compare equal.
    QSet<FilenameLanguageOption> options;
    for (const auto& option : FilenameLanguageOption::pickerOptions()) {
        ids.insert(option.id());
        options.insert(option);
    }
    EXPECT_EQ(ids.size(), 5);
    EXPECT_EQ(options.size(), 5);
}

TEST(FilenameLanguageOption, PickerOrder) {
    const auto& options = FilenameLanguageOption::pickerOptions();
    // Has to be an ASSERT, since the loop below indexes the five-element array by options.size().
    ASSERT_EQ(options.size(), 5u);
    const char* ids[] = {"auto", "system", "en", "es", "nl"};
    for (size_t i = 0; i < options.size(); ++i) EXPECT_EQ(options[i].id(), ids[i]);
}

TEST(FilenameLanguageOption, Resolving) {
    EXPECT_EQ(FilenameLanguageOption::fixed(FilenameLanguage::auto_).resolved(),
              FilenameLanguage::auto_);
    EXPECT_EQ(FilenameLanguageOption::fixed(FilenameLanguage::spanish).resolved(),
              FilenameLanguage::spanish);
    EXPECT_EQ(FilenameLanguageOption::system().resolved(), systemDefault());
}
