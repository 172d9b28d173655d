#include "platform/defaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include "platform/settings_keys.h"
#include "test_support.h"

using namespace orvik;

TEST(DefaultsTest, ValuesSurviveARestart) {
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("orvik.conf"));
    Defaults::DataDictionary grants{
        {QStringLiteral("/home/a/Downloads"), QByteArray("\x00\x01", 2)}};
    {
        Defaults first(path);
        first.setString(QStringLiteral("uiLanguage"), QStringLiteral("nl"));
        first.setFlag(QStringLiteral("writeFinderTags"), true);
        first.setData(QStringLiteral("renameLog"), QByteArray("[{\"a\":1}]"));
        first.setDataDictionary(QStringLiteral("folderBookmarks"), grants);
    }
    Defaults second(path);
    EXPECT_EQ(second.string(QStringLiteral("uiLanguage")), QStringLiteral("nl"));
    EXPECT_TRUE(second.flag(QStringLiteral("writeFinderTags")));
    EXPECT_EQ(second.data(QStringLiteral("renameLog")), QByteArray("[{\"a\":1}]"));
    EXPECT_EQ(second.dataDictionary(QStringLiteral("folderBookmarks")), grants);
    EXPECT_FALSE(second.hadUnreadableFile());
}

TEST(DefaultsTest, MissingKeysAndWrongTypes) {
    test::TempDir dir;
    Defaults d(dir.filePath(QStringLiteral("orvik.conf")));
    EXPECT_FALSE(d.string(QStringLiteral("nothing")).has_value());
    EXPECT_TRUE(d.flag(QStringLiteral("nothing"), true));
    d.setString(QStringLiteral("text"), QStringLiteral("hello"));
    EXPECT_FALSE(d.data(QStringLiteral("text")).has_value());
    EXPECT_FALSE(d.dataDictionary(QStringLiteral("text")).has_value());
    d.remove(QStringLiteral("text"));
    EXPECT_FALSE(d.contains(QStringLiteral("text")));
}

TEST(DefaultsTest, AnnouncesEachChangedKey) {
    test::TempDir dir;
    Defaults d(dir.filePath(QStringLiteral("orvik.conf")));
    QSignalSpy spy(&d, &Defaults::changed);
    d.setFlag(QStringLiteral("watchFolderEnabled"), true);
    d.setString(QStringLiteral("watchFolderPath"), QStringLiteral("/tmp"));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("watchFolderEnabled"));
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("watchFolderPath"));
}

TEST(DefaultsTest, UnreadableFileIsKeptAndDefaultsApply) {
    test::TempDir dir;
    const QByteArray junk("[General\nuiLanguage=nl\n");
    const QString path = dir.write(QStringLiteral("orvik.conf"), junk);
    Defaults d(path);
    ASSERT_TRUE(d.hadUnreadableFile());
    EXPECT_FALSE(d.string(QStringLiteral("uiLanguage")).has_value());
    d.setFlag(QStringLiteral("hasCompletedOnboarding"), true);

    QFile kept(d.keptAsidePath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), junk);
    Defaults again(path);
    EXPECT_TRUE(again.flag(QStringLiteral("hasCompletedOnboarding")));
}

TEST(DefaultsTest, AFileThatWouldNotBeWrittenBackAsItStandsIsKeptBeforeTheFirstWrite) {
    test::TempDir dir;
    // The reader takes one of the two values and skips the line it cannot use; the first
    // write would drop the other value and that line.
    const QByteArray damaged("[General]\nuiLanguage=nl\nuiLanguage=es\n\x01\x02 stray\n");
    const QString path = dir.write(QStringLiteral("orvik.conf"), damaged);
    const auto kept = [&] {
        QList<QByteArray> copies;
        for (const QFileInfo& file :
             QDir(dir.path()).entryInfoList({QStringLiteral("orvik.conf.unreadable-*")})) {
            QFile copy(file.filePath());
            if (copy.open(QIODevice::ReadOnly)) copies.append(copy.readAll());
        }
        return copies;
    };
    Defaults d(path);
    EXPECT_FALSE(d.hadUnreadableFile());
    EXPECT_TRUE(kept().isEmpty());  // reading alone changes nothing
    d.setFlag(SettingsKey::writeFinderTags, true);
    EXPECT_EQ(kept(), QList<QByteArray>{damaged});
    // Later writes leave it at that: the file now stands as it reads.
    d.setFlag(SettingsKey::writeFinderTags, false);
    Defaults again(path);
    again.setString(SettingsKey::uiLanguage, QStringLiteral("en"));
    EXPECT_EQ(kept(), QList<QByteArray>{damaged});
}

TEST(DefaultsTest, AnEmptyLockLeftByAKilledWriterDoesNotStallTheNextSave) {
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("orvik.conf"));
    const QString lock = dir.write(QStringLiteral("orvik.conf.lock"), QByteArray());

    Defaults d(path);
    // Left in place, Qt's next save would wait out its 30 s stale time on it.
    EXPECT_FALSE(QFileInfo::exists(lock));
    d.setFlag(QStringLiteral("writeFinderTags"), true);
    EXPECT_TRUE(Defaults(path).flag(QStringLiteral("writeFinderTags")));
}
