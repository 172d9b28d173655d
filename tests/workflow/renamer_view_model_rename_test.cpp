/*
 * Drives renames through the view model and checks three things after each attempt: the row's
 * status and path, the files on disk, and the history. Rows mostly get their suggested name
 * written straight into them by a fixture helper. The test about files swapped on disk instead
 * runs the read and the fake suggester, because its outcome depends on which file was read and
 * when. A failed rename is seen in the row's status, so the tests look the row up again after the
 * call. The folder chooser is static state that outlives a test, while the view model and history
 * are made anew for each one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <optional>
#include <vector>

#include "fake_name_suggester.h"
#include "platform/file_system_error.h"
#include "platform/file_tags.h"
#include "platform/ui_language_bundle.h"
#include "rename_test_support.h"
#include "renamer_view_model_fixture.h"
#include "workflow/folder_access.h"
#include "workflow/path_parts.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

using Kind = FileItem::Status::Kind;
using test::kText;
using test::RenamerViewModelTest;

// Starts each test with a view model already made and no folder chooser set, so a test that needs
// a chooser or the Finder way installs it itself.
class RenamerViewModelRenameTest : public RenamerViewModelTest {
protected:
    // The base SetUp has to run first: makeViewModel() dereferences the templates and the log that
    // it creates.
    void SetUp() override {
        RenamerViewModelTest::SetUp();
        FolderAccess::resetForTesting();
        FolderAccess::setFolderChooser({});
        makeViewModel();
    }
    // A chooser set by a test captures that test's locals by reference, so it is dropped here
    // before another test could reach it.
    void TearDown() override {
        FolderAccess::setFolderChooser({});
        RenamerViewModelTest::TearDown();
    }

    // Lists the file with a suggested name (and tags) and returns its row.
    int listSuggested(const QString& path, const QString& name, const QStringList& tags = {}) {
        vm_->add({path}, RenamerViewModel::Feedback::show);
        // The index is dereferenced unchecked, so the path must be one that add() accepts: an
        // existing file with a supported extension.
        const int row = *vm_->indexOfURL(path);
        // The row is edited as a copy and put back with setFile(), which keeps its id and the
        // other fields add() filled in. No suggester is involved.
        FileItem f = vm_->files()[row];
        f.status = FileItem::Status::suggested();
        f.suggestedName = name;
        f.suggestedTags = tags;
        vm_->setFile(row, f);
        return row;
    }
};

// Runs one rename per table entry and checks the row, the moved file's content, the history and
// the neighbouring files. An entry sets either expectedName or expectedFailure.
TEST_F(RenamerViewModelRenameTest, DirectRenamesKeepTheExtensionAndNumberTakenNames) {
    struct Case {
        const char* label;
        QStringList present;  // other files already in the folder
        QString file;
        QString proposed;
        QString expectedName;     // empty when it fails
        QString expectedFailure;  // the status message when it fails
    };
    // Takes "Invoice.pdf" and "Invoice 2.pdf" to "Invoice 99.pdf", 99 names in total, which is
    // enough for the numbering to give up.
    QStringList allTaken{QStringLiteral("Invoice.pdf")};
    for (int n = 2; n <= 99; ++n) allTaken << QStringLiteral("Invoice %1.pdf").arg(n);
    // The expected messages are looked up like any localized text, so the comparison does not
    // depend on the interface language.
    const QString invalid = localized(
        QT_TRANSLATE_NOOP3("Orvik", "Not a valid file name.",
                           "Error when a (possibly user-edited) filename is empty or illegal"));
    const QString tooMany =
        localized(QT_TRANSLATE_NOOP3("Orvik", "Too many files with this name.",
                                     "Error when no free conflict-numbered filename is available"));
    // Numbering starts at 2 and takes the first free number: with "Invoice.pdf" and "Invoice
    // 2.pdf" present, "scan.pdf" becomes "Invoice 3.pdf". The file's own name does not count as
    // taken, so "invoice.pdf" can become "Invoice.pdf" or stay as it is. In "Minutes 3.2" the ".2"
    // belongs to the name, and the old ".pdf" still follows it.
    const std::vector<Case> cases{
        {"case only", {}, "invoice.pdf", "Invoice", "Invoice.pdf", ""},
        {"same name", {}, "invoice.pdf", "invoice", "invoice.pdf", ""},
        {"numbered", {"Invoice.pdf", "Invoice 2.pdf"}, "scan.pdf", "Invoice", "Invoice 3.pdf", ""},
        {"dot in name", {}, "memo.pdf", "Minutes 3.2", "Minutes 3.2.pdf", ""},
        {"no extension", {}, "README", "Notes", "Notes", ""},
        {"cleans to nothing", {}, "scan.pdf", "\"//\"", "", invalid},
        {"all taken", allTaken, "scan.pdf", "Invoice", "", tooMany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir folder;
        // Each neighbour contains its own name, so the check at the end of the round notices one
        // that was overwritten or swapped.
        for (const QString& name : c.present) folder.write(name, name.toUtf8());
        const QString path = folder.write(c.file, "content of " + c.file.toUtf8());
        vm_->clear();
        // A file without extension cannot be listed: put it in the list by hand.
        int row;
        if (PathParts::extension(path).isEmpty()) {
            vm_->add({folder.write(QStringLiteral("stand-in.txt"), "x")},
                     RenamerViewModel::Feedback::show);
            row = 0;
            FileItem f = vm_->files()[0];
            f.url = path;
            f.status = FileItem::Status::suggested();
            f.suggestedName = c.proposed;
            vm_->setFile(0, f);
        } else {
            row = listSuggested(path, c.proposed);
        }
        // The history is shared by all the cases in the table, so entries are counted relative to
        // this point.
        const qsizetype historyBefore = log_->entries().size();

        vm_->rename(vm_->files()[row].id);

        const FileItem& f = vm_->files()[row];
        if (c.expectedName.isEmpty()) {
            EXPECT_EQ(f.status, FileItem::Status::failed(c.expectedFailure));
            EXPECT_EQ(f.url, path);
            EXPECT_FALSE(f.previousName);
            EXPECT_TRUE(QFile::exists(path));
            EXPECT_EQ(log_->entries().size(), historyBefore);
        } else {
            // For the "same name" case this equals the old path. It still counts as a rename: the
            // row ends as renamed and the history gains an entry.
            const QString expected = folder.filePath(c.expectedName);
            EXPECT_TRUE(f.status.is(Kind::renamed));
            EXPECT_EQ(f.url, expected);
            EXPECT_EQ(f.previousName, c.file);
            // The row keeps the name as proposed, without the conflict number or extension that
            // the file on disk received.
            EXPECT_EQ(f.suggestedName, c.proposed);
            QFile moved(expected);
            ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
            EXPECT_EQ(moved.readAll(), "content of " + c.file.toUtf8());
            ASSERT_EQ(log_->entries().size(), historyBefore + 1);
            EXPECT_EQ(log_->entries().last().fromPath, path);
            EXPECT_EQ(log_->entries().last().toPath, expected);
        }
        // Checked after failures as well as successes: a rename may not touch a file that already
        // holds the name.
        for (const QString& name : c.present) {
            QFile other(folder.filePath(name));
            ASSERT_TRUE(other.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_EQ(other.readAll(), name.toUtf8());
        }
    }
}

// A suggested name alone is not enough: the row is still pending, so rename() leaves it alone.
TEST_F(RenamerViewModelRenameTest, OnlyRenamableFilesAreRenamed) {
    const QString path = dir_.write(QStringLiteral("scan.pdf"), "%PDF");
    vm_->add({path}, RenamerViewModel::Feedback::show);
    FileItem f = vm_->files()[0];
    f.suggestedName = QStringLiteral("Invoice");  // still pending
    vm_->setFile(0, f);
    vm_->rename(f.id);
    // An id that is not in the list is ignored without an error.
    vm_->rename(QUuid::createUuid());
    EXPECT_TRUE(vm_->files()[0].status.is(Kind::pending));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(log_->entries().isEmpty());
}

TEST_F(RenamerViewModelRenameTest, AVanishedFileFailsWithTheSystemsMessage) {
    const QString path = dir_.write(QStringLiteral("scan.pdf"), "%PDF");
    const int row = listSuggested(path, QStringLiteral("Invoice"));
    // Removed after listing, so the row is still renamable and the failure comes from the rename
    // itself.
    QFile::remove(path);
    vm_->rename(vm_->files()[row].id);
    EXPECT_EQ(vm_->files()[row].status,
              FileItem::Status::failed(FileSystemError(ENOENT).localizedDescription()));
    EXPECT_TRUE(log_->entries().isEmpty());
}

// The file starts with "tax" and the suggestion brings "invoice" and "tax". The result is "tax",
// "invoice": existing tags stay in front, and one already there is not added twice.
TEST_F(RenamerViewModelRenameTest, SuggestedTagsAreAddedToTheFilesTags) {
    const QString path = dir_.write(QStringLiteral("scan.pdf"), "%PDF");
    // The result tells whether this file system stores tags, which decides if they can be checked
    // below.
    const bool taggable = FileTags::write(path, {QStringLiteral("tax")});
    const int row = listSuggested(path, QStringLiteral("Invoice"),
                                  {QStringLiteral("invoice"), QStringLiteral("tax")});
    vm_->rename(vm_->files()[row].id);
    ASSERT_TRUE(vm_->files()[row].status.is(Kind::renamed));
    // Where the file system keeps no tags the rename still succeeds.
    if (taggable) {
        EXPECT_EQ(FileTags::read(vm_->files()[row].url),
                  (QStringList{QStringLiteral("tax"), QStringLiteral("invoice")}));
    }
}

// Three renames with different script outcomes. Error -1743 leads to a direct rename, another
// error stops with Finder's message, and a success supplies the new path.
TEST_F(RenamerViewModelRenameTest, TheFinderWayFallsBackOnlyWhenFinderMayNotBeControlled) {
    test::FakeScriptRunner runner;
    // A rename never prompts for the permission: it is only looked up.
    QList<FinderPermission::Prompt> asked;
    vm_->setFinderWay(
        [&](FinderPermission::Prompt prompt) {
            asked << prompt;
            return FinderPermission::granted;
        },
        &runner);

    // Control refused: the same action renames directly.
    const QString first = dir_.write(QStringLiteral("first.pdf"), "%PDF");
    int row = listSuggested(first, QStringLiteral("Invoice"));
    runner.outcome = ScriptOutcome{true, std::nullopt, QVariant(-1743), std::nullopt};
    vm_->rename(vm_->files()[row].id);
    EXPECT_TRUE(vm_->files()[row].status.is(Kind::renamed));
    EXPECT_EQ(vm_->files()[row].url, dir_.filePath(QStringLiteral("Invoice.pdf")));
    // One script ran, so Finder was tried before the direct rename took over.
    EXPECT_EQ(runner.scripts.size(), 1);

    // Finder's own error is shown as it is, and nothing is renamed.
    const QString second = dir_.write(QStringLiteral("second.pdf"), "%PDF");
    row = listSuggested(second, QStringLiteral("Receipt"));
    runner.outcome = ScriptOutcome{true, std::nullopt, QVariant(-10000),
                                   QVariant(QStringLiteral("Finder is busy"))};
    vm_->rename(vm_->files()[row].id);
    EXPECT_EQ(vm_->files()[row].status, FileItem::Status::failed(QStringLiteral("Finder is busy")));
    EXPECT_TRUE(QFile::exists(second));

    // Success: the path Finder answers with is the file's new place.
    const QString finderPath = dir_.filePath(QStringLiteral("Receipt.pdf"));
    runner.outcome = ScriptOutcome{false, finderPath, std::nullopt, std::nullopt};
    // The row is in the failed state from the attempt above and can be renamed again without a new
    // suggestion.
    vm_->rename(vm_->files()[row].id);
    EXPECT_TRUE(vm_->files()[row].status.is(Kind::renamed));
    EXPECT_EQ(vm_->files()[row].url, finderPath);
    EXPECT_EQ(vm_->files()[row].previousName, QStringLiteral("second.pdf"));
    EXPECT_EQ(log_->entries().last().toPath, finderPath);
    // One permission lookup for each of the three renames, including the one that fell back.
    EXPECT_EQ(asked, QList<FinderPermission::Prompt>(3, FinderPermission::Prompt::never));
}

// The first attempt declines the folder and fails, the second grants it and succeeds. The chooser
// is called once for each, so neither a refusal nor a grant leads to a second question within the
// same action.
TEST_F(RenamerViewModelRenameTest, ARefusedFolderIsAskedForOncePerRowAction) {
    test::OpenTempDir open;
    const QString folder = open.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/scan.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF");
    file.close();
    // Permission bits do not hold back a process running as root, so the folder is handed to an
    // ordinary user and the renames below run as that user.
    test::AsOrdinaryUser::own(folder);
    test::setWritable(folder, false);

    int asked = 0;
    bool grant = false;
    FolderAccess::setFolderChooser([&](const FolderAccess::FolderRequest& request) {
        ++asked;
        EXPECT_EQ(request.directory, folder);
        if (!grant) return std::optional<QString>();
        test::setWritable(folder, true);  // the user's grant makes the folder reachable
        return std::optional<QString>(folder);
    });
    const int row = listSuggested(folder + QStringLiteral("/scan.pdf"), QStringLiteral("Invoice"));
    const QString refused =
        localized(QT_TRANSLATE_NOOP3("Orvik", "No permission to rename in this folder.",
                                     "Error when the user declined folder access for renaming"));
    {
        test::AsOrdinaryUser user;
        vm_->rename(vm_->files()[row].id);
        EXPECT_EQ(vm_->files()[row].status, FileItem::Status::failed(refused));
        EXPECT_EQ(asked, 1);

        // A new row action asks again; this time the user grants the folder.
        grant = true;
        vm_->rename(vm_->files()[row].id);
        EXPECT_EQ(asked, 2);
    }
    EXPECT_TRUE(vm_->files()[row].status.is(Kind::renamed));
    EXPECT_EQ(vm_->files()[row].url, folder + QStringLiteral("/Invoice.pdf"));
    // If the grant was never reached the folder is still read-only, and an ordinary user could not
    // remove what is in it.
    test::setWritable(folder, true);
}

// Every item below `root`, links not followed: its kind, and a file's content.
QStringList treeOf(const QString& root) {
    QStringList items;
    // Hidden and System bring in dot files, broken links and special files, so a stray leftover of
    // a rename shows up in the comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString item = QDir(root).relativeFilePath(path);
        // Asked before isDir(), which follows links and would report a link to a folder as a
        // folder.
        if (info.isSymLink()) {
            item += QStringLiteral(" -> ") + info.symLinkTarget();
        } else if (info.isDir()) {
            item += u'/';
        } else {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                item += QStringLiteral(": ") + QString::fromUtf8(file.readAll());
        }
        items << item;
    }
    // The iterator promises no order, and two snapshots are compared as lists.
    items.sort();
    return items;
}

// Between the read and the rename another program changes what is at the file's path. Only
// the file that was read is ever renamed, in the folder it was found in: otherwise nothing
// moves, the history records nothing and the row says why.
TEST_F(RenamerViewModelRenameTest, OnlyTheFileThatWasReadIsRenamed) {
    enum class Swap { none, folder, otherFile, linkedFolder };
    // The moments lie on either side of the read. A swap before it is harmless, since the new file
    // is the one read; a swap after it must make the rename fail.
    enum class When { beforeTheRead, whileTheModelIsAsked, afterTheSuggestion };
    const struct {
        const char* label;
        Swap swap;
        When when;
        bool renamed;
    } cases[] = {
        {"a folder of the same name", Swap::folder, When::afterTheSuggestion, false},
        {"another file saved over it", Swap::otherFile, When::afterTheSuggestion, false},
        {"its folder swapped for a link to another folder", Swap::linkedFolder,
         When::afterTheSuggestion, false},
        {"another file saved over it while the model is asked", Swap::otherFile,
         When::whileTheModelIsAsked, false},
        {"its folder swapped for a link while the model is asked", Swap::linkedFolder,
         When::whileTheModelIsAsked, false},
        // What was read is the new file: the name was made for it.
        {"another file saved over it before it was read", Swap::otherFile, When::beforeTheRead,
         true},
        {"nothing changed", Swap::none, When::afterTheSuggestion, true},
    };
    const QString changed = QStringLiteral("The file changed after it was read.");
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A name of its own each round: the suggester keeps every name it was released for.
        const QString name = QStringLiteral("letter%1").arg(++round);
        test::TempDir root;
        const QString chosen = root.filePath(QStringLiteral("chosen"));
        // The file lies one level below the added folder, so its parent can be swapped for a link
        // while the added folder stays in place.
        const QString sub = chosen + QStringLiteral("/sub");
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        ASSERT_TRUE(QDir().mkpath(sub));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        const QString path = sub + u'/' + name + QStringLiteral(".txt");
        auto write = [](const QString& at, const QByteArray& bytes) {
            QFile file(at);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(path, kText);
        // Has the same name as the listed file, so a rename that followed the swapped link would
        // find something to rename, and the snapshot would show it.
        write(elsewhere + u'/' + name + QStringLiteral(".txt"), "outside the chosen folder");

        // A failed ASSERT inside this lambda leaves only the lambda. The test is marked as failed,
        // but the round goes on.
        auto swap = [&] {
            switch (c.swap) {
                case Swap::none:
                    break;
                case Swap::folder:
                    ASSERT_TRUE(QFile::remove(path));
                    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inner")));
                    break;
                case Swap::otherFile:
                    // As editors save: a new file written beside it, renamed over it.
                    write(path + QStringLiteral(".new"), kText + " It was saved again.");
                    // The system call replaces an existing target, which QFile::rename() refuses
                    // to do. The path then leads to a different file, not to the old one with new
                    // content.
                    ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                                       QFile::encodeName(path).constData()),
                              0);
                    break;
                case Swap::linkedFolder:
                    // The old folder is moved aside, not deleted, so the file that was read still
                    // exists, just no longer at its listed path.
                    ASSERT_TRUE(QDir().rename(sub, chosen + QStringLiteral("/sub-old")));
                    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                                        QFile::encodeName(sub).constData()),
                              0);
                    break;
            }
        };

        vm_->clear();
        vm_->add({chosen}, RenamerViewModel::Feedback::show);
        ASSERT_EQ(vm_->fileCount(), 1);
        const QUuid id = vm_->files()[0].id;
        if (c.when == When::beforeTheRead) swap();
        vm_->suggestAll();
        if (c.when == When::whileTheModelIsAsked) {
            // The suggester holds its answer, so once a request is active the text has been read
            // and the swap falls between read and suggestion.
            ASSERT_TRUE(suggester_->waitForActive(1));
            swap();
        }
        suggester_->release(name);
        // The events have to be processed for the suggestion pass to finish, so waiting without
        // them would not do.
        ASSERT_TRUE(test::processEventsUntil([&] { return !vm_->isSuggesting(); }));
        // Holds even when the swap came while the model was asked: the change is not reported
        // until the rename.
        ASSERT_TRUE(vm_->files()[0].status.is(Kind::suggested));
        if (c.when == When::afterTheSuggestion) swap();
        // The name edited in the row changes nothing about which file is renamed.
        vm_->setSuggestedName(0, QStringLiteral("March invoice"));
        // Taken after the swap, so a difference later can only come from the rename.
        const QStringList before = treeOf(root.path());
        const qsizetype historyBefore = log_->entries().size();

        vm_->rename(id);

        const FileItem& f = vm_->files()[0];
        if (c.renamed) {
            const QString target = sub + QStringLiteral("/March invoice.txt");
            EXPECT_TRUE(f.status.is(Kind::renamed));
            EXPECT_EQ(f.url, target);
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_TRUE(QFileInfo(target).isFile());
            EXPECT_EQ(log_->entries().size(), historyBefore + 1);
        } else {
            EXPECT_EQ(f.status, FileItem::Status::failed(changed));
            // The row keeps its listed path, even where that path now leads to a folder or through
            // a link.
            EXPECT_EQ(f.url, path);
            EXPECT_FALSE(f.previousName);
            EXPECT_EQ(treeOf(root.path()), before);
            EXPECT_EQ(log_->entries().size(), historyBefore);
        }
    }
}

// A folder the user reached through a link is still the folder the file was found in: the
// file is renamed there, and known by the folder's own path from then on.
TEST_F(RenamerViewModelRenameTest, AFileListedThroughALinkedFolderIsRenamedInThatFolder) {
    const QString real = dir_.filePath(QStringLiteral("real"));
    const QString link = dir_.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()),
              0);
    QFile file(real + QStringLiteral("/scan.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF");
    file.close();
    // The row is found again under the path through the link, so listing keeps the path as it was
    // given. The rename is what changes it to the folder's own.
    const int row = listSuggested(link + QStringLiteral("/scan.pdf"), QStringLiteral("Invoice"));
    vm_->rename(vm_->files()[row].id);
    // Resolves links in the whole path, including any above the temporary folder, so the expected
    // path matches on systems where that folder is itself reached through a link.
    const QString renamed = QFileInfo(real).canonicalFilePath() + QStringLiteral("/Invoice.pdf");
    EXPECT_TRUE(vm_->files()[row].status.is(Kind::renamed));
    EXPECT_EQ(vm_->files()[row].url, renamed);
    EXPECT_TRUE(QFileInfo(renamed).isFile());
    ASSERT_EQ(log_->entries().size(), 1);
    EXPECT_EQ(log_->entries()[0].toPath, renamed);
    // The history's path leads there without a link, so the revert may follow it.
    EXPECT_EQ(log_->revertLast(), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(real + QStringLiteral("/scan.pdf")));
}

}  // namespace
}  // namespace orvik
