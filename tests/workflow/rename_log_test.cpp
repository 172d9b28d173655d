/*
 * Checks the rename history: its JSON form, its limit of a thousand entries, undoing renames, and
 * how its saves survive concurrent reads and a killed process. Most tests build a RenameLog over
 * the standard settings store, which the fixture makes fresh, and then compare three things: the
 * entries in memory, the raw JSON in the store and the real files in a temporary folder. A revert
 * answers with no value when there is nothing to report and with an error text when it fails.
 * Folder access is process-wide state, so the fixture resets it around each test and answers its
 * panel through a replaceable chooser. The crash test starts this same program again as a child
 * that saves until it is killed.
 */
#include "workflow/rename_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "fixtures/locked_folder.h"
#include "platform/defaults.h"
#include "test_support.h"
#include "workflow/file_renamer.h"
#include "workflow/folder_access.h"

namespace orvik {
namespace {

using json = nlohmann::json;
using Entry = RenameLog::Entry;

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr qint64 kReference = 978307200;

// Works in whole milliseconds: at(5) is 5000 + 978307200000, that is 978307205000 ms since 1970.
// The cast drops anything finer than a millisecond, so test values keep to fractions such as .5,
// .25 or .125.
QDateTime at(double secondsSince2001) {
    return QDateTime::fromMSecsSinceEpoch(qint64(secondsSince2001 * 1000) + kReference * 1000,
                                          Qt::UTC);
}

// A file that cannot be opened reads as empty, so comparing the result with a non-empty text also
// proves that the file is there.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RenameLogTest : public ::testing::Test {
protected:
    // The installed chooser counts each call and passes it on to the test's own one. Without one
    // it answers nullopt, which stands for a cancelled panel.
    void SetUp() override {
        test::freshDefaults();
        FolderAccess::resetForTesting();
        FolderAccess::setFolderChooser([this](const FolderAccess::FolderRequest& request) {
            ++panels;
            return chooser ? chooser(request) : std::nullopt;
        });
    }
    // The installed chooser captures this fixture, so it has to go before the fixture does.
    void TearDown() override {
        FolderAccess::setFolderChooser({});
        FolderAccess::resetForTesting();
    }
    Defaults& store() { return Defaults::standard(); }
    // Parses the stored bytes directly rather than through RenameLog, so a fault shared by its
    // encoder and decoder cannot hide. A missing key gives a JSON null, which differs from an
    // empty array.
    json stored() {
        const auto data = store().data(QStringLiteral("renameLog"));
        return data ? json::parse(data->toStdString()) : json();
    }
    // Renames like the workflow does and records it.
    QString renameAndRecord(RenameLog& log, const QString& path, const QString& name) {
        // The path actually reached is recorded, not the name asked for: the renamer adds the
        // extension, turning "Invoice" into "Invoice.pdf".
        const QString result = FileRenamer::rename(path, name);
        log.record(path, result);
        return result;
    }

