// The history is written once per rename action of many files, and never later than
// anything the user can see of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "fake_name_suggester.h"
#include "folders_view_model_fixture.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "rename_test_support.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "workflow/content_view_actions.h"
#include "workflow/folder_access.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

// Compares two views of the history: log_->entries() is what the log holds in memory, stored()
// what a restart would find. A gap between them is allowed only while a batch is open.
class RenameHistoryBatchTest : public test::FoldersViewModelTest {
protected:
    // A suggested file named `name`, listed.
    void list(const QString& folder, const QString& file, const QString& name) {
        listAs(writeFile(folder + u'/' + file), FileItem::Status::suggested(), name);
    }
    // What the settings store holds now.
    qsizetype stored() const {
        // A missing key counts as 0 entries, the same as a stored empty list. Data that cannot be
        // decoded gives -1, so it fails a comparison instead of passing for an empty history.
        const std::optional<QByteArray> data = store_->data(SettingsKey::renameLog);
        if (!data) return 0;
        const auto entries = RenameLog::decode(*data);
        return entries ? entries->size() : -1;
    }
    int writes(const QSignalSpy& spy) const {
        int n = 0;
        // The signal's first argument is the key that changed, so writes of other settings are not
        // counted.
        for (const QList<QVariant>& args : spy)
            if (args.at(0).toString() == SettingsKey::renameLog.key) ++n;
        return n;
    }
};

TEST_F(RenameHistoryBatchTest, RenameAllWritesTheHistoryOnce) {
    const QString folder = makeFolder(QStringLiteral("open"), true);
    for (int i = 0; i < 5; ++i)
        list(folder, QStringLiteral("scan %1.pdf").arg(i), QStringLiteral("Invoice %1").arg(i));
    // The spies are set up after the files are listed, so they see the rename action alone.
    QSignalSpy changes(store_.get(), &Defaults::changed);
    QSignalSpy recorded(log_.get(), &RenameLog::entriesChanged);

    ContentViewActions::renameAllAction(*vm_);
    // The log announces each of the five entries as it is recorded, while the store is written
    // once for all of them.
    EXPECT_EQ(recorded.count(), 5);
    EXPECT_EQ(writes(changes), 1);
    EXPECT_EQ(stored(), 5);
    EXPECT_EQ(RenameLog::decode(*store_->data(SettingsKey::renameLog)), log_->entries());
    // Read back by a new log, as after a restart.
    EXPECT_EQ(RenameLog(*store_).entries().size(), 5);
}

TEST_F(RenameHistoryBatchTest, OneRowsRenameIsStoredAtOnce) {
    const QString folder = makeFolder(QStringLiteral("open"), true);
    list(folder, QStringLiteral("a.pdf"), QStringLiteral("Alpha"));
    list(folder, QStringLiteral("b.pdf"), QStringLiteral("Beta"));
    QSignalSpy changes(store_.get(), &Defaults::changed);
    vm_->rename(vm_->files()[1].id);
    EXPECT_EQ(writes(changes), 1);
    EXPECT_EQ(stored(), 1);
}

TEST_F(RenameHistoryBatchTest, WhatWasRenamedIsStoredBeforeAnAccessPanelShows) {
    const QString open = makeFolder(QStringLiteral("open"), true);
    const QString locked = makeFolder(QStringLiteral("locked"), false);
    list(open, QStringLiteral("a.pdf"), QStringLiteral("Alpha"));
    list(open, QStringLiteral("b.pdf"), QStringLiteral("Beta"));
    list(locked, QStringLiteral("c.pdf"), QStringLiteral("Gamma"));
    list(open, QStringLiteral("d.pdf"), QStringLiteral("Delta"));
    std::vector<qsizetype> storedWhenAsked;
    // Runs in the middle of the batch and notes what is stored at that moment. The empty result
    // stands for a user who grants no folder.
    FolderAccess::setFolderChooser([&](const FolderAccess::FolderRequest&) {
        storedWhenAsked.push_back(stored());
        return std::optional<QString>();
    });
    // Root may write to a folder without write permission, so the lock takes effect only for an
    // ordinary user.
    test::AsOrdinaryUser user;
    ContentViewActions::renameAllAction(*vm_);
    // One question, asked when Alpha and Beta were already stored. Gamma then fails, but the
    // action goes on to Delta, which makes three stored entries at the end.
    EXPECT_EQ(storedWhenAsked, std::vector<qsizetype>{2});
    EXPECT_TRUE(vm_->files()[2].status.is(FileItem::Status::Kind::failed));
    EXPECT_EQ(stored(), 3);
}

TEST_F(RenameHistoryBatchTest, BatchesNestAndTheLogWritesWhatIsLeftWhenItGoes) {
    {
        const RenameLog::SaveBatch outer(*log_);
        {
            const RenameLog::SaveBatch inner(*log_);
            log_->record(QStringLiteral("/a/1.pdf"), QStringLiteral("/a/One.pdf"));
        }
        // Closing the inner batch writes nothing while the outer one is open; only the end of the
        // outermost does.
        EXPECT_EQ(stored(), 0);
        log_->record(QStringLiteral("/a/2.pdf"), QStringLiteral("/a/Two.pdf"));
        // flush() writes what is there so far, the batch goes on.
        log_->flush();
        EXPECT_EQ(stored(), 2);
        log_->record(QStringLiteral("/a/3.pdf"), QStringLiteral("/a/Three.pdf"));
        EXPECT_EQ(stored(), 2);
    }
    EXPECT_EQ(stored(), 3);

    // On the heap so that it can outlive the log, which a scoped batch could not do here. The log
    // itself writes the fourth entry when destroyed, so an open batch loses nothing.
    auto* batch = new RenameLog::SaveBatch(*log_);
    log_->record(QStringLiteral("/a/4.pdf"), QStringLiteral("/a/Four.pdf"));
    EXPECT_EQ(stored(), 3);
    log_.reset();
    EXPECT_EQ(stored(), 4);
    delete batch;  // its log is gone: nothing to do
}

}  // namespace
}  // namespace orvik
