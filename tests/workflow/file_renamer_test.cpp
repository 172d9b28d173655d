/*
 * Renames real files in temporary folders and checks the returned path, the names left in the
 * folder and the bytes behind them. Each file gets content of its own, so a file that was
 * replaced, lost or swapped shows up as wrong bytes even when the names look right. The tests
 * cover how a proposed name is cleaned, given the old extension, numbered past taken names and cut
 * to the byte limit, and then the errors thrown when no rename is possible. The last test runs the
 * renamer against a thread that keeps taking the same names.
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
#include "platform/text.h"
#include "suggestion/sanitize_file_name.h"
#include "test_support.h"

namespace orvik {
namespace {

// A file that can't be opened reads as empty. Tests that compare with non-empty content thus fail
// for a missing file as well as for a changed one.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden and System are included so that dot files and dangling links count too; a stray leftover
// of either kind would break the comparisons. Sorting makes the result independent of the
// directory order.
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

// One row of the numbering table: the file to rename, the names already present beside it, and the
// name asked for without an extension.
struct NumberingCase {
    const char* file;
    QStringList taken;
    const char* proposed;
    const char* expected;  // name after the rename
};

TEST_F(FileRenamerTest, KeepsTheExtensionAndNumbersTakenNames) {
    // "Invoice.pdf" and the numbers 2 to 98 make 98 taken names, which leaves 99 as the only
    // number the renamer may still use.
    QStringList taken99 = {QStringLiteral("Invoice.pdf")};
    for (int n = 2; n <= 98; ++n) taken99.append(QStringLiteral("Invoice %1.pdf").arg(n));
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
        SCOPED_TRACE(std::string(c.file) + " as " + c.proposed);
        test::TempDir folder;
        // Each taken file holds its own name as content, so the check at the end of the row can
        // tell whether it was overwritten.
        for (const QString& name : c.taken) folder.write(name, name.toUtf8());
        const QString path = folder.write(QString::fromUtf8(c.file), "the file");
        // A row that throws fails with its label, and the rows after it still run.
        QString result;
        try {
            result = FileRenamer::rename(path, QString::fromUtf8(c.proposed));
        } catch (const std::exception& error) {
            ADD_FAILURE() << c.file << " as " << c.proposed << ": threw " << error.what();
            continue;
        }
        EXPECT_EQ(result, folder.filePath(QString::fromUtf8(c.expected)));
        EXPECT_EQ(contentOf(result), "the file");
        EXPECT_FALSE(QFileInfo::exists(path));
        for (const QString& name : c.taken)
            EXPECT_EQ(contentOf(folder.filePath(name)), name.toUtf8());
    }
}

// Linux allows 255 bytes per name, however few characters they are. The whole name, with
// its number and extension, is cut to fit at a grapheme boundary and trimmed after the
// cut; every numbered name must then exist on disk.
TEST_F(FileRenamerTest, NamesFitInTheBytesANameMayTake) {
    // Four emoji of 4 bytes and three joiners of 3 bytes make 25 bytes that count as one grapheme;
    // a cut inside it would leave a different picture.
    const QString family =
        QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    const QString flagNL = QStringLiteral("\U0001F1F3\U0001F1F1");
    const QString flagES = QStringLiteral("\U0001F1EA\U0001F1F8");
    const QString kanji = QStringLiteral("\u8acb\u6c42\u66f8");  // three characters of 3 bytes
    // The expected bases follow from the bytes left after the extension. With ".pdf" that is 255 -
    // 4 = 251: 83 characters of 3 bytes (249), 10 families of 25 (250) or 31 flags of 8 (248).
    // Without an extension 85 characters fill the 255 exactly. In the space case 83 characters and
    // the space take 250 bytes, the next character would make 253, and trimming the space leaves
    // the 83.
    const struct {
        const char* label;
        QString proposed;
        QString extension;
        QString expectedFirst;  // the base of the first rename, when the test knows it exactly
    } cases[] = {
        {"88 CJK characters (264 bytes)", kanji.repeated(29) + kanji.left(1), QStringLiteral("pdf"),
         (kanji.repeated(28) + kanji.left(1)).left(83)},
        {"70 family emoji of 25 bytes each", family.repeated(70), QStringLiteral("jpg"),
         family.repeated(10)},
        {"flags, two code points each", (flagNL + flagES).repeated(40), QStringLiteral("png"),
         (flagNL + flagES).repeated(15) + flagNL},
        {"a space where the cut falls is trimmed",
         kanji.repeated(27) + kanji.left(2) + QStringLiteral(" ") + kanji.repeated(10),
         QStringLiteral("pdf"), kanji.repeated(27) + kanji.left(2)},
        {"mixed Latin, CJK, accents and emoji",
         (QStringLiteral("Factuur ") + kanji + QStringLiteral(" e\u0301t\u00e9 ") + family)
             .repeated(6),
         QStringLiteral("docx"), QString()},
        {"no extension", kanji.repeated(40), QString(), kanji.repeated(28) + kanji.left(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir folder;
        const QString suffix = c.extension.isEmpty() ? QString() : u'.' + c.extension;
        // Ten files given the same name: the base, then " 2" up to " 10", whose extra byte
        // needs a shorter base.
        for (int n = 1; n <= 10; ++n) {
            // The content is the file's number, so a result can be traced back to its source after
            // ten files have asked for one name.
            const QString path =
                folder.write(QStringLiteral("scan%1%2").arg(n).arg(suffix), QByteArray::number(n));
            QString result;
            try {
                result = FileRenamer::rename(path, c.proposed);
            } catch (const std::exception& error) {
                ADD_FAILURE() << "file " << n << " threw: " << error.what();
                continue;
            }
            const QString name = QFileInfo(result).fileName();
            const QByteArray bytes = QFile::encodeName(name);
            EXPECT_LE(bytes.size(), FileRenamer::kMaxNameBytes) << n;
            // Bytes cut in the middle of a character would decode to a replacement character and
            // encode back to something else.
            EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "not UTF-8: " << n;
            EXPECT_TRUE(name.endsWith(suffix));
            QString base = name.chopped(suffix.size());
            const QString number = n == 1 ? QString() : QStringLiteral(" %1").arg(n);
            // The number has to be at the end of the base, right before the extension, or the chop
            // below would remove part of the name itself.
            ASSERT_TRUE(base.endsWith(number)) << name.toStdString();
            base.chop(number.size());
            // A whole-grapheme prefix of the name asked for, with nothing at its end
            // that the cleaning would trim.
            const QString cleaned = sanitizeFileName(c.proposed);
            // Taking as many graphemes from the cleaned name as the base has must give the base
            // again, so nothing was split, dropped from the middle or altered.
            EXPECT_EQ(text::graphemePrefix(cleaned, text::graphemeCount(base)), base) << n;
            EXPECT_EQ(sanitizeFileName(base), base) << n;
            // The largest grapheme here is 25 bytes, so a cut that takes all that fits leaves at
            // most 24 bytes unused, and trimming a space adds one more. The shortest acceptable
            // name is then 255 - 25 = 230 bytes, just above the bound of 229.
            EXPECT_GT(bytes.size(), FileRenamer::kMaxNameBytes - 26) << "cut too short: " << n;
            if (n == 1 && !c.expectedFirst.isEmpty()) {
                EXPECT_EQ(base, c.expectedFirst);
            }
            EXPECT_EQ(contentOf(result), QByteArray::number(n));
            EXPECT_FALSE(QFileInfo::exists(path));
        }
        // Ten renames to one proposed name must leave ten files; fewer would mean that one had
        // replaced another.
        EXPECT_EQ(namesIn(folder.path()).size(), 10);
    }
}

TEST_F(FileRenamerTest, ACaseOnlyRenameMovesTheSameFile) {
    const QString path = dir.write(QStringLiteral("invoice.pdf"), "bytes");
    const QString result = FileRenamer::rename(path, QStringLiteral("Invoice"));
    EXPECT_EQ(result, dir.filePath(QStringLiteral("Invoice.pdf")));
    // The listing is compared as well as the returned path, because an extra file under the old
    // spelling would not show in the path alone.
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("Invoice.pdf")});
}

TEST_F(FileRenamerTest, TheCurrentNameMovesNothing) {
    const QString path = dir.write(QStringLiteral("Invoice.pdf"), "bytes");
    // A move would touch the file's change time.
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    // With the extension kept, "Invoice" gives the name the file already has. The file must not
    // count as a conflict with itself, which would turn it into "Invoice 2.pdf".
    EXPECT_EQ(FileRenamer::rename(path, QStringLiteral("Invoice")), path);
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("Invoice.pdf")});
    EXPECT_EQ(before.st_ctim.tv_sec, after.st_ctim.tv_sec);
    EXPECT_EQ(before.st_ctim.tv_nsec, after.st_ctim.tv_nsec);
}

TEST_F(FileRenamerTest, ANameThatCleansToNothingIsInvalid) {
    const QString path = dir.write(QStringLiteral("scan.pdf"), "bytes");
    // Empty input, blanks alone, and strings made up of quotes, slashes, backticks or other
    // punctuation have to end in the same error, with the file left where it was.
    for (const char* proposed : {"", "   ", "\"//\"", "``", "\\:*?"}) {
        try {
            FileRenamer::rename(path, QString::fromUtf8(proposed));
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
    // Together with "Invoice.pdf" this takes all 99 candidates, one more than the table above,
    // where 99 was still free.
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
    // The 99 taken files and the source, still under its old name.
    EXPECT_EQ(namesIn(dir.path()).size(), 100);
}

TEST_F(FileRenamerTest, AVanishedFileGivesTheFileSystemError) {
    // The path is only composed and no file is written there, so the failure comes from the file
    // system and not from the checks on the name.
    const QString path = dir.filePath(QStringLiteral("gone.pdf"));
    try {
        FileRenamer::rename(path, QStringLiteral("Invoice"));
        ADD_FAILURE() << "renamed";
    } catch (const FileSystemError& error) {
        EXPECT_EQ(error.code(), ENOENT);
        EXPECT_FALSE(error.isNoPermission());
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
    // A failed rename must not leave a placeholder behind under the new name.
    EXPECT_TRUE(namesIn(dir.path()).isEmpty());
}

TEST_F(FileRenamerTest, AFolderThatRefusesChangesGivesANoPermissionError) {
    const QString path = dir.write(QStringLiteral("scan.pdf"), "bytes");
    test::LockedFolder lock(dir.path());
    // Where the lock has no effect the rename would simply succeed, so the test is skipped instead
    // of reporting a false failure.
    if (!lock.locked()) GTEST_SKIP() << "cannot lock a folder here";
    try {
        FileRenamer::rename(path, QStringLiteral("Invoice"));
        ADD_FAILURE() << "renamed";
    } catch (const FileSystemError& error) {
        EXPECT_TRUE(error.isNoPermission()) << error.code();
    }
    // The folder is unlocked before its listing is read and before the fixture removes it.
    lock.unlock();
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("scan.pdf")});
}

TEST_F(FileRenamerTest, ADanglingLinkCountsAsATakenName) {
    // The link's target doesn't exist, so a check that follows links, as QFileInfo::exists does,
    // would call the name free although the entry is there.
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
        // Every body is unique across both sides, so a set of bodies is enough to identify each
        // file whatever name it ends up with.
        const QByteArray body = "source " + QByteArray::number(i);
        sources.append(dir.write(QStringLiteral("in-%1.pdf").arg(i), body));
        expected.insert(body);
    }

    std::atomic<bool> done{false};
    std::atomic<int> created{0};
    std::thread racer([&] {
        // Creates "Invoice.pdf", "Invoice 2.pdf", … with O_EXCL as soon as they are free.
        while (!done) {
            // The flag is tested in the inner loop too, so the thread stops after the current name
            // instead of finishing a pass over all 99.
            for (int n = 1; n <= 99 && !done; ++n) {
                const QString name = n == 1 ? QStringLiteral("Invoice.pdf")
                                            : QStringLiteral("Invoice %1.pdf").arg(n);
                const QByteArray path = QFile::encodeName(dir.filePath(name));
                const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                // O_EXCL makes the open fail when the name exists, so the racer never overwrites a
                // file either and just moves on to the next name.
                if (fd < 0) continue;
                // The counter advances only after a successful open, so the racer's bodies are
                // numbered from 0 without gaps and can be rebuilt from the final count.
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
            // The racer may have taken all 99 names, so this error is a legitimate outcome. The
            // source then keeps its old name and its body is still found below. A file system
            // error is not caught here and fails the test.
            EXPECT_EQ(error.kind(), RenameError::tooManyConflicts);
        }
    }
    // The racer must have ended before its counter and the folder are read, or a file could appear
    // between the two and look like a mismatch.
    done = true;
    racer.join();

    for (int i = 0; i < created; ++i) expected.insert("racer " + QByteArray::number(i));
    QSet<QByteArray> found;
    for (const QString& name : namesIn(dir.path())) {
        const QByteArray body = contentOf(dir.filePath(name));
        // The same body under two names would mean that a rename left its source behind.
        EXPECT_FALSE(found.contains(body)) << name.toStdString();
        found.insert(body);
    }
    // Equality works both ways: a missing body is a file that was replaced, and an unexpected one
    // is content neither side wrote in full.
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
