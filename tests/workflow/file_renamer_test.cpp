/*
 * Runs FileRenamer::rename on real files in temporary folders and checks the resulting name, the
 * content and what else lies in the folder. A rename cleans the proposed name, keeps the extension
 * of the source and tries the plain name and then the numbers 2 to 99 until one is free. Failures
 * come as exceptions: RenameError for a bad name or too many conflicts, FileSystemError for what
 * the system refuses. The last test lets a second thread create the same names at the same time,
 * to show that no file is replaced.
 */
#include "workflow/file_renamer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <atomic>
#include <thread>

#include "fixtures/locked_folder.h"
#include "test_support.h"

namespace orvik {
namespace {

// A file that cannot be opened gives the same empty array as an empty file, so the tests write and
// compare bodies that are not empty.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The hidden and system filters make the listing include dot files and broken links, which a plain
// file listing leaves out. Sorting makes the result independent of the order on disk.
QStringList namesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

class FileRenamerTest : public ::testing::Test {
protected:
    void SetUp() override { test::freshDefaults(); }
    test::TempDir dir;
};

// One row of the rename table: the names in taken are created first, then file is renamed to
// proposed, which carries no extension of its own.
struct NumberingCase {
    const char* file;
    QStringList taken;
    const char* proposed;
    const char* expected;  // name after the rename
};

TEST_F(FileRenamerTest, KeepsTheExtensionAndNumbersTakenNames) {
    // The plain name and the numbers 2 to 98 are 98 taken names, which leaves 99 as the last
    // number the renamer may use.
    QStringList taken99 = {QStringLiteral("Invoice.pdf")};
    for (int n = 2; n <= 98; ++n) taken99.append(QStringLiteral("Invoice %1.pdf").arg(n));
    // The extension comes from the source and is the part after its last dot: "archive.tar.gz"
    // passes on "gz" alone, "Minutes 3.2" keeps its own dot and still gets ".pdf", and the leading
    // dot of ".profile" starts no extension.
    const NumberingCase cases[] = {
        {"scan.pdf", {}, "Invoice", "Invoice.pdf"},
        {"scan.pdf", {"Invoice.pdf", "Invoice 2.pdf"}, "Invoice", "Invoice 3.pdf"},
        {"scan.pdf", taken99, "Invoice", "Invoice 99.pdf"},
        {"scan.pdf", {}, "Minutes 3.2", "Minutes 3.2.pdf"},
        {"notes", {}, "Meeting notes", "Meeting notes"},
        {"notes", {"Meeting notes"}, "Meeting notes", "Meeting notes 2"},
        {"photo.JPG", {}, "  \"Beach  day\"  ", "Beach day.JPG"},
        {"archive.tar.gz", {}, "Backup", "Backup.gz"},
        {".profile", {}, "Shell profile", "Shell profile"},
        // Another file whose name differs only in case is a different file here.
        {"scan.pdf", {"invoice.pdf"}, "INVOICE", "INVOICE.pdf"},
        // A case-only rename onto another file's name numbers instead of replacing it.
        {"invoice.pdf", {"Invoice.pdf"}, "Invoice", "Invoice 2.pdf"},
        {"cafe.pdf", {"Café.pdf"}, "Café", "Café 2.pdf"},
    };
    for (const NumberingCase& c : cases) {
        test::TempDir folder;
        // Each taken file holds its own name as content, so a file that was replaced shows up in
        // the check at the end of the loop.
        for (const QString& name : c.taken) folder.write(name, name.toUtf8());
        const QString path = folder.write(QString::fromUtf8(c.file), "the file");
        const QString result = FileRenamer::rename(path, QString::fromUtf8(c.proposed));
        EXPECT_EQ(result, folder.filePath(QString::fromUtf8(c.expected)))
            << c.file << " " << c.proposed;
        EXPECT_EQ(contentOf(result), "the file");
        EXPECT_FALSE(QFileInfo::exists(path));
        for (const QString& name : c.taken)
            EXPECT_EQ(contentOf(folder.filePath(name)), name.toUtf8());
    }
}

TEST_F(FileRenamerTest, ACaseOnlyRenameMovesTheSameFile) {
    const QString path = dir.write(QStringLiteral("invoice.pdf"), "bytes");
    const QString result = FileRenamer::rename(path, QStringLiteral("Invoice"));
    EXPECT_EQ(result, dir.filePath(QStringLiteral("Invoice.pdf")));
    // The old spelling must be gone and no number added: the file does not count as a conflict
    // with itself.
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("Invoice.pdf")});
}