    test::TempDir dir;
    // How often the access panel was asked for; tests compare it to prove that a panel was or was
    // not shown.
    int panels = 0;
    // Replaced within a test to grant a folder or to change things while the panel is up.
    FolderAccess::FolderChooser chooser;
};

TEST_F(RenameLogTest, StoresTheDocumentedJsonForm) {
    RenameLog log(store());
    // The entry takes its date from the clock inside record(), so the test brackets it between two
    // readings instead of expecting one value.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // The "/./" is there on purpose: the stored path must come out cleaned, as "/docs/scan.pdf".
    log.record(QStringLiteral("/docs/./scan.pdf"), QStringLiteral("/docs/Invoice.pdf"));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const json array = stored();
    ASSERT_TRUE(array.is_array());
    ASSERT_EQ(array.size(), 1u);
    const json& object = array[0];
    EXPECT_EQ(object.size(), 3u);  // no "undoneAt", and no null for it
    EXPECT_EQ(object["fromPath"], "/docs/scan.pdf");
    EXPECT_EQ(object["toPath"], "/docs/Invoice.pdf");
    ASSERT_TRUE(object["date"].is_number_float());
    const double date = object["date"].get<double>();
    // Both readings are turned into seconds since 2001; the extra millisecond on either side
    // absorbs floating-point rounding.
    EXPECT_GE(date, double(before) / 1000.0 - kReference - 0.001);
    EXPECT_LE(date, double(after) / 1000.0 - kReference + 0.001);

    Entry reverted = log.entries()[0];
    reverted.undoneAt = at(800000000.25);
    const json again = json::parse(RenameLog::encode({reverted}).toStdString());
    // A quarter second is exact in binary and in milliseconds, so the two doubles can be compared
    // without a tolerance.
    EXPECT_EQ(again[0]["undoneAt"].get<double>(), 800000000.25);
}

TEST_F(RenameLogTest, ReadsBothFormsAndIgnoresUnknownMembers) {
    const QByteArray data = R"([
        {"fromPath": "/a/scan.pdf", "toPath": "/a/Invoice.pdf", "date": 787654321.5, "tag": "x"},
        {"toPath": "/a/B.pdf", "fromPath": "/a/b.pdf", "date": 787654400, "undoneAt": 787654500.125},
        {"fromPath": "/a/c.pdf", "toPath": "/a/C.pdf", "date": 1, "undoneAt": null}
    ])";
    store().setData(QStringLiteral("renameLog"), data);
    RenameLog log(store());
    ASSERT_EQ(log.entries().size(), 3);
    const Entry& first = log.entries()[0];
    EXPECT_EQ(first.fromPath, QStringLiteral("/a/scan.pdf"));
    EXPECT_EQ(first.toPath, QStringLiteral("/a/Invoice.pdf"));
    // 787654321.5 becomes (978307200 + 787654321) * 1000 + 500 = 1765961521500 ms, so the half
    // second must not be lost.
    EXPECT_EQ(first.date.toMSecsSinceEpoch(), (kReference + 787654321) * 1000 + 500);
    EXPECT_FALSE(first.undoneAt.has_value());
    EXPECT_EQ(first.id(), QStringLiteral("/a/Invoice.pdf@787654321.5"));
    const Entry& second = log.entries()[1];
    ASSERT_TRUE(second.undoneAt.has_value());
    EXPECT_EQ(second.undoneAt->toMSecsSinceEpoch(), (kReference + 787654500) * 1000 + 125);
    EXPECT_EQ(second.id(), QStringLiteral("/a/B.pdf@787654400"));
    // An explicit null reads the same as a missing member: the entry still stands.
    EXPECT_FALSE(log.entries()[2].undoneAt.has_value());
    // What is written reads back the same.
    EXPECT_EQ(RenameLog::decode(RenameLog::encode(log.entries())), log.entries());
}

// Ids must stay plain decimals: a whole number has no ".0", and 100000000 must not turn into an
// exponent form such as 1e+08. Zero, a date before 2001 and a single millisecond cover the edges.
TEST_F(RenameLogTest, TheIdIsThePathAndTheShortestDecimalOfTheDate) {
    struct Case {
        double seconds;
        const char* id;
    };
    const Case cases[] = {
        {787654321.5, "/a/B.pdf@787654321.5"},
        {787654321.125, "/a/B.pdf@787654321.125"},
        {788000000, "/a/B.pdf@788000000"},
        {100000000, "/a/B.pdf@100000000"},
        {0, "/a/B.pdf@0"},
        {-0.25, "/a/B.pdf@-0.25"},
        {0.001, "/a/B.pdf@0.001"},
    };
    for (const Case& c : cases) {
        const Entry entry{QStringLiteral("/a/b.pdf"), QStringLiteral("/a/B.pdf"), at(c.seconds),
                          std::nullopt};
        EXPECT_EQ(entry.id(), QString::fromUtf8(c.id)) << c.seconds;
    }
}

