#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace orvik {

// The language the descriptive words of a suggested name are written in.
enum class FilenameLanguage { auto_, dutch, spanish, english };

// Every case, in the order the pickers list them.
inline constexpr std::array<FilenameLanguage, 4> allFilenameLanguages{
    FilenameLanguage::auto_, FilenameLanguage::dutch, FilenameLanguage::spanish,
    FilenameLanguage::english};

// "auto", "nl", "es" or "en"; also the language's id.
QString rawValue(FilenameLanguage language);

// Exactly one of the four raw values (case-sensitive), else nothing.
std::optional<FilenameLanguage> filenameLanguageFromRawValue(QStringView raw);

// The language that follows the current system locale: Dutch, Spanish, or else English
// (never auto).
FilenameLanguage systemDefault();

// The rule behind systemDefault, for a given locale.
FilenameLanguage filenameLanguageForLocale(const QLocale& locale);

// What the user picks: one fixed language (auto included) or "follow the system".
class FilenameLanguageOption {
public:
    static FilenameLanguageOption fixed(FilenameLanguage language) {
        return FilenameLanguageOption(false, language);
    }
    static FilenameLanguageOption system() {
        return FilenameLanguageOption(true, FilenameLanguage::auto_);
    }

    bool isSystem() const { return system_; }
    // The fixed language, or nothing for the system option.
    std::optional<FilenameLanguage> fixedLanguage() const {
        if (system_) return std::nullopt;
        return language_;
    }

    // "system", or the fixed language's raw value.
    QString id() const;

    // A fixed option gives its language; the system option the system default as it is
    // right now.
    FilenameLanguage resolved() const;

    // The five options of the filename-language picker, in order: auto, system,
    // English, Spanish, Dutch.
    static const std::vector<FilenameLanguageOption>& pickerOptions();

    bool operator==(const FilenameLanguageOption& other) const {
        if (system_ || other.system_) return system_ == other.system_;
        return language_ == other.language_;
    }

private:
    FilenameLanguageOption(bool system, FilenameLanguage language)
        : system_(system), language_(language) {}

    bool system_;
    FilenameLanguage language_;
};

size_t qHash(FilenameLanguage language, size_t seed = 0);
size_t qHash(const FilenameLanguageOption& option, size_t seed = 0);

}  // namespace orvik
