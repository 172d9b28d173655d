/*
 * Watches temporary folders with a real event loop and real file changes, and checks which new
 * files are reported, in what order and how long after the last change. A change leads to a
 * pending scan, the scan waits for a quiet spell, and the files it finds for the first time arrive
 * in one callback. The fixture gathers those callbacks as batches and times them against its
 * latest write. Other tests cover pausing, stopping, links, files the application named itself,
 * and a folder that leaves its path and returns. Timing matters throughout: most checks need the
 * event loop to run before their result exists.
 */
#include "workflow/folder_watcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "test_support.h"
#include "workflow/path_parts.h"

namespace orvik {
namespace {

class FolderWatcherTest : public ::testing::Test {
protected:
    // Expected paths are built on the canonical folder because the watcher reports canonical
    // paths, which differ from the temporary path if that runs through a link.
    void SetUp() override {
        folder = QFileInfo(dir.path()).canonicalFilePath();
        watcher.setOnNewFiles([this](const QStringList& files) {
            deliveries.append(files);
            sinceLastChange = changes.elapsed();
        });
    }
    // The clock restarts after the file is written, so the measured time can only be shorter than
    // the real time since the change, and a lower bound on it stays strict.
    QString write(const QString& name) {
        const QString path = dir.write(name, name.toUtf8());
        changes.start();
        return path;
    }
    QString at(const QString& name) const { return folder + u'/' + name; }
    // Runs the event loop until a delivery arrives or the debounce is long past.
    bool waitForDelivery() {
        return QTest::qWaitFor([this] { return !deliveries.isEmpty(); }, 5000);
    }
    // Runs the event loop until the changes so far have been seen and their scan has run.
    void settle() {
        // The first wait makes sure the change has been noticed. Without it the second would
        // succeed at once, since no scan is pending before the event arrives, and a test would
        // check a state in which nothing had happened yet.
        EXPECT_TRUE(QTest::qWaitFor([this] { return watcher.hasPendingScan(); }, 1000));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !watcher.hasPendingScan(); }, 5000));
    }

    // Declared before the watcher, so it is destroyed after it and the folder outlives the watch.
    test::TempDir dir;
    QString folder;
    FolderWatcher watcher;
    QList<QStringList> deliveries;
    QElapsedTimer changes;
    // Stays at -1 until a delivery, so a lower bound on it can't pass when nothing was reported.
    qint64 sinceLastChange = -1;
};

TEST_F(FolderWatcherTest, ABurstOfFilesGivesOneSortedDeliveryAfterTheQuietSpell) {
    watcher.start(dir.path(), false);
    ASSERT_TRUE(watcher.isWatching());
    const QStringList names = {"file2.txt", "b.pdf",   "file10.txt", "Zeta.docx", "a.png",
                               "A.jpg",     "c d.rtf", "_x.md",      "é.csv",     "file1.txt"};
    for (const QString& name : names) write(name);
    ASSERT_TRUE(waitForDelivery());
    EXPECT_FALSE(watcher.hasPendingScan());  // nothing else can follow
    ASSERT_EQ(deliveries.size(), 1);
    // Plain character order, not a locale's or a natural one: capitals come before "_", which
    // comes before small letters, "file10" comes before "file2" because 1 is less than 2, and "é"
    // follows all of ASCII.
    QStringList expected;
    for (const char* name : {"A.jpg", "Zeta.docx", "_x.md", "a.png", "b.pdf", "c d.rtf",
                             "file1.txt", "file10.txt", "file2.txt", "é.csv"})
        expected.append(at(QString::fromUtf8(name)));
    EXPECT_EQ(deliveries[0], expected);
    // Never before the debounce interval has passed since the last change.
    EXPECT_GE(sinceLastChange, 790);
}

TEST_F(FolderWatcherTest, NamesAreSortedByTheirCharactersCodePoints) {
    // Emoji lie beyond the basic plane: by code point after the full-width letters, though
    // their UTF-16 units come first.
    const QStringList names = {"\U0001F600.pdf", "\uFF21.pdf", "a.pdf", "Z.pdf", "\u00E9.pdf"};
    for (const QString& name : names) write(name);
    watcher.start(dir.path(), true);
    // Scanning directly delivers before the call returns, so this test needs neither the event
    // loop nor the quiet spell.
    watcher.scan();
    ASSERT_EQ(deliveries.size(), 1);
    // U+1F600 is stored as a surrogate pair starting with D83D, which is below FF21; comparing
    // UTF-16 units would put the emoji before the full-width letter, while comparing code points
    // puts it last.
    QStringList expected;
    for (const char* name : {"Z.pdf", "a.pdf", "\u00E9.pdf", "\uFF21.pdf", "\U0001F600.pdf"})
        expected.append(at(QString::fromUtf8(name)));
    EXPECT_EQ(deliveries[0], expected);
}