TEST_F(RenameLogTest, UndecodableHistoryStartsEmptyAndIsKeptAside) {
    const QByteArray cases[] = {
        R"([{"fromPath": "/a/x.pdf", "toPath": "/a/y.pdf"}])",    // no date
        R"([{"fromPath": "/a/x.pdf", "toPath": 3, "date": 1}])",  // wrong type
        R"([{"fromPath": "/a/x.pdf", "toPath": "/a/y", "date": "yesterday"}])",
        R"({"fromPath": "/a/x.pdf"})",
        "not json",
    };
    // One bad entry is enough to make the whole list undecodable, since nothing of it is kept in
    // memory.
    for (const QByteArray& data : cases) {
        // A fresh store for each case, so that a copy set aside by the previous case cannot
        // satisfy the last check.
        test::freshDefaults();
        store().setData(QStringLiteral("renameLog"), data);
        RenameLog log(store());
        EXPECT_TRUE(log.entries().isEmpty()) << data.toStdString();
        // Merely opening the log must leave the old bytes where they are; the main key changes
        // once something is recorded.
        EXPECT_EQ(store().data(QStringLiteral("renameLog")), data);  // nothing written yet
        log.record(QStringLiteral("/b/1.pdf"), QStringLiteral("/b/One.pdf"));
        const json array = stored();
        ASSERT_EQ(array.size(), 1u);
        EXPECT_EQ(array[0]["toPath"], "/b/One.pdf");
        // The copy has to match byte for byte, so that the user's old history can still be
        // recovered by hand.
        EXPECT_EQ(store().data(QStringLiteral("renameLogUnreadable")), data);
    }
}

TEST_F(RenameLogTest, KeepsTheNewestThousandEntries) {
    RenameLog log(store());
    // Records 0 to 1000, one more than fits, so entry 0 drops out and 1 to 1000 remain, oldest
    // first.
    for (int i = 0; i < 1001; ++i)
        log.record(QStringLiteral("/f/%1").arg(i), QStringLiteral("/f/n%1").arg(i));
    ASSERT_EQ(log.entries().size(), 1000);
    EXPECT_EQ(log.entries().first().fromPath, QStringLiteral("/f/1"));
    EXPECT_EQ(log.entries().last().fromPath, QStringLiteral("/f/1000"));
    // A second log over the same store sees the same list, which shows that record() saves without
    // a call to save().
    EXPECT_EQ(RenameLog(store()).entries(), log.entries());
}

TEST_F(RenameLogTest, RevertRestoresTheOldNameNumberedWhenTaken) {
    RenameLog log(store());
    QStringList calls;
    log.setOnRevert(
        [&](const QString& renamed, const QString& restored) { calls << renamed << restored; });
    const QString renamed = renameAndRecord(log, dir.write(QStringLiteral("scan.pdf"), "first"),
                                            QStringLiteral("Invoice"));
    // Takes the old name again after the rename, so the revert has to choose "scan 2.pdf" and
    // leave this file alone.
    dir.write(QStringLiteral("scan.pdf"), "newcomer");

    EXPECT_EQ(log.revert(log.entries()[0].id()), std::nullopt);
    const QString restored = dir.filePath(QStringLiteral("scan 2.pdf"));
    // The callback gets the path really restored, with its number, not the recorded one. A list of
    // rows relying on the recorded path would point at the newcomer.
    EXPECT_EQ(calls, (QStringList{renamed, restored}));
    EXPECT_EQ(contentOf(restored), "first");
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("scan.pdf"))), "newcomer");
    ASSERT_TRUE(log.entries()[0].undoneAt.has_value());
    EXPECT_TRUE(stored()[0].contains("undoneAt"));

    // A second revert of the same entry does nothing.
    EXPECT_EQ(log.revert(log.entries()[0].id()), std::nullopt);
    // Each callback adds two strings, so a size of 2 means it ran once.
    EXPECT_EQ(calls.size(), 2);
    EXPECT_EQ(contentOf(restored), "first");
    // An unknown id is no error either; it is passed over like an entry already undone.
    EXPECT_EQ(log.revert(QStringLiteral("/no/such@1")), std::nullopt);
}

