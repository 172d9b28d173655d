#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUuid>
#include <optional>
#include <vector>

#include "platform/ui_language_bundle.h"
#include "platform/file_system_error.h"
#include "platform/file_tags.h"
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

class RenamerViewModelRenameTest : public RenamerViewModelTest {
protected:
    void SetUp() override {
        RenamerViewModelTest::SetUp();
        FolderAccess::resetForTesting();
        FolderAccess::setFolderChooser({});
        makeViewModel();
    }
    void TearDown() override {
        FolderAccess::setFolderChooser({});
        RenamerViewModelTest::TearDown();
    }

    // Lists the file with a suggested name (and tags) and returns its row.
    int listSuggested(const QString& path, const QString& name, const QStringList& tags = {}) {
        vm_->add({path}, RenamerViewModel::Feedback::show);
        const int row = *vm_->indexOfURL(path);
        FileItem f = vm_->files()[row];
        f.status = FileItem::Status::suggested();
        f.suggestedName = name;
        f.suggestedTags = tags;
        vm_->setFile(row, f);
        return row;
    }
};

TEST_F(RenamerViewModelRenameTest, DirectRenamesKeepTheExtensionAndNumberTakenNames) {
    struct Case {
        const char* label;
        QStringList present;  // other files already in the folder
        QString file;
        QString proposed;
        QString expectedName;     // empty when it fails
        QString expectedFailure;  // the status message when it fails
    };
    QStringList allTaken{QStringLiteral("Invoice.pdf")};
    for (int n = 2; n <= 99; ++n) allTaken << QStringLiteral("Invoice %1.pdf").arg(n);
    const QString invalid = localized(
        QT_TRANSLATE_NOOP3("Orvik", "Not a valid file name.",
                           "Error when a (possibly user-edited) filename is empty or illegal"));
    const QString tooMany =
        localized(QT_TRANSLATE_NOOP3("Orvik", "Too many files with this name.",
                                     "Error when no free conflict-numbered filename is available"));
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
            const QString expected = folder.filePath(c.expectedName);
            EXPECT_TRUE(f.status.is(Kind::renamed));
            EXPECT_EQ(f.url, expected);
            EXPECT_EQ(f.previousName, c.file);
            EXPECT_EQ(f.suggestedName, c.proposed);
            QFile moved(expected);
            ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
            EXPECT_EQ(moved.readAll(), "content of " + c.file.toUtf8());
            ASSERT_EQ(log_->entries().size(), historyBefore + 1);
            EXPECT_EQ(log_->entries().last().fromPath, path);
            EXPECT_EQ(log_->entries().last().toPath, expected);
        }
        for (const QString& name : c.present) {
            QFile other(folder.filePath(name));
            ASSERT_TRUE(other.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_EQ(other.readAll(), name.toUtf8());
        }
    }
}

TEST_F(RenamerViewModelRenameTest, OnlyRenamableFilesAreRenamed) {
    const QString path = dir_.write(QStringLiteral("scan.pdf"), "%PDF");
    vm_->add({path}, RenamerViewModel::Feedback::show);
    FileItem f = vm_->files()[0];
    f.suggestedName = QStringLiteral("Invoice");  // still pending
    vm_->setFile(0, f);
    vm_->rename(f.id);
    vm_->rename(QUuid::createUuid());
    EXPECT_TRUE(vm_->files()[0].status.is(Kind::pending));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(log_->entries().isEmpty());
}

TEST_F(RenamerViewModelRenameTest, AVanishedFileFailsWithTheSystemsMessage) {
    const QString path = dir_.write(QStringLiteral("scan.pdf"), "%PDF");
    const int row = listSuggested(path, QStringLiteral("Invoice"));
    QFile::remove(path);
    vm_->rename(vm_->files()[row].id);
    EXPECT_EQ(vm_->files()[row].status,
              FileItem::Status::failed(FileSystemError(ENOENT).localizedDescription()));
    EXPECT_TRUE(log_->entries().isEmpty());
}

TEST_F(RenamerViewModelRenameTest, SuggestedTagsAreAddedToTheFilesTags) {
    const QString path = dir_.write(QStringLiteral("scan.pdf"), "%PDF");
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
    vm_->rename(vm_->files()[row].id);
    EXPECT_TRUE(vm_->files()[row].status.is(Kind::renamed));
    EXPECT_EQ(vm_->files()[row].url, finderPath);
    EXPECT_EQ(vm_->files()[row].previousName, QStringLiteral("second.pdf"));
    EXPECT_EQ(log_->entries().last().toPath, finderPath);
    EXPECT_EQ(asked, QList<FinderPermission::Prompt>(3, FinderPermission::Prompt::never));
}

TEST_F(RenamerViewModelRenameTest, ARefusedFolderIsAskedForOncePerRowAction) {
    test::OpenTempDir open;
    const QString folder = open.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/scan.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF");
    file.close();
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
    test::setWritable(folder, true);
}

}  // namespace
}  // namespace orvik