TEST_F(FileRenamerTest, TheCurrentNameMovesNothing) {
    const QString path = dir.write(QStringLiteral("Invoice.pdf"), "bytes");
    // A move would touch the file's change time.
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    EXPECT_EQ(FileRenamer::rename(path, QStringLiteral("Invoice")), path);
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("Invoice.pdf")});
    // Seconds and nanoseconds are both compared, since a move right after the first stat would
    // mostly fall within the same second.
    EXPECT_EQ(before.st_ctim.tv_sec, after.st_ctim.tv_sec);
    EXPECT_EQ(before.st_ctim.tv_nsec, after.st_ctim.tv_nsec);
}

TEST_F(FileRenamerTest, ANameThatCleansToNothingIsInvalid) {
    const QString path = dir.write(QStringLiteral("scan.pdf"), "bytes");
    // Spaces, quotes, slashes, backticks and the other characters here are all removed by the
    // cleaning, so nothing is left to name the file with.
    for (const char* proposed : {"", "   ", "\"//\"", "``", "\\:*?"}) {
        try {
            FileRenamer::rename(path, QString::fromUtf8(proposed));
            // Reached when rename returns normally; without it a missing exception would let the
            // test pass.
            ADD_FAILURE() << "renamed to " << proposed;
        } catch (const RenameError& error) {
            EXPECT_EQ(error, RenameError(RenameError::invalidName));
            EXPECT_EQ(error.localizedDescription(), QStringLiteral("Not a valid file name."));
        }
    }
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("scan.pdf")});
}

TEST_F(FileRenamerTest, NinetyNineTakenNamesAreTooManyConflicts) {
    dir.write(QStringLiteral("Invoice.pdf"), "1");
    // Together with the plain name this takes all 99 candidates, one more than in the table above,
    // where "Invoice 99.pdf" was still free.
    for (int n = 2; n <= 99; ++n) dir.write(QStringLiteral("Invoice %1.pdf").arg(n), "n");
    const QString path = dir.write(QStringLiteral("scan.pdf"), "bytes");
    try {
        FileRenamer::rename(path, QStringLiteral("Invoice"));
        ADD_FAILURE() << "renamed";
    } catch (const RenameError& error) {
        EXPECT_EQ(error.kind(), RenameError::tooManyConflicts);
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("Too many files with this name."));
    }
    EXPECT_EQ(contentOf(path), "bytes");
    // The 99 taken files and the source that stayed in place.
    EXPECT_EQ(namesIn(dir.path()).size(), 100);
}

TEST_F(FileRenamerTest, AVanishedFileGivesTheFileSystemError) {
    // The path is built but no file is written, so the proposed name is fine and the error has to
    // come from the file system.
    const QString path = dir.filePath(QStringLiteral("gone.pdf"));
    try {
        FileRenamer::rename(path, QStringLiteral("Invoice"));
        ADD_FAILURE() << "renamed";
    } catch (const FileSystemError& error) {
        EXPECT_EQ(error.code(), ENOENT);
        EXPECT_FALSE(error.isNoPermission());
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
    EXPECT_TRUE(namesIn(dir.path()).isEmpty());
}

TEST_F(FileRenamerTest, AFolderThatRefusesChangesGivesANoPermissionError) {
    const QString path = dir.write(QStringLiteral("scan.pdf"), "bytes");
    test::LockedFolder lock(dir.path());
    // Where the lock does not take hold the rename would succeed and the test would prove nothing,
    // so it is skipped.
    if (!lock.locked()) GTEST_SKIP() << "cannot lock a folder here";
    try {
        FileRenamer::rename(path, QStringLiteral("Invoice"));
        ADD_FAILURE() << "renamed";
    } catch (const FileSystemError& error) {
        EXPECT_TRUE(error.isNoPermission()) << error.code();
    }
    // Unlocked by hand before the folder is listed and, at the end of the test, deleted.
    lock.unlock();
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("scan.pdf")});
}