// Something else at the renamed location, or on the way there: the revert moves nothing,
// neither what is there nor what a link leads to, and the entry stays open.
TEST_F(RenameLogTest, ARevertRenamesBackOnlyTheRegularFileInTheRecordedFolder) {
    enum class Swap { folderAtTheName, linkAtTheName, linkForTheFolder };
    const struct {
        const char* label;
        Swap swap;
    } cases[] = {
        {"a folder where the file was", Swap::folderAtTheName},
        {"a link where the file was", Swap::linkAtTheName},
        {"the folder swapped for a link to another folder", Swap::linkForTheFolder},
    };
    const QString notFound = QStringLiteral("The file could not be found at its renamed location.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir root;
        const QString folder = root.filePath(QStringLiteral("docs"));
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        // Bears the same name as the renamed file, so a revert that followed the swapped folder
        // link would find a regular file there and move it.
        const QString outside = elsewhere + QStringLiteral("/Invoice.pdf");
        QFile out(outside);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("outside");
        out.close();

        RenameLog log(store());
        int reverted = 0;
        log.setOnRevert([&](const QString&, const QString&) { ++reverted; });
        const QString original = folder + QStringLiteral("/scan.pdf");
        QFile in(original);
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        in.write("inside");
        in.close();
        const QString renamed = renameAndRecord(log, original, QStringLiteral("Invoice"));
        ASSERT_EQ(renamed, folder + QStringLiteral("/Invoice.pdf"));

        switch (c.swap) {
            case Swap::folderAtTheName:
                ASSERT_TRUE(QFile::remove(renamed));
                // The inner folder makes the replacement non-empty, so its contents are at stake
                // as well.
                ASSERT_TRUE(QDir().mkpath(renamed + QStringLiteral("/inner")));
                break;
            case Swap::linkAtTheName:
                ASSERT_TRUE(QFile::remove(renamed));
                ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                                    QFile::encodeName(renamed).constData()),
                          0);
                break;
            case Swap::linkForTheFolder:
                // The recorded path now leads through the link to elsewhere/Invoice.pdf, a regular
                // file. Looking at the last path component alone would not reveal the swap; the
                // folder has to be checked too.
                ASSERT_TRUE(QDir().rename(folder, root.filePath(QStringLiteral("docs-old"))));
                ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                                    QFile::encodeName(folder).constData()),
                          0);
                break;
        }
        // The System flag makes the listing include entries such as broken links, so that a
        // leftover of that kind would show in the comparison.
        const QStringList before = QDir(root.path()).entryList(QDir::AllEntries | QDir::System);
        const QStringList outsideBefore = QDir(elsewhere).entryList(QDir::Files);

        EXPECT_EQ(log.revert(log.entries()[0].id()), notFound);
        // Left open, so that the user can try again once the file is back in place.
        EXPECT_FALSE(log.entries()[0].undoneAt);
        EXPECT_EQ(reverted, 0);
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::System), before);
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), outsideBefore);
        EXPECT_EQ(contentOf(outside), "outside");
        EXPECT_FALSE(QFileInfo::exists(original));
        EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/scan.pdf")));
        // The folder-link case needs no branch here, as the two listings and the outside content
        // already cover it.
        if (c.swap == Swap::folderAtTheName) {
            EXPECT_TRUE(QFileInfo(renamed).isDir());
        } else if (c.swap == Swap::linkAtTheName) {
            EXPECT_TRUE(QFileInfo(renamed).isSymLink());
        }
    }
}

TEST_F(RenameLogTest, ASameNameEntryRevertsWithoutMoving) {
    RenameLog log(store());
    QStringList calls;
    log.setOnRevert([&](const QString& a, const QString& b) { calls << a << b; });
    const QString path = dir.write(QStringLiteral("Invoice.pdf"), "x");
    // The file already bears the wanted name, so the entry has equal paths. A revert that treated
    // the file as its own obstacle would number it "Invoice 2.pdf"; it must only mark the entry
    // and report it.
    EXPECT_EQ(renameAndRecord(log, path, QStringLiteral("Invoice")), path);
    EXPECT_EQ(log.revert(log.entries()[0].id()), std::nullopt);
    EXPECT_EQ(calls, (QStringList{path, path}));
    EXPECT_TRUE(log.entries()[0].undoneAt.has_value());
    EXPECT_EQ(contentOf(path), "x");
}

