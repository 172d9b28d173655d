#pragma once

#include <QLatin1String>
#include <QString>

namespace orvik {

// A stored setting of the user defaults: the key it is stored under and, for texts and
// flags, the value a read gives while nothing is stored. The keys are part of the stored
// files, so they never change.
struct TextSetting {
    QLatin1String key;
    QLatin1String fallback;
};

struct FlagSetting {
    QLatin1String key;
    bool fallback = false;
};

// Data and dictionaries of data have no default: absent stays absent.
struct DataSetting {
    QLatin1String key;
};

struct DataDictionarySetting {
    QLatin1String key;
};

// Every key the system stores in the user defaults, named once.
namespace SettingsKey {

// The interface language code: "system", "en", "nl" or "es".
inline constexpr TextSetting uiLanguage{QLatin1String("uiLanguage"), QLatin1String("system")};
inline constexpr FlagSetting hasCompletedOnboarding{QLatin1String("hasCompletedOnboarding"), false};
// The tab the settings window opens on.
inline constexpr TextSetting settingsSelectedTab{QLatin1String("settingsSelectedTab"),
                                                 QLatin1String("language")};
inline constexpr FlagSetting writeFinderTags{QLatin1String("writeFinderTags"), false};
inline constexpr FlagSetting watchFolderEnabled{QLatin1String("watchFolderEnabled"), false};
inline constexpr TextSetting watchFolderPath{QLatin1String("watchFolderPath"), QLatin1String("")};
inline constexpr FlagSetting watchFolderIncludeExisting{QLatin1String("watchFolderIncludeExisting"),
                                                        false};

// The naming templates in display order, as JSON.
inline constexpr DataSetting templates{QLatin1String("templates")};
// The rename history, oldest first, as JSON.
inline constexpr DataSetting renameLog{QLatin1String("renameLog")};
// Folder grants: standardized folder path to bookmark data.
inline constexpr DataDictionarySetting folderBookmarks{QLatin1String("folderBookmarks")};

// Where stored data that no longer decodes is kept before it would be overwritten; see
// `keptAside` for the later ones.
inline constexpr DataSetting templatesUnreadable{QLatin1String("templatesUnreadable")};
inline constexpr DataSetting renameLogUnreadable{QLatin1String("renameLogUnreadable")};

// The key of the `number`th copy kept aside under `aside`: the first is `aside` itself,
// the next ones carry their number ("templatesUnreadable2", …), so an earlier copy is
// never overwritten.
inline QString keptAside(const DataSetting& aside, int number) {
    return number <= 1 ? QString(aside.key) : QString(aside.key) + QString::number(number);
}

}  // namespace SettingsKey
}  // namespace orvik