// An existence check that follows links calls this name free, because the target does not exist.
// The renamer has to look at the link itself, or the move would replace it.
TEST_F(FileRenamerTest, ADanglingLinkCountsAsATakenName) {
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(dir.filePath(QStringLiteral("Invoice.pdf")))),
              0);
    const QString path = dir.write(QStringLiteral("scan.pdf"), "bytes");
    EXPECT_EQ(FileRenamer::rename(path, QStringLiteral("Invoice")),
              dir.filePath(QStringLiteral("Invoice 2.pdf")));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Invoice.pdf"))).isSymLink());
}

// Another program keeps creating the names the renamer is about to take. Whatever the
// timing, no file may be replaced: every byte written by either side must still be there.
void raceOnce(const test::TempDir& dir) {
    constexpr int kFiles = 40;
    QSet<QByteArray> expected;
    QStringList sources;
    for (int i = 0; i < kFiles; ++i) {
        // Every source has a body of its own, so a file can be recognised by its content whatever
        // name it ends up with.
        const QByteArray body = "source " + QByteArray::number(i);
        sources.append(dir.write(QStringLiteral("in-%1.pdf").arg(i), body));
        expected.insert(body);
    }

    std::atomic<bool> done{false};
    std::atomic<int> created{0};
    // The thread uses the locals of this function by reference, so it must be joined before the
    // function returns.
    std::thread racer([&] {
        // Creates "Invoice.pdf", "Invoice 2.pdf", … with O_EXCL as soon as they are free.
        while (!done) {
            for (int n = 1; n <= 99 && !done; ++n) {
                const QString name = n == 1 ? QStringLiteral("Invoice.pdf")
                                            : QStringLiteral("Invoice %1.pdf").arg(n);
                const QByteArray path = QFile::encodeName(dir.filePath(name));
                // O_EXCL makes the open fail when the name exists, so the racer itself cannot
                // overwrite a renamed file and any lost body is the renamer's doing.
                const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                if (fd < 0) continue;
                // The counter goes up only after a successful open, so the bodies run from "racer
                // 0" to one below the final count, and the expected set can be rebuilt from that
                // count.
                const QByteArray body = "racer " + QByteArray::number(created.fetch_add(1));
                [[maybe_unused]] auto written = ::write(fd, body.constData(), size_t(body.size()));
                ::close(fd);
                std::this_thread::yield();  // let the renamer reach the same names
            }
        }
    });

    int renamed = 0;
    for (const QString& source : sources) {
        try {
            const QString result = FileRenamer::rename(source, QStringLiteral("Invoice"));
            EXPECT_NE(result, source);
            ++renamed;
        } catch (const RenameError& error) {
            // The racer may use up all 99 names. That is the one failure accepted here; the source
            // then stays where it was and its body is still expected.
            EXPECT_EQ(error.kind(), RenameError::tooManyConflicts);
        }
    }
    // The racer is stopped and joined before anything is counted, so its last file is complete
    // when the folder is read.
    done = true;
    racer.join();

    for (int i = 0; i < created; ++i) expected.insert("racer " + QByteArray::number(i));
    QSet<QByteArray> found;
    for (const QString& name : namesIn(dir.path())) {
        const QByteArray body = contentOf(dir.filePath(name));
        // A set would swallow a second file with the same body, so duplicates are caught before
        // the insertion.
        EXPECT_FALSE(found.contains(body)) << name.toStdString();
        found.insert(body);
    }
    // A body missing from the folder means that a file was replaced.
    EXPECT_EQ(found, expected);
    EXPECT_GT(renamed + created, 0);
}

TEST_F(FileRenamerTest, NamesTakenDuringTheRenameAreNeverReplaced) {
    // Rounds, since a lost race shows only some of the time.
    for (int round = 0; round < 12 && !HasFailure(); ++round) {
        test::TempDir folder;
        raceOnce(folder);
    }
}

}  // namespace
}  // namespace orvik