TEST_F(RenameLogTest, OldNamesComeBackCleaned) {
    RenameLog log(store());
    const QString now = dir.write(QStringLiteral("Invoice.pdf"), "x");
    const QString longName = QString(130, u'a');
    struct Case {
        QString oldName, restored;
    };
    const Case cases[] = {
        {QStringLiteral("Tax:  report*.pdf"), QStringLiteral("Tax report.pdf")},
        {longName + QStringLiteral(".pdf"), QString(120, u'a') + QStringLiteral(".pdf")},
    };
    QString current = now;
    for (const Case& c : cases) {
        // Recorded by hand without a rename, since the point is an old name that the renamer
        // itself would not produce.
        log.record(dir.filePath(c.oldName), current);
        EXPECT_EQ(log.revertLast(), std::nullopt);
        // The next case starts from the file as just restored. Its entry is the newest one
        // standing, because the previous one is now undone.
        current = dir.filePath(c.restored);
        EXPECT_EQ(contentOf(current), "x") << c.restored.toStdString();
    }
}

TEST_F(RenameLogTest, RevertLastTakesTheNewestStandingEntryAndRetriesAFailure) {
    RenameLog log(store());
    const QString a =
        renameAndRecord(log, dir.write(QStringLiteral("a.txt"), "a"), QStringLiteral("A"));
    const QString b =
        renameAndRecord(log, dir.write(QStringLiteral("b.txt"), "b"), QStringLiteral("B"));
    const QString c =
        renameAndRecord(log, dir.write(QStringLiteral("c.txt"), "c"), QStringLiteral("C"));
    // Undoing the two newer entries by id leaves only entry 0 standing, so revertLast() has to go
    // past them.
    EXPECT_EQ(log.revert(log.entries()[2].id()), std::nullopt);
    EXPECT_EQ(log.revert(log.entries()[1].id()), std::nullopt);
    EXPECT_EQ(log.revertLast(), std::nullopt);
    EXPECT_TRUE(log.entries()[0].undoneAt.has_value());
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("a.txt"))), "a");
    EXPECT_EQ(log.revertLast(), std::nullopt);  // nothing left

    // A failing newest entry is tried again, not skipped for an older one.
    const QString d =
        renameAndRecord(log, dir.write(QStringLiteral("d.txt"), "d"), QStringLiteral("D"));
    // No file E.txt exists, so this newest entry is bound to fail.
    log.record(dir.filePath(QStringLiteral("e.txt")), dir.filePath(QStringLiteral("E.txt")));
    const QString gone = QStringLiteral("The file could not be found at its renamed location.");
    EXPECT_EQ(log.revertLast(), gone);
    // Had the first failure made revertLast() move on, this second call would have renamed D.txt
    // back instead of repeating the error.
    EXPECT_EQ(log.revertLast(), gone);
    EXPECT_FALSE(log.entries().last().undoneAt.has_value());
    // The second to last entry is the one for D.txt, which must still be standing.
    EXPECT_FALSE(log.entries()[log.entries().size() - 2].undoneAt.has_value());
    EXPECT_EQ(contentOf(d), "d");
    Q_UNUSED(a);
    Q_UNUSED(b);
    Q_UNUSED(c);
}

TEST_F(RenameLogTest, ARevertKeepsTheDeclinedFoldersOfTheLastRenameAction) {
    RenameLog log(store());
    const QString renamed =
        renameAndRecord(log, dir.write(QStringLiteral("scan.pdf"), "x"), QStringLiteral("Invoice"));
    test::LockedFolder lock(dir.path());
    if (!lock.locked()) GTEST_SKIP() << "cannot lock a folder here";

    // The last rename action had its panel for this folder cancelled.
    FolderAccess::declinedFolders().insert(dir.path());
    const std::optional<QString> refused = log.revert(log.entries()[0].id());
    ASSERT_TRUE(refused.has_value());
    // The file system's own text: root meets the immutable flag, others the mode bits.
    EXPECT_EQ(*refused, FileSystemError(::geteuid() == 0 ? EPERM : EACCES).localizedDescription());
    EXPECT_EQ(panels, 0);
    EXPECT_FALSE(log.entries()[0].undoneAt.has_value());

    // After a new rename action the panel is shown once; cancelling gives the same error.
    FolderAccess::declinedFolders().clear();
    EXPECT_EQ(log.revert(log.entries()[0].id()), refused);
    EXPECT_EQ(panels, 1);
    // The panel just cancelled has put the folder back among the declined ones, so the count stays
    // at 1.
    EXPECT_EQ(log.revert(log.entries()[0].id()), refused);
    EXPECT_EQ(panels, 1);

    // Granting the folder in the panel lets the one retry succeed.
    FolderAccess::declinedFolders().clear();
    chooser = [&](const FolderAccess::FolderRequest& request) -> std::optional<QString> {
        // Unlocking inside the chooser imitates access being granted: the first attempt has
        // already failed by then, and the retry after the panel succeeds.
        lock.unlock();
        return request.directory;
    };
    EXPECT_EQ(log.revert(log.entries()[0].id()), std::nullopt);
    EXPECT_EQ(panels, 2);
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("scan.pdf"))), "x");
    EXPECT_FALSE(QFileInfo::exists(renamed));
}

