// How the intake walks a dropped folder: the items it lists, their order and sizes, as a
// recursive directory iterator that skips hidden items and enters no links would have it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "extraction/content_extractor.h"
#include "rename_test_support.h"
#include "renamer_view_model_fixture.h"
#include "workflow/path_parts.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

using test::kText;
using test::RenamerViewModelTest;

// Helpers that read the fixture's current view model, so a test has to make one before it calls
// urls or sizeOf.
class RenamerViewModelWalkTest : public RenamerViewModelTest {
protected:
    // The target is stored as given and need not exist, which allows broken links; the link's own
    // place is relative to the temporary folder.
    void link(const QString& target, const QString& at) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(dir_.filePath(at)).constData()),
                  0);
    }
    QStringList urls() const {
        QStringList out;
        for (const FileItem& f : vm_->files()) out << f.url;
        return out;
    }
    // Gives -1 for a path that is not listed, to keep it apart from a listed folder, whose size is
    // 0.
    qint64 sizeOf(const QString& path) const {
        const auto row = vm_->indexOfURL(path);
        return row ? vm_->files()[*row].byteSize : -1;
    }
};

// What Qt's own iterator lists of `root`, kept to the supported extensions.
QStringList iteratorOrder(const QString& root) {
    const QSet<QString> supported = ContentExtractor::supportedExtensions();
    QStringList out;
    // What the flags leave out matters here. Without QDir::Hidden, hidden items and all below them
    // are skipped; without QDirIterator::FollowSymlinks, a linked folder is listed but not
    // entered; without QDir::System, broken links do not appear.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Compared in lower case, so B.PDF, c.Jpeg and UPPER.TXT are judged like their lower-case
        // forms.
        const QString extension = PathParts::extension(path).toLower();
        if (!extension.isEmpty() && supported.contains(extension)) out << path;
    }
    return out;
}

// The order inside a folder is whatever the file system returns, so it cannot be written down
// here. It is taken from Qt's iterator over the same tree instead.
TEST_F(RenamerViewModelWalkTest, ListsWhatARecursiveIteratorListsInItsOrder) {
    const QString root = dir_.filePath(QStringLiteral("drop"));
    // Among the harder names: ".pdf" is a hidden file and not an extension, "trailing." has an
    // empty extension, and "folder.pdf" is a folder that is listed for its name and also walked.
    // The .rtf name mixes an accent written as a separate character with a composed one, and must
    // come back unchanged.
    for (const char* name : {"a.txt",
                             "B.PDF",
                             "c.Jpeg",
                             "deep/one.md",
                             "deep/er/two.csv",
                             "deep/er/est/three.json",
                             "deep/zz.docx",
                             "folder.pdf/inside.txt",
                             "folder.pdf/.hidden.txt",
                             "x.heics",
                             "y.unknown",
                             "no extension",
                             "trailing.",
                             ".pdf",
                             "e\xCC\x81t\xC3\xA9 caf\xC3\xA9.rtf",
                             "\xE6\x97\xA5\xE6\x9C\xAC.png",
                             ".hidden/skipped.txt",
                             "empty/.keep",
                             "name.with.dots.tsv",
                             "UPPER.TXT",
                             "z/y/x/w/v.log"})
        dir_.write(QStringLiteral("drop/") + QString::fromUtf8(name), kText);
    link(root + QStringLiteral("/a.txt"), QStringLiteral("drop/to a file.txt"));
    // This link is listed because its own name ends in .pdf, while "linked" below has no extension
    // and is left out. Neither is entered, so one.md appears only under deep.
    link(root + QStringLiteral("/deep"), QStringLiteral("drop/to a folder.pdf"));
    link(root + QStringLiteral("/deep"), QStringLiteral("drop/linked"));
    // gone.txt is never created, so this link leads nowhere and must not be listed in spite of its
    // extension.
    link(root + QStringLiteral("/gone.txt"), QStringLiteral("drop/broken.txt"));

    RenamerViewModel& vm = makeViewModel();
    vm.add({root}, RenamerViewModel::Feedback::show);
    const QStringList expected = iteratorOrder(root);
    // Compared unsorted on purpose, since the order is part of what is tested.
    EXPECT_EQ(urls(), expected);
    // Checked by hand too, in case both walks were wrong alike.
    EXPECT_TRUE(expected.contains(root + QStringLiteral("/folder.pdf/inside.txt")));
    EXPECT_TRUE(expected.contains(root + QStringLiteral("/to a folder.pdf")));
    EXPECT_FALSE(expected.contains(root + QStringLiteral("/linked/one.md")));
    EXPECT_FALSE(expected.contains(root + QStringLiteral("/to a folder.pdf/one.md")));
    EXPECT_FALSE(expected.contains(root + QStringLiteral("/broken.txt")));
    EXPECT_FALSE(expected.contains(root + QStringLiteral("/.hidden/skipped.txt")));
    EXPECT_TRUE(expected.contains(root + QString::fromUtf8("/e\xCC\x81t\xC3\xA9 caf\xC3\xA9.rtf")));
    EXPECT_TRUE(expected.contains(root + QStringLiteral("/z/y/x/w/v.log")));
    // A folder's contents come right after the folder.
    const qsizetype folder = urls().indexOf(root + QStringLiteral("/folder.pdf"));
    ASSERT_GE(folder, 0);
    // Looks at the very next row: the folder's only visible item has to stand there, ahead of the
    // folder's siblings.
    EXPECT_EQ(urls().value(folder + 1), root + QStringLiteral("/folder.pdf/inside.txt"));

    // Sizes: a file's, a link's target's, nothing for a folder.
    EXPECT_EQ(sizeOf(root + QStringLiteral("/a.txt")), kText.size());
    // The size of the file behind the link, not the length of the link itself.
    EXPECT_EQ(sizeOf(root + QStringLiteral("/to a file.txt")), kText.size());
    EXPECT_EQ(sizeOf(root + QStringLiteral("/folder.pdf")), 0);
    EXPECT_EQ(sizeOf(root + QStringLiteral("/to a folder.pdf")), 0);
}

