/*
 * Exercises the Defaults store against real files in temporary folders: a test changes values
 * through one store and, where persistence matters, opens another on the same path to see what
 * reached the disk. The first group covers typed reads, change signals, a leftover lock, and files
 * that cannot be read or would lose content when rewritten. The second makes the store's folder
 * refuse writes through test::RefusedFolder and then take them again. While writes are refused,
 * new values must be readable from memory and listed as unwritten; once the folder is back, they
 * must be found by a fresh store.
 */
#include "platform/defaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>
#include <chrono>

#include "eventually.h"
#include "fixtures/refused_folder.h"
#include "platform/file_system_error.h"
#include "platform/settings_keys.h"
#include "test_support.h"

using namespace orvik;

TEST(DefaultsTest, ValuesSurviveARestart) {
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("orvik.conf"));
    // The length is given because the value starts with a zero byte: built from the literal alone,
    // the QByteArray would stop there and be empty, and the round trip would prove nothing about
    // binary data.
    Defaults::DataDictionary grants{
        {QStringLiteral("/home/a/Downloads"), QByteArray("\x00\x01", 2)}};
    {
        // The inner scope ends this store before the second one opens, so what is read below comes
        // from the file.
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
    // The fallback passed here is true, so that it cannot be mistaken for the false a missing flag
    // might otherwise give.
    EXPECT_TRUE(d.flag(QStringLiteral("nothing"), true));
    d.setString(QStringLiteral("text"), QStringLiteral("hello"));
    // A value stored as text is not converted: readers of another type report it as absent.
    EXPECT_FALSE(d.data(QStringLiteral("text")).has_value());
    EXPECT_FALSE(d.dataDictionary(QStringLiteral("text")).has_value());
    d.remove(QStringLiteral("text"));
    EXPECT_FALSE(d.contains(QStringLiteral("text")));
}

TEST(DefaultsTest, AnnouncesEachChangedKey) {
    test::TempDir dir;
    Defaults d(dir.filePath(QStringLiteral("orvik.conf")));
    // The spy records only what is emitted after it is built, so it has to come before the first
    // change.
    QSignalSpy spy(&d, &Defaults::changed);
    d.setFlag(QStringLiteral("watchFolderEnabled"), true);
    d.setString(QStringLiteral("watchFolderPath"), QStringLiteral("/tmp"));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("watchFolderEnabled"));
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("watchFolderPath"));
}

TEST(DefaultsTest, UnreadableFileIsKeptAndDefaultsApply) {
    test::TempDir dir;
    // The section header is never closed, which makes the whole file unreadable; the uiLanguage
    // line after it is not salvaged either.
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
    // Returns the contents of the copies, not their names, so one comparison checks both how many
    // there are and that the bytes are untouched.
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
    // A repeated key or a stray line does not make the file unreadable, unlike the unclosed header
    // in the test before, so the copy is not due until something is written.
    EXPECT_FALSE(d.hadUnreadableFile());
    EXPECT_TRUE(kept().isEmpty());  // reading alone changes nothing
    d.setFlag(SettingsKey::writeFinderTags, true);
    EXPECT_EQ(kept(), QList<QByteArray>{damaged});
    // Later writes leave it at that: the file now stands as it reads.
    d.setFlag(SettingsKey::writeFinderTags, false);
    // A fresh store judges the file anew. Still finding one copy shows that the rewritten file no
    // longer counts as damaged.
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
    // The first store is still open here, so the flag must have reached the disk without waiting
    // for it to close.
    EXPECT_TRUE(Defaults(path).flag(QStringLiteral("writeFinderTags")));
}

// MARK: writes that fail