// The access panel runs an event loop; whatever happens to the history meanwhile, the
// revert marks only its own entry, and still reports the restored file.
TEST_F(RenameLogTest, AHistoryChangedWhileThePanelIsUpKeepsItsOtherEntries) {
    const Entry other{QStringLiteral("/o/a.pdf"), QStringLiteral("/o/A.pdf"), at(5), std::nullopt};
    // The history is either emptied or replaced by an unrelated entry, so an index or reference
    // taken before the panel would be out of range or point at the wrong entry.
    const QList<Entry> cases[] = {{}, {other}};
    for (const QList<Entry>& during : cases) {
        test::freshDefaults();
        test::TempDir folder;
        RenameLog log(store());
        int reverts = 0;
        log.setOnRevert([&](const QString&, const QString&) { ++reverts; });
        renameAndRecord(log, folder.write(QStringLiteral("scan.pdf"), "x"),
                        QStringLiteral("Invoice"));
        test::LockedFolder lock(folder.path());
        if (!lock.locked()) GTEST_SKIP() << "cannot lock a folder here";
        chooser = [&](const FolderAccess::FolderRequest& request) -> std::optional<QString> {
            // Removes the very entry being reverted while its revert is still under way.
            log.setEntries(during);
            lock.unlock();
            return request.directory;
        };
        // Drops the folder state left by the round before, so that this one starts without earlier
        // answers.
        FolderAccess::resetForTesting();
        EXPECT_EQ(log.revert(log.entries()[0].id()), std::nullopt) << during.size();
        EXPECT_EQ(contentOf(folder.filePath(QStringLiteral("scan.pdf"))), "x");
        EXPECT_EQ(reverts, 1);
        // The other entry must come out unmarked as well, since undoneAt takes part in the
        // comparison.
        EXPECT_EQ(log.entries(), during);
    }
}

TEST_F(RenameLogTest, ClearingAndSavingEmptiesTheStoredHistory) {
    RenameLog log(store());
    log.record(QStringLiteral("/a/x"), QStringLiteral("/a/y"));
    log.setEntries({});
    log.save();
    // An empty history is stored as an empty array. Were the key missing, stored() would give null
    // and this would fail.
    EXPECT_EQ(stored(), json::array());
    EXPECT_TRUE(RenameLog(store()).entries().isEmpty());
}

TEST_F(RenameLogTest, TheSharedLogFollowsTheStandardStore) {
    RenameLog::shared().record(QStringLiteral("/a/x"), QStringLiteral("/a/y"));
    EXPECT_EQ(RenameLog::shared().entries().size(), 1);
    // Swaps the store under the shared log, which must then show the new store's empty history and
    // not the entry it held before.
    test::freshDefaults();
    EXPECT_TRUE(RenameLog::shared().entries().isEmpty());
}

