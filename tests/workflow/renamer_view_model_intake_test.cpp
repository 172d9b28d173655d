#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <mutex>
#include <set>
#include <string>

#include "eventually.h"
#include "renamer_view_model_fixture.h"
#include "workflow/content_view_actions.h"
#include "workflow/folder_watcher.h"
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

// Each name under `folder` as bytes, with its contents ("" for a folder), all the way down.
std::set<std::pair<std::string, std::string>> treeOf(const std::string& folder) {
    std::set<std::pair<std::string, std::string>> tree;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return tree;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + '/' + name;
        std::string contents;
        if (const int fd = ::open(path.c_str(), O_RDONLY); fd >= 0) {
            char buffer[256];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                contents.append(buffer, n);
            ::close(fd);
        }
        tree.insert({path, contents});
        for (const auto& below : treeOf(path)) tree.insert(below);
    }
    ::closedir(dir);
    return tree;
}

// A Latin-1 name beside one that is literally what decoding it gives: whichever way a path
// reaches the list, the text of the first must never open or rename the second.
TEST_F(RenamerViewModelTest, ANameThatIsNotUtf8IsRefusedAndNeverTakenForAnother) {
    const std::string root =
        QFile::encodeName(dir_.filePath(QStringLiteral("names"))).toStdString();
    ASSERT_EQ(::mkdir(root.c_str(), 0700), 0);
    const auto create = [](const std::string& path, const std::string& contents) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return false;
        const bool written =
            ::write(fd, contents.data(), contents.size()) == ssize_t(contents.size());
        return ::close(fd) == 0 && written;
    };
    if (!create(root + "/caf\xe9.txt", "Latin-1"))
        GTEST_SKIP() << "this file system takes no name that is not UTF-8";
    ASSERT_TRUE(create(root + "/caf\xef\xbf\xbd.txt", std::string(kText.constData())));
    ASSERT_EQ(::mkdir((root + "/d\xe9").c_str(), 0700), 0);
    ASSERT_TRUE(create(root + "/d\xe9/inside.txt", "below a Latin-1 folder"));
    ASSERT_EQ(::mkdir((root + "/d\xef\xbf\xbd").c_str(), 0700), 0);
    const auto before = treeOf(root);
    const QString folder = QFile::decodeName(QByteArray::fromStdString(root));
    const QString literal = folder + QStringLiteral("/caf\uFFFD.txt");
    const QString dropped =
        QUrl::fromEncoded("file://" + QByteArray::fromStdString(root) + "/caf%E9.txt")
            .toLocalFile();
    ASSERT_EQ(dropped, literal);  // the text a drop of the Latin-1 file gives

    std::mutex readLock;
    QStringList read;
    const auto refusedOnly = [&](RenamerViewModel& vm, bool literalListed) {
        for (const FileItem& f : vm.files()) {
            if (literalListed && f.url == literal && f.urlIsExact) continue;
            EXPECT_TRUE(f.status.is(Kind::failed)) << f.url.toStdString();
            EXPECT_TRUE(f.status.message().contains(QStringLiteral("UTF-8")));
            EXPECT_FALSE(vm.indexOfURL(f.url) && vm.files()[*vm.indexOfURL(f.url)].id == f.id);
        }
        vm.suggestAll();
        ASSERT_EVENTUALLY(!vm.isSuggesting());
        // Even a name typed into its field renames nothing.
        for (int row = 0; row < vm.fileCount(); ++row) {
            const FileItem& f = vm.files()[row];
            if (literalListed && f.url == literal && f.urlIsExact) continue;
            vm.setSuggestedName(row, QStringLiteral("Taken"));
            EXPECT_FALSE(vm.files()[row].isRenamable());
        }
        ContentViewActions::renameAllAction(vm);
        EXPECT_EQ(treeOf(root), before);
    };
    const struct {
        const char* source;
        QStringList paths;
        int refused;
        bool literalListed;
    } sources[] = {
        // Text only: both names read the same, so neither is opened by it.
        {"a drop", {dropped}, 1, false},
        {"the watcher", FolderWatcher::listFiles(folder), 1, false},
        // The walk sees the bytes: the literal name is listed as the file it is.
        {"a folder walked", {folder}, 2, true},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.source);
        RenamerViewModel& vm = makeViewModel([&](const QString& path) {
            const std::lock_guard lock(readLock);
            read << path;
            return Extraction::noTextFound();
        });
        vm.add(source.paths, RenamerViewModel::Feedback::show);
        EXPECT_EQ(countOf(Kind::failed), source.refused);
        EXPECT_EQ(vm.indexOfURL(literal).has_value(), source.literalListed);
        refusedOnly(vm, source.literalListed);
        vm.add(source.paths, RenamerViewModel::Feedback::show);  // listed once
        EXPECT_EQ(countOf(Kind::failed), source.refused);
    }
    EXPECT_EQ(read, QStringList{literal});  // only ever the file that name is

    // Nor is the folder of that text watched in its place.
    FolderWatcher watcher;
    watcher.start(folder + QStringLiteral("/d\uFFFD"), false);
    EXPECT_FALSE(watcher.isWatching());
}

}  // namespace
}  // namespace orvik
