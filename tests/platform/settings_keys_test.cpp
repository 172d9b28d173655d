#include "platform/settings_keys.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "platform/defaults.h"
#include "test_support.h"

namespace orvik {
namespace {

// The keys are part of the files users already have: each must be stored under exactly
// this name, and read as exactly this default while nothing is stored.
struct TextCase {
    TextSetting setting;
    const char* storedAs;
    const char* fallback;
};
struct FlagCase {
    FlagSetting setting;
    const char* storedAs;
};

const TextCase kTexts[] = {
    {SettingsKey::uiLanguage, "uiLanguage", "system"},
    {SettingsKey::settingsSelectedTab, "settingsSelectedTab", "language"},
    {SettingsKey::watchFolderPath, "watchFolderPath", ""},
};
const FlagCase kFlags[] = {
    {SettingsKey::hasCompletedOnboarding, "hasCompletedOnboarding"},
    {SettingsKey::writeFinderTags, "writeFinderTags"},
    {SettingsKey::watchFolderEnabled, "watchFolderEnabled"},
    {SettingsKey::watchFolderIncludeExisting, "watchFolderIncludeExisting"},
};

TEST(SettingsKeysTest, TextsAndFlagsKeepTheirStoredNamesAndDefaults) {
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("orvik.conf"));
    {
        Defaults defaults(path);
        for (const TextCase& c : kTexts) {
            EXPECT_EQ(defaults.string(c.setting), QString::fromUtf8(c.fallback)) << c.storedAs;
            defaults.setString(c.setting, QStringLiteral("written"));
        }
        for (const FlagCase& c : kFlags) {
            EXPECT_FALSE(defaults.flag(c.setting)) << c.storedAs;
            defaults.setFlag(c.setting, true);
        }
    }
    QSettings raw(path, QSettings::IniFormat);
    for (const TextCase& c : kTexts)
        EXPECT_EQ(raw.value(QString::fromUtf8(c.storedAs)).toString(), QStringLiteral("written"));
    for (const FlagCase& c : kFlags)
        EXPECT_TRUE(raw.value(QString::fromUtf8(c.storedAs)).toBool()) << c.storedAs;
    EXPECT_EQ(raw.allKeys().size(), std::size(kTexts) + std::size(kFlags));
}

TEST(SettingsKeysTest, DataKeysKeepTheirStoredNames) {
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("orvik.conf"));
    const QList<std::pair<DataSetting, const char*>> data{
        {SettingsKey::templates, "templates"},
        {SettingsKey::renameLog, "renameLog"},
        {SettingsKey::templatesUnreadable, "templatesUnreadable"},
        {SettingsKey::renameLogUnreadable, "renameLogUnreadable"},
    };
    const Defaults::DataDictionary grants{{QStringLiteral("/home/a"), QByteArray("/home/a")}};
    {
        Defaults defaults(path);
        for (const auto& [setting, name] : data) {
            EXPECT_FALSE(defaults.data(setting).has_value()) << name;
            defaults.setData(setting, QByteArray(name));
        }
        EXPECT_FALSE(defaults.dataDictionary(SettingsKey::folderBookmarks).has_value());
        defaults.setDataDictionary(SettingsKey::folderBookmarks, grants);
    }
    Defaults reopened(path);
    for (const auto& [setting, name] : data)
        EXPECT_EQ(reopened.data(QString::fromUtf8(name)), QByteArray(name));
    EXPECT_EQ(reopened.strictDataDictionary(QStringLiteral("folderBookmarks")), grants);
}

TEST(SettingsKeysTest, LaterCopiesKeptAsideCarryTheirNumber) {
    EXPECT_EQ(SettingsKey::keptAside(SettingsKey::templatesUnreadable, 1),
              QStringLiteral("templatesUnreadable"));
    EXPECT_EQ(SettingsKey::keptAside(SettingsKey::templatesUnreadable, 2),
              QStringLiteral("templatesUnreadable2"));
    EXPECT_EQ(SettingsKey::keptAside(SettingsKey::renameLogUnreadable, 12),
              QStringLiteral("renameLogUnreadable12"));
}

}  // namespace
}  // namespace orvik