TEST_F(RenamerViewModelWalkTest, AFolderAndAFileInsideItGivenTogetherListTheFileOnce) {
    const QString root = dir_.filePath(QStringLiteral("drop"));
    const QString inside = dir_.write(QStringLiteral("drop/a.txt"), kText);
    dir_.write(QStringLiteral("drop/b.txt"), kText);
    RenamerViewModel& vm = makeViewModel();
    // The file given first keeps its place at the head; the walk of the folder then adds only
    // b.txt, and the second mention of the folder adds nothing.
    vm.add({inside, root, root}, RenamerViewModel::Feedback::show);
    ASSERT_EQ(vm.fileCount(), 2);
    EXPECT_EQ(urls(), (QStringList{inside, root + QStringLiteral("/b.txt")}));
    vm.add({root}, RenamerViewModel::Feedback::show);
    EXPECT_EQ(vm.fileCount(), 2);
    EXPECT_EQ(vm.dropFeedback(), RenamerViewModel::DropFeedback::nothingRenameable);
    // A symbolic link to the folder is walked as the folder, its items under the link.
    link(root, QStringLiteral("alias"));
    vm.add({dir_.filePath(QStringLiteral("alias"))}, RenamerViewModel::Feedback::show);
    // The first two rows are the ones from before. The rest is sorted because the walk's order
    // within a folder is not fixed.
    QStringList aliased = urls().mid(2);
    aliased.sort();
    // Duplicates are told by path, not by the file on disk, so the same two files are listed again
    // under the link's path.
    EXPECT_EQ(aliased, (QStringList{dir_.filePath(QStringLiteral("alias/a.txt")),
                                    dir_.filePath(QStringLiteral("alias/b.txt"))}));
}

// One closed folder in the middle must not end the walk: its neighbours are still listed and no
// failure is shown for it.
TEST_F(RenamerViewModelWalkTest, AFolderThatCannotBeReadAddsNothingAndTheRestGoesOn) {
    test::OpenTempDir open;
    const QString root = open.filePath(QStringLiteral("drop"));
    for (const char* name : {"drop/a.txt", "drop/closed/b.txt", "drop/z.txt"}) {
        const QString path = open.filePath(QString::fromLatin1(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kText);
    }
    // Others may read and enter the dropped folder, so the ordinary user below can walk it and is
    // stopped only at "closed".
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther);
    // Without read and execute permission the folder can be neither listed nor entered, so b.txt
    // stays out of reach.
    QFile::setPermissions(root + QStringLiteral("/closed"), QFile::WriteOwner);
    RenamerViewModel& vm = makeViewModel();
    {
        // Root would read the closed folder regardless of its permissions, so the intake runs as
        // an ordinary user.
        test::AsOrdinaryUser user;
        vm.add({root}, RenamerViewModel::Feedback::show);
    }
    // Opened again before the checks, as the temporary folder could otherwise not be removed with
    // its contents.
    QFile::setPermissions(root + QStringLiteral("/closed"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList listed = urls();
    listed.sort();
    EXPECT_EQ(listed,
              (QStringList{root + QStringLiteral("/a.txt"), root + QStringLiteral("/z.txt")}));
}

}  // namespace
}  // namespace orvik