// While the history is written again and again, someone reading the settings file at
// any moment finds either the old or the new file whole, never a torn one: the file is
// replaced in one step, which is also what survives a crash in the middle of a save.
TEST_F(RenameLogTest, SettingsWritesAreAtomic) {
    const QString file = store().filePath();
    RenameLog log(store());
    QList<Entry> large, small;
    for (int i = 0; i < 1000; ++i)
        large.append(
            Entry{QStringLiteral("/very/long/folder/name/of/the/user/file %1.pdf").arg(i),
                  QStringLiteral("/very/long/folder/name/of/the/user/Renamed %1.pdf").arg(i),
                  at(700000000 + i), std::nullopt});
    small.append(large.first());
    log.setEntries(large);
    log.save();
    // The reader compares whole files with these two samples, so saving the same entries must
    // yield the same bytes and nothing else may change the store meanwhile.
    const QByteArray largeFile = contentOf(file);
    log.setEntries(small);
    log.save();
    const QByteArray smallFile = contentOf(file);
    // The large file has to be big enough for a write in place to be caught halfway.
    ASSERT_GT(largeFile.size(), 100000);
    ASSERT_NE(largeFile, smallFile);

    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, torn{0};
    std::thread reader([&] {
        while (!done) {
            const QByteArray seen = contentOf(file);
            ++reads;
            // A file that is missing for a moment reads as empty and so counts as torn too, which
            // rules out deleting the old file before putting the new one in place.
            if (seen != largeFile && seen != smallFile) ++torn;
        }
    });
    for (int i = 0; i < 40; ++i) {
        // The small history is on disk at the start and i = 0 writes the large one, so each of the
        // 40 saves really changes the file.
        log.setEntries(i % 2 ? small : large);
        log.save();
    }
    // Has to be set before the join, as the reader loops until it sees it.
    done = true;
    reader.join();
    // Without a single read, the check for torn files would pass while proving nothing.
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0);
}

// The same count gives the same list, fixed dates included, so parent and child can build equal
// histories without passing them along.
QList<Entry> historyOf(int count) {
    QList<Entry> entries;
    for (int i = 0; i < count; ++i)
        entries.append(Entry{QStringLiteral("/home/user/Scans/scan %1.pdf").arg(i),
                             QStringLiteral("/home/user/Scans/Invoice %1.pdf").arg(i),
                             at(700000000 + i), std::nullopt});
    return entries;
}

// Run only as the child of the test below: saves two histories in turn until killed.
TEST(RenameLogCrashChild, DISABLED_SavesUntilKilled) {
    // The parent hands over the path in the environment. Without it the test fails here instead of
    // looping forever on some other file.
    const QString file = qEnvironmentVariable("ORVIK_CRASH_CHILD_FILE");
    ASSERT_FALSE(file.isEmpty());
    Defaults defaults(file);
    RenameLog log(defaults);
    const QList<Entry> histories[] = {historyOf(1000), historyOf(3)};
    for (int i = 0;; ++i) {
        log.setEntries(histories[i % 2]);
        log.save();
        // Announced after the first save has returned, so the parent cannot kill the child before
        // a whole history exists. Output to a pipe is buffered, hence the flush.
        if (i == 0) {
            std::fputs("saving\n", stdout);
            std::fflush(stdout);
        }
    }
}

// A process killed at a random moment while it saves the history leaves the old or the
// new history behind, never a torn or unreadable file.
TEST_F(RenameLogTest, AKillWhileSavingLeavesAWholeHistory) {
    const QString file = dir.filePath(QStringLiteral("crash/orvik.conf"));
    const QList<Entry> large = historyOf(1000), small = historyOf(3);
    std::mt19937 random(std::random_device{}());
    // All rounds use the same file, so later children also have to open what a killed one left
    // behind.
    for (int round = 0; round < 8; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVIK_CRASH_CHILD_FILE"), file);
        child.setProcessEnvironment(env);
        // Runs this same test program again. The DISABLED_ prefix keeps the endless child out of a
        // normal run, so it takes the extra flag as well as the filter to reach it.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=RenameLogCrashChild.*")});
        ASSERT_TRUE(child.waitForStarted());
        while (!child.readAllStandardOutput().contains("saving"))
            ASSERT_TRUE(child.waitForReadyRead(10000)) << "the child never saved";
        // A delay of 0 to 40 ms makes the kill land at a different point of the save loop in each
        // round.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
        child.kill();  // SIGKILL: no chance to finish the write
        // The child must be gone before the file is opened, or it might still be writing.
        ASSERT_TRUE(child.waitForFinished());

        Defaults reopened(file);
        EXPECT_FALSE(reopened.hadUnreadableFile());
        const QList<Entry> found = RenameLog(reopened).entries();
        EXPECT_TRUE(found == large || found == small) << "round " << round << ": " << found.size();
    }
}

}  // namespace
}  // namespace orvik