namespace {

using Way = test::RefusedFolder::Way;
constexpr Way kWays[] = {Way::locked, Way::replacedByAFile};

// A store in a folder of its own, which the test can make refuse writes.
struct RefusableStore {
    // Member order matters: each initializer uses the member before it. Destruction runs
    // backwards, so the store closes while its temporary folder still exists.
    test::TempDir dir;
    QString folder = dir.filePath(QStringLiteral("orvik"));
    QString path = folder + QStringLiteral("/orvik.conf");
    Defaults store{path};
};

// Builds the expected text from the error code the refused folder reports, so no message is
// spelled out for either way of refusing.
QString reasonFor(int refusal) { return FileSystemError(refusal).localizedDescription(); }

}  // namespace

TEST(DefaultsWriteFailureTest, WhatCouldNotBeWrittenIsKeptAndWrittenWithTheNextChange) {
    for (const Way way : kWays) {
        SCOPED_TRACE(test::RefusedFolder::name(way));
        RefusableStore s;
        // Written before the folder refuses, so that the later removal has a value on disk to take
        // away.
        s.store.setString(SettingsKey::uiLanguage, QStringLiteral("nl"));
        ASSERT_FALSE(s.store.writeFailed());
        QSignalSpy failure(&s.store, &Defaults::writeFailureChanged);

        test::RefusedFolder refused(s.folder, way);
        if (!refused.refusing()) GTEST_SKIP() << "cannot make a folder refuse writes here";
        s.store.setData(SettingsKey::renameLog, QByteArray("[1]"));
        EXPECT_TRUE(s.store.writeFailed());
        EXPECT_EQ(s.store.unwrittenKeys(), QStringList{QStringLiteral("renameLog")});
        EXPECT_EQ(s.store.writeFailureReason(), reasonFor(refused.refusal()));
        EXPECT_EQ(failure.count(), 1);
        // Kept in memory meanwhile, so that the application goes on with it.
        EXPECT_EQ(s.store.data(SettingsKey::renameLog), QByteArray("[1]"));
        s.store.setFlag(SettingsKey::writeFinderTags, true);
        s.store.remove(SettingsKey::uiLanguage.key);
        // A removal waits like any other change, so uiLanguage is listed although the store no
        // longer contains it. The keys come sorted: uiLanguage was changed last but stands second.
        EXPECT_EQ(s.store.unwrittenKeys(),
                  (QStringList{QStringLiteral("renameLog"), QStringLiteral("uiLanguage"),
                               QStringLiteral("writeFinderTags")}));
        EXPECT_FALSE(s.store.contains(SettingsKey::uiLanguage.key));
        // One signal for each change that lengthened the list of waiting keys: renameLog,
        // writeFinderTags, uiLanguage. The successful write below brings the fourth.
        EXPECT_EQ(failure.count(), 3);

        refused.giveBack();
        // Setting a fourth key carries the three waiting changes to disk with it.
        s.store.setString(SettingsKey::watchFolderPath, QStringLiteral("/srv/in"));
        EXPECT_FALSE(s.store.writeFailed());
        EXPECT_TRUE(s.store.unwrittenKeys().isEmpty());
        EXPECT_TRUE(s.store.writeFailureReason().isEmpty());
        EXPECT_EQ(failure.count(), 4);
        Defaults again(s.path);
        EXPECT_EQ(again.data(SettingsKey::renameLog), QByteArray("[1]"));
        EXPECT_TRUE(again.flag(SettingsKey::writeFinderTags));
        EXPECT_FALSE(again.contains(SettingsKey::uiLanguage.key));
        EXPECT_EQ(again.string(SettingsKey::watchFolderPath), QStringLiteral("/srv/in"));
    }
}

