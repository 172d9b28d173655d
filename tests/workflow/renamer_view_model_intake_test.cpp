#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "renamer_view_model_fixture.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

using Kind = FileItem::Status::Kind;
using test::kText;
using test::RenamerViewModelTest;

TEST_F(RenamerViewModelTest, FolderAddsSupportedFilesAndSkipsHiddenOnes) {
    RenamerViewModel& vm = makeViewModel();
    vm.add({dir_.filePath(QStringLiteral("missing.txt"))}, RenamerViewModel::Feedback::show);
    ASSERT_EQ(vm.dropFeedback(), RenamerViewModel::DropFeedback::nothingRenameable);

    const QString root = dir_.filePath(QStringLiteral("drop"));
    dir_.write(QStringLiteral("drop/a.txt"), kText);
    dir_.write(QStringLiteral("drop/Scan.PDF"), "%PDF-1.4");
    dir_.write(QStringLiteral("drop/sub/c.md"), kText);
    dir_.write(QStringLiteral("drop/notes.xyz"), kText);
    dir_.write(QStringLiteral("drop/README"), kText);
    dir_.write(QStringLiteral("drop/.hidden.txt"), kText);
    dir_.write(QStringLiteral("drop/.secret/d.txt"), kText);
    QDir().mkpath(root + QStringLiteral("/album.jpg"));  // a folder named like a picture
    // A pipe named like a text file would block the worker that reads it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe.txt")).constData(), 0600), 0);

    vm.add({dir_.path() + QStringLiteral("/./drop//")}, RenamerViewModel::Feedback::show);

    QStringList urls;
    for (const FileItem& f : vm.files()) {
        urls << f.url;
        EXPECT_TRUE(f.status.is(Kind::pending));
        EXPECT_TRUE(f.suggestedName.isEmpty());
        EXPECT_FALSE(f.previousName);
        EXPECT_FALSE(f.id.isNull());
    }
    urls.sort();
    EXPECT_EQ(urls, (QStringList{root + QStringLiteral("/Scan.PDF"), root + "/a.txt",
                                 root + "/album.jpg", root + "/sub/c.md"}));
    EXPECT_FALSE(vm.dropFeedback());
    const auto folderRow = vm.indexOfURL(root + QStringLiteral("/album.jpg"));
    ASSERT_TRUE(folderRow);
    EXPECT_EQ(vm.files()[*folderRow].byteSize, 0);
    EXPECT_EQ(vm.totalByteSize(), 2 * kText.size() + 8);

    vm.add({root + QStringLiteral("/pipe.txt")}, RenamerViewModel::Feedback::show);
    EXPECT_EQ(vm.fileCount(), 4);
    EXPECT_EQ(vm.dropFeedback(), RenamerViewModel::DropFeedback::nothingRenameable);
}

TEST_F(RenamerViewModelTest, AlreadyListedFilesAddNothing) {
    RenamerViewModel& vm = makeViewModel();
    const QStringList paths = writeFiles(2);
    vm.add(paths, RenamerViewModel::Feedback::show);
    ASSERT_EQ(vm.fileCount(), 2);

    // A delivery without feedback leaves the notice as it was.
    vm.add(paths, RenamerViewModel::Feedback::none);
    EXPECT_FALSE(vm.dropFeedback());
    vm.add(paths + paths, RenamerViewModel::Feedback::show);
    EXPECT_EQ(vm.fileCount(), 2);
    EXPECT_EQ(vm.dropFeedback(), RenamerViewModel::DropFeedback::nothingRenameable);
    vm.add(paths, RenamerViewModel::Feedback::none);
    EXPECT_EQ(vm.dropFeedback(), RenamerViewModel::DropFeedback::nothingRenameable);

    // Duplicates within one drop: the first is taken.
    const QString third = dir_.write(QStringLiteral("third.txt"), kText);
    vm.add({third, third}, RenamerViewModel::Feedback::show);
    EXPECT_EQ(vm.fileCount(), 3);
    EXPECT_FALSE(vm.dropFeedback());
    EXPECT_FALSE(vm.addFile(third));
    EXPECT_FALSE(vm.addFile(dir_.filePath(QStringLiteral("README"))));
}

TEST_F(RenamerViewModelTest, FilesProducedByAStandingRenameAreAlreadyRenamed) {
    const QString renamed = dir_.write(QStringLiteral("a/Invoice March.txt"), kText);
    const QString sameName = dir_.write(QStringLiteral("b/Invoice March.txt"), kText);
    const QString reverted = dir_.write(QStringLiteral("a/Old.txt"), kText);
    const QString other = dir_.write(QStringLiteral("a/Other.txt"), kText);
    log_->record(dir_.filePath(QStringLiteral("a/x.txt")), renamed);
    log_->record(dir_.filePath(QStringLiteral("a/y.txt")), reverted);
    QList<RenameLog::Entry> entries = log_->entries();
    entries[1].undoneAt = QDateTime::currentDateTimeUtc();
    log_->setEntries(entries);

    RenamerViewModel& vm = makeViewModel();
    // The path given in another spelling still names the renamed file.
    const QString unclean = dir_.filePath(QStringLiteral("a/./Invoice March.txt"));
    vm.add({unclean, sameName, reverted, other}, RenamerViewModel::Feedback::show);
    ASSERT_EQ(vm.fileCount(), 4);
    EXPECT_TRUE(vm.files()[0].status.is(Kind::alreadyRenamed));  // by path
    EXPECT_TRUE(vm.files()[1].status.is(Kind::alreadyRenamed));  // by name, other folder
    EXPECT_TRUE(vm.files()[2].status.is(Kind::pending));         // its rename was reverted
    EXPECT_TRUE(vm.files()[3].status.is(Kind::pending));

    // The history changing after the first intake is seen by the next one.
    const QString later = dir_.write(QStringLiteral("c/Later.txt"), kText);
    const QString undone = dir_.write(QStringLiteral("c/Invoice March.txt"), kText);
    log_->record(dir_.filePath(QStringLiteral("a/z.txt")), dir_.filePath("a/Later.txt"));
    entries = log_->entries();
    entries[0].undoneAt = QDateTime::currentDateTimeUtc();
    log_->setEntries(entries);
    vm.add({later, undone}, RenamerViewModel::Feedback::show);
    EXPECT_TRUE(vm.files()[4].status.is(Kind::alreadyRenamed));
    EXPECT_TRUE(vm.files()[5].status.is(Kind::pending));
}

}  // namespace
}  // namespace orvik
