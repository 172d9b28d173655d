/*
 * Exercises the two list actions, picking out paths that are not listed yet and renaming all
 * files, on a view model with real files in temporary folders. The rename tests list files with a
 * chosen status and proposed name, run the action, and compare the resulting paths, statuses and
 * log. Folders without write permission trigger the permission request, which a replaceable
 * chooser function answers in place of a panel.
 */
#include "workflow/content_view_actions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/ui_language_bundle.h"
#include "fake_name_suggester.h"
#include "folders_view_model_fixture.h"
#include "platform/defaults.h"
#include "rename_test_support.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "workflow/folder_access.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

using Kind = FileItem::Status::Kind;

class ContentViewActionsTest : public test::FoldersViewModelTest {
protected:
    // Looks the message up as a translation, so that comparing statuses does not depend on the
    // interface language.
    QString refused() const {
        return localized(
            QT_TRANSLATE_NOOP3("Orvik", "No permission to rename in this folder.",
                               "Error when the user declined folder access for renaming"));
    }
};

TEST_F(ContentViewActionsTest, NewFileURLsKeepsWhatIsNotListedInItsOrder) {
    const QString folder = makeFolder(QStringLiteral("in"), true);
    const QString a = writeFile(folder + QStringLiteral("/a.pdf"));
    const QString b = writeFile(folder + QStringLiteral("/b.pdf"));
    const QString c = writeFile(folder + QStringLiteral("/c.pdf"));
    vm_->add({b}, RenamerViewModel::Feedback::show);
    // Only the listed b is dropped. Duplicates in the input survive: c, b, a, c gives c, a, c.
    EXPECT_EQ(ContentViewActions::newFileURLs(*vm_, {c, b, a, c}), (QStringList{c, a, c}));
    // Equality is by the text of the path.
    EXPECT_EQ(ContentViewActions::newFileURLs(*vm_, {folder + QStringLiteral("/./b.pdf")}).size(),
              1);
    EXPECT_TRUE(ContentViewActions::newFileURLs(*vm_, {}).isEmpty());
}

TEST_F(ContentViewActionsTest, RenameAllRenamesEveryRenamableFileInListOrder) {
    const QString folder = makeFolder(QStringLiteral("docs"), true);
    // Four of the five files want the same name, so the numbers they receive show the order of
    // renaming.
    listAs(writeFile(folder + QStringLiteral("/one.pdf")), FileItem::Status::suggested(),
           QStringLiteral("Invoice"));
    listAs(writeFile(folder + QStringLiteral("/two.pdf")), FileItem::Status::noTextFound(),
           QStringLiteral("Invoice"));
    listAs(writeFile(folder + QStringLiteral("/three.pdf")), FileItem::Status::pending(),
           QStringLiteral("Invoice"));
    listAs(writeFile(folder + QStringLiteral("/four.pdf")),
           FileItem::Status::failed(QStringLiteral("earlier")), QString());
    listAs(writeFile(folder + QStringLiteral("/five.pdf")), FileItem::Status::alreadyRenamed(),
           QStringLiteral("Invoice"));

    ContentViewActions::renameAllAction(*vm_);

    const auto& files = vm_->files();
    // The first file takes the plain name, and later ones get the next free number. Skipped files
    // use none up: the fifth file becomes "Invoice 3", not "Invoice 5".
    EXPECT_EQ(files[0].url, folder + QStringLiteral("/Invoice.pdf"));
    EXPECT_EQ(files[1].url, folder + QStringLiteral("/Invoice 2.pdf"));
    EXPECT_EQ(files[4].url, folder + QStringLiteral("/Invoice 3.pdf"));
    for (int i : {0, 1, 4}) EXPECT_TRUE(files[i].status.is(Kind::renamed)) << i;
    // Pending is skipped even though the file has a proposed name.
    EXPECT_TRUE(files[2].status.is(Kind::pending));
    // The failed file has no proposed name, so it is left alone and keeps its earlier message.
    EXPECT_EQ(files[3].status, FileItem::Status::failed(QStringLiteral("earlier")));
    EXPECT_EQ(log_->entries().size(), 3);
}

TEST_F(ContentViewActionsTest, ARefusedFolderIsAskedForOncePerRenameAll) {
    const QString locked = makeFolder(QStringLiteral("locked"), false);
    const QString open = makeFolder(QStringLiteral("open"), true);
    // The two files of the locked folder are listed with one from the open folder between them, so
    // a remembered refusal has to last across another folder.
    listAs(writeFile(locked + QStringLiteral("/a.pdf")), FileItem::Status::suggested(),
           QStringLiteral("Alpha"));
    listAs(writeFile(open + QStringLiteral("/b.pdf")), FileItem::Status::suggested(),
           QStringLiteral("Beta"));
    listAs(writeFile(locked + QStringLiteral("/c.pdf")), FileItem::Status::suggested(),
           QStringLiteral("Gamma"));

    QStringList asked;
    // The chooser captures this by reference, so assigning a new function changes the next reply
    // without installing the chooser again.
    std::function<std::optional<QString>()> answer = [] { return std::nullopt; };
    FolderAccess::setFolderChooser([&](const FolderAccess::FolderRequest& request) {
        asked << request.directory;
        return answer();
    });
    // Permission bits do not hold back the superuser, so as root the locked folder would never be
    // refused. The object stays in scope for the rest of the test.
    test::AsOrdinaryUser user;

    // Cancelled: the second file of that folder fails without another panel.
    ContentViewActions::renameAllAction(*vm_);
    EXPECT_EQ(asked, QStringList{locked});
    EXPECT_EQ(vm_->files()[0].status, FileItem::Status::failed(refused()));
    // A refusal fails only the files it concerns; the batch goes on.
    EXPECT_TRUE(vm_->files()[1].status.is(Kind::renamed));
    EXPECT_EQ(vm_->files()[2].status, FileItem::Status::failed(refused()));

    // A folder that does not contain the file: refused, and the next file asks again.
    asked.clear();
    answer = [&] { return std::optional<QString>(open); };
    ContentViewActions::renameAllAction(*vm_);
    // Failed files that have a proposed name are tried again, and the cancellation from the
    // previous run is forgotten. Unlike a cancellation, a wrong folder is not remembered within
    // the run, hence two requests.
    EXPECT_EQ(asked, (QStringList{locked, locked}));
    EXPECT_EQ(vm_->files()[0].status, FileItem::Status::failed(refused()));
    EXPECT_EQ(vm_->files()[2].status, FileItem::Status::failed(refused()));
    EXPECT_TRUE(QFile::exists(locked + QStringLiteral("/a.pdf")));

    // Granted: the retry renames, and the folder's other file needs no panel.
    asked.clear();
    // Plays the part of a real grant: the folder becomes writable before its path is returned.
    answer = [&] {
        test::setWritable(locked, true);
        return std::optional<QString>(locked);
    };
    ContentViewActions::renameAllAction(*vm_);
    EXPECT_EQ(asked, QStringList{locked});
    EXPECT_EQ(vm_->files()[0].url, locked + QStringLiteral("/Alpha.pdf"));
    EXPECT_EQ(vm_->files()[2].url, locked + QStringLiteral("/Gamma.pdf"));
    // One entry per successful rename over all three runs: Beta in the first, Alpha and Gamma in
    // the last. Refusals add none, and Beta is not renamed again.
    EXPECT_EQ(log_->entries().size(), 3);
}

}  // namespace
}  // namespace orvik