TEST_F(FolderWatcherTest, AFileDeletedAndMadeAgainIsNotReportedAgain) {
    watcher.start(dir.path(), false);
    const QString path = write(QStringLiteral("scan.pdf"));
    ASSERT_TRUE(waitForDelivery());
    EXPECT_EQ(deliveries[0], QStringList{at(QStringLiteral("scan.pdf"))});
    QFile::remove(path);
    // The scan has to run while the file is absent. Otherwise the removal and the new file could
    // fall into one scan, and the test would not show that a known path is remembered across its
    // absence.
    settle();
    write(QStringLiteral("scan.pdf"));
    settle();
    EXPECT_EQ(deliveries.size(), 1);
    EXPECT_TRUE(watcher.knownFiles().contains(at(QStringLiteral("scan.pdf"))));
}

TEST_F(FolderWatcherTest, ExistingFilesAreReportedOnlyWhenAskedFor) {
    write(QStringLiteral("old.pdf"));
    write(QStringLiteral("older.txt"));
    watcher.start(dir.path(), true);
    EXPECT_TRUE(watcher.hasPendingScan());
    ASSERT_TRUE(waitForDelivery());
    EXPECT_EQ(deliveries[0],
              (QStringList{at(QStringLiteral("old.pdf")), at(QStringLiteral("older.txt"))}));

    deliveries.clear();
    // Starting again on the same folder without asking for existing files queues no scan, but
    // records the two files as known, so only the later one is reported.
    watcher.start(dir.path(), false);
    EXPECT_FALSE(watcher.hasPendingScan());
    EXPECT_EQ(watcher.knownFiles().size(), 2);
    write(QStringLiteral("new.pdf"));
    ASSERT_TRUE(waitForDelivery());
    EXPECT_EQ(deliveries, QList<QStringList>{QStringList{at(QStringLiteral("new.pdf"))}});
}

TEST_F(FolderWatcherTest, HiddenUnsupportedAndNestedFilesAreNeverReported) {
    watcher.start(dir.path(), false);
    write(QStringLiteral(".hidden.pdf"));
    write(QStringLiteral("setup.exe"));
    write(QStringLiteral("no-extension"));
    write(QStringLiteral("sub/nested.pdf"));
    // A supported file written last gives the scan something to deliver, which shows that the
    // others were passed over and not merely late. Its capitals show that the extension is matched
    // without regard to case.
    write(QStringLiteral("kept.PDF"));
    ASSERT_TRUE(waitForDelivery());
    EXPECT_EQ(deliveries, QList<QStringList>{QStringList{at(QStringLiteral("kept.PDF"))}});
    write(QStringLiteral("sub/later.pdf"));
    QTest::qWait(100);
    EXPECT_FALSE(watcher.hasPendingScan());  // a sub-folder's change is not even an event
}

TEST_F(FolderWatcherTest, FilesThatCameWhilePausedAreReportedAfterResuming) {
    watcher.start(dir.path(), false);
    watcher.setPaused(true);
    write(QStringLiteral("one.pdf"));
    write(QStringLiteral("two.pdf"));
    // Long enough for the change events to arrive, so the absence of a pending scan is due to the
    // pause.
    QTest::qWait(200);
    EXPECT_FALSE(watcher.hasPendingScan());
    EXPECT_TRUE(deliveries.isEmpty());
    watcher.setPaused(false);
    EXPECT_TRUE(watcher.hasPendingScan());
    // Resuming starts a quiet spell of its own, so the clock is restarted here; measured from the
    // last write, the 200 ms spent paused would count towards the bound.
    changes.start();
    ASSERT_TRUE(waitForDelivery());
    EXPECT_EQ(deliveries[0],
              (QStringList{at(QStringLiteral("one.pdf")), at(QStringLiteral("two.pdf"))}));
    EXPECT_GE(sinceLastChange, 790);
}

TEST_F(FolderWatcherTest, AMissingFolderLeavesItStopped) {
    // Existing files are asked for, yet a folder that isn't there must leave no scan behind.
    watcher.start(dir.filePath(QStringLiteral("missing")), true);
    EXPECT_FALSE(watcher.isWatching());
    EXPECT_FALSE(watcher.folder().has_value());
    EXPECT_FALSE(watcher.hasSource());
    EXPECT_FALSE(watcher.hasPendingScan());
    // Lifting a pause queues a scan only while a folder is being watched; here it must do nothing.
    watcher.setPaused(false);
    EXPECT_FALSE(watcher.hasPendingScan());
}