TEST(DefaultsWriteFailureTest, KeepsTryingWhileWritesFailAndStopsOnceOneGoesThrough) {
    RefusableStore s;
    // Short enough for several attempts to fall within the 100 ms wait below, which also runs the
    // event loop.
    s.store.setRetryInterval(std::chrono::milliseconds(20));
    test::RefusedFolder refused(s.folder, Way::replacedByAFile);
    ASSERT_TRUE(refused.refusing());
    s.store.setData(SettingsKey::renameLog, QByteArray("[2]"));
    ASSERT_TRUE(s.store.writeFailed());
    QSignalSpy failure(&s.store, &Defaults::writeFailureChanged);
    // Attempts that fail the same way are not announced again.
    QTest::qWait(100);
    EXPECT_TRUE(s.store.writeFailed());
    EXPECT_EQ(failure.count(), 0);

    // Nothing else changes: the next attempt writes it.
    refused.giveBack();
    EXPECT_EVENTUALLY(!s.store.writeFailed());
    EXPECT_EQ(failure.count(), 1);
    EXPECT_EQ(Defaults(s.path).data(SettingsKey::renameLog), QByteArray("[2]"));
}

TEST(DefaultsWriteFailureTest, WhatWaitsIsWrittenWhenTheStoreClosesAndWhenTheApplicationQuits) {
    {
        test::TempDir dir;
        const QString folder = dir.filePath(QStringLiteral("orvik"));
        const QString path = folder + QStringLiteral("/orvik.conf");
        {
            Defaults closing(path);
            // Declared after the store and so destroyed before it: the folder is back by the time
            // the closing store makes its last write.
            test::RefusedFolder refused(folder, Way::replacedByAFile);
            ASSERT_TRUE(refused.refusing());
            closing.setData(SettingsKey::renameLog, QByteArray("[3]"));
            ASSERT_TRUE(closing.writeFailed());
        }
        EXPECT_EQ(Defaults(path).data(SettingsKey::renameLog), QByteArray("[3]"));
    }

    RefusableStore s;
    {
        test::RefusedFolder refused(s.folder, Way::replacedByAFile);
        ASSERT_TRUE(refused.refusing());
        s.store.setData(SettingsKey::renameLog, QByteArray("[4]"));
    }
    // Back before the next attempt is due.
    ASSERT_TRUE(s.store.writeFailed());
    // Calling quit before exec() would have no effect, so a zero timer calls it once the loop
    // runs. The store outlives the loop, so the write checked below comes from quitting, not from
    // closing.
    QTimer::singleShot(0, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_FALSE(s.store.writeFailed());
    EXPECT_EQ(Defaults(s.path).data(SettingsKey::renameLog), QByteArray("[4]"));
}

TEST(DefaultsWriteFailureTest, ADamagedFileIsKeptAsideOnceTheFolderTakesWritesAgain) {
    RefusableStore s;
    s.store.setString(SettingsKey::uiLanguage, QStringLiteral("nl"));
    const QByteArray damaged("[General]\nuiLanguage=nl\nuiLanguage=es\n");
    {
        QFile file(s.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }
    // Opened only after the damage is on disk; s.store was built before it and has not read the
    // repeated key.
    Defaults store(s.path);
    // Only locking fits here: the damaged file must stay readable at its path while writes are
    // refused.
    test::RefusedFolder refused(s.folder, Way::locked);
    if (!refused.refusing()) GTEST_SKIP() << "cannot lock a folder here";
    // The copy cannot be made: nothing is written over the file, the change waits.
    store.setFlag(SettingsKey::writeFinderTags, true);
    EXPECT_TRUE(store.writeFailed());
    EXPECT_EQ(store.writeFailureReason(), reasonFor(refused.refusal()));
    EXPECT_TRUE(store.flag(SettingsKey::writeFinderTags));
    // The refused attempt must leave nothing else behind, such as a partial copy.
    EXPECT_EQ(QDir(s.folder).entryList(QDir::Files), QStringList{QStringLiteral("orvik.conf")});
    QFile file(s.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);

    refused.giveBack();
    // Writes what waits without needing another change. The copy must be made before the file is
    // replaced, as the damaged bytes exist nowhere else.
    EXPECT_TRUE(store.sync());
    const QStringList kept =
        QDir(s.folder).entryList({QStringLiteral("orvik.conf.unreadable-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    QFile copy(s.folder + u'/' + kept.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), damaged);
    EXPECT_TRUE(Defaults(s.path).flag(SettingsKey::writeFinderTags));
}