TEST_F(FolderWatcherTest, ALinkIsReportedAsTheFileItPointsTo) {
    test::TempDir elsewhere;
    const QString target = elsewhere.write(QStringLiteral("real.pdf"), "x");
    watcher.start(dir.path(), false);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("link.pdf"))).constData()),
              0);
    ASSERT_TRUE(waitForDelivery());
    // The reported path is the target's own, outside the watched folder, and not that of the link.
    EXPECT_EQ(deliveries[0], QStringList{QFileInfo(target).canonicalFilePath()});
}

TEST_F(FolderWatcherTest, StopForgetsEverything) {
    write(QStringLiteral("a.pdf"));
    watcher.start(dir.path(), false);
    // Paused first, so that the check below shows stop clearing the pause and not just a flag that
    // was never set.
    watcher.setPaused(true);
    watcher.stop();
    EXPECT_FALSE(watcher.isWatching());
    EXPECT_FALSE(watcher.isPaused());
    EXPECT_FALSE(watcher.folder().has_value());
    EXPECT_TRUE(watcher.knownFiles().isEmpty());
    write(QStringLiteral("b.pdf"));
    QTest::qWait(100);
    EXPECT_FALSE(watcher.hasPendingScan());
}

// The ways a watched folder leaves its path and comes back; each comes back holding a
// file that arrived while it was away.
TEST_F(FolderWatcherTest, AFolderThatGoesAwayIsWaitedForAndWatchedAgainOnceBack) {
    test::TempDir elsewhere;
    // Each case pairs a way of leaving with its way back. An ASSERT inside these lambdas returns
    // from the lambda only, so the loop goes on to its waits, which then time out and end the
    // test.
    const struct {
        const char* name;
        std::function<void(const QString& watched)> leave;
        std::function<void(const QString& watched)> comeBack;
    } cases[] = {
        {"deleted and made again",
         [](const QString& w) { ASSERT_TRUE(QDir(w).removeRecursively()); },
         [](const QString& w) {
             ASSERT_TRUE(QDir().mkpath(w));
             QFile file(w + QStringLiteral("/while-away.pdf"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
        {"moved away and back",
         [&](const QString& w) {
             ASSERT_TRUE(QDir().rename(w, elsewhere.filePath(QStringLiteral("away"))));
             QFile file(elsewhere.filePath(QStringLiteral("away/while-away.pdf")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         [&](const QString& w) {
             ASSERT_TRUE(QDir().rename(elsewhere.filePath(QStringLiteral("away")), w));
         }},
        {"replaced by a link to a folder",
         [](const QString& w) { ASSERT_TRUE(QDir(w).removeRecursively()); },
         [&](const QString& w) {
             const QString target = elsewhere.filePath(QStringLiteral("target"));
             ASSERT_TRUE(QDir().mkpath(target));
             QFile file(target + QStringLiteral("/while-away.pdf"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.close();
             ASSERT_EQ(
                 ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(w).constData()),
                 0);
         }},
        {"gone with its parent, then the path made again",
         [](const QString& w) { ASSERT_TRUE(QDir(PathParts::folder(w)).removeRecursively()); },
         [](const QString& w) {
             ASSERT_TRUE(QDir().mkpath(w));
             QFile file(w + QStringLiteral("/while-away.pdf"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both places are emptied before each case, since a folder or link left by the case before
        // would make the next rename, mkpath or symlink fail.
        QDir(elsewhere.path()).removeRecursively();
        QDir().mkpath(elsewhere.path());
        const QString watched = folder + QStringLiteral("/parent/watched");
        QDir(folder + QStringLiteral("/parent")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(watched));
        deliveries.clear();
        watcher.start(watched, false);
        ASSERT_TRUE(watcher.isFolderPresent());
        // Delivering one file first proves that the watch works and makes that file known. In the
        // case of the folder moved away and back it returns too, and must not be reported a second
        // time.
        write(QStringLiteral("parent/watched/before.pdf"));
        ASSERT_TRUE(waitForDelivery());

        c.leave(watched);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.isFolderPresent(); }, 5000));
        // Absence is a state of its own: the watcher still counts as watching, which is what lets
        // it pick the folder up again.
        EXPECT_TRUE(watcher.isWatching());
        c.comeBack(watched);
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isFolderPresent(); }, 5000));
        // Resolved only after the return, because in the link case the path now leads to a
        // different folder and the reports use that folder's path.
        const QString real = QFileInfo(watched).canonicalFilePath();
        deliveries.clear();
        ASSERT_TRUE(waitForDelivery());
        EXPECT_EQ(deliveries[0], QStringList{real + QStringLiteral("/while-away.pdf")});

        // Files that arrive now are reported as before.
        deliveries.clear();
        // Written through the watched path but expected under the resolved one, so this also shows
        // that the watch is attached to the folder now behind the path.
        write(QStringLiteral("parent/watched/after.pdf"));
        ASSERT_TRUE(waitForDelivery());
        EXPECT_EQ(deliveries[0], QStringList{real + QStringLiteral("/after.pdf")});
        watcher.stop();
    }
}

TEST_F(FolderWatcherTest, AStreamFasterThanTheQuietSpellIsReportedWhileItFlows) {
    watcher.start(dir.path(), false);
    // A file every 300 ms, 20 in all: the quiet spell never comes until the end.
    int written = 0;
    // -1 stands for no delivery yet; the wait below replaces it once with the number of files
    // written by then.
    int writtenAtFirstDelivery = -1;
    QTimer stream;
    stream.setInterval(300);
    QObject::connect(&stream, &QTimer::timeout, [&] {
        // Two digits with a leading zero make name order equal to writing order, so the batches
        // joined together can be compared with one list.
        write(QStringLiteral("stream-%1.pdf").arg(written, 2, 10, QLatin1Char('0')));
        if (++written == 20) stream.stop();
    });
    stream.start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The count is sampled each time the wait checks its condition, while the stream is
            // still running; read after the wait it would always be 20.
            if (writtenAtFirstDelivery < 0 && !deliveries.isEmpty())
                writtenAtFirstDelivery = written;
            return written == 20 && !watcher.hasPendingScan() && !deliveries.isEmpty();
        },
        20000));
    EXPECT_GT(writtenAtFirstDelivery, 0);
    EXPECT_LT(writtenAtFirstDelivery, 20);  // the first files came before the stream ended
    // At least one batch during the stream and one with the rest after it.
    EXPECT_GE(deliveries.size(), 2);
    QStringList all;
    for (const QStringList& batch : deliveries) all += batch;
    QStringList expected;
    for (int i = 0; i < 20; ++i)
        expected << at(QStringLiteral("stream-%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(all, expected);  // each once, in order
}

TEST_F(FolderWatcherTest, NamesTheApplicationGaveInTheFolderCountAsSeen) {
    write(QStringLiteral("scan.pdf"));
    watcher.start(dir.path(), false);
    // A rename as Rename All makes it, told to the watcher as it happens.
    ASSERT_TRUE(QFile::rename(at(QStringLiteral("scan.pdf")), at(QStringLiteral("Invoice.pdf"))));
    // The new name is told before the event loop runs again, so it is already known when the
    // rename's own change event leads to a scan.
    watcher.markSeen(dir.filePath(QStringLiteral("Invoice.pdf")));
    EXPECT_TRUE(watcher.knownFiles().contains(at(QStringLiteral("Invoice.pdf"))));
    // A name given in another folder is nothing of the watcher's.
    test::TempDir elsewhere;
    const qsizetype known = watcher.knownFiles().size();
    watcher.markSeen(elsewhere.filePath(QStringLiteral("Other.pdf")));
    EXPECT_EQ(watcher.knownFiles().size(), known);
    // The scan caused by the rename must really have run, or the empty list below would prove
    // nothing.
    settle();
    EXPECT_TRUE(deliveries.isEmpty());
    // Another file arriving is still reported, alone.
    write(QStringLiteral("new.pdf"));
    ASSERT_TRUE(waitForDelivery());
    EXPECT_EQ(deliveries, QList<QStringList>{QStringList{at(QStringLiteral("new.pdf"))}});
}

// Not built on the fixture, because the watcher has to be destroyed in the middle of the test
// while the counter outlives it.
TEST(FolderWatcher, ADiscardedWatcherIsNeverCalledBack) {
    test::TempDir dir;
    int calls = 0;
    auto watcher = std::make_unique<FolderWatcher>();
    watcher->setOnNewFiles([&](const QStringList&) { ++calls; });
    dir.write(QStringLiteral("a.pdf"), "x");
    watcher->start(dir.path(), true);
    // The watcher must go while a scan is still waiting, since that is the moment at which a late
    // timer could call back.
    ASSERT_TRUE(watcher->hasPendingScan());
    watcher.reset();
    // A change after the watcher has gone checks the folder events as well as the scan that was
    // pending.
    dir.write(QStringLiteral("b.pdf"), "x");
    QTest::qWait(1000);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace orvik
