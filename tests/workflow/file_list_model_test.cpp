/*
 * Drives a FileListModel over a real view model and checks what a list view would see: which row
 * signals fire, with which ranges, and what each role returns. Changes enter through the view
 * model or through setData, and signal spies record what the model emits in answer. Name
 * suggestions come from a fake that holds each request until the test releases it, so every
 * intermediate status can be observed. The fixture's objects build on each other, so they are
 * created from the store upward and the upper ones are torn down in reverse.
 */
#include "workflow/file_list_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "fake_name_suggester.h"
#include "platform/defaults.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "workflow/rename_log.h"

namespace orvik {
namespace {

const QByteArray kText = "A short letter with enough words in it to be read as text.";

class FileListModelTest : public ::testing::Test {
protected:
    // The log and the templates share one settings file inside the temporary folder, so nothing
    // carries over between tests. The model tester comes last because it needs a finished model;
    // in Fatal mode an inconsistent signal or index aborts the run instead of being logged.
    void SetUp() override {
        test::freshDefaults();
        store_ = std::make_unique<Defaults>(dir_.filePath(QStringLiteral("store.conf")));
        log_ = std::make_unique<RenameLog>(*store_);
        templates_ = std::make_unique<TemplateStore>(*store_);
        suggester_ = std::make_shared<test::FakeNameSuggester>();
        vm_ = std::make_unique<RenamerViewModel>(suggester_, *templates_, *log_);
        model_ = std::make_unique<FileListModel>(vm_.get());
        tester_ = std::make_unique<QAbstractItemModelTester>(
            model_.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // Held suggestions are let go first, so that no request is still waiting when the view model
    // goes. The tester then goes before the model it observes, and the model before the view model
    // it was given as a raw pointer.
    void TearDown() override {
        suggester_->releaseAll();
        tester_.reset();
        model_.reset();
        vm_.reset();
    }

    test::TempDir dir_;
    std::unique_ptr<Defaults> store_;
    std::unique_ptr<RenameLog> log_;
    std::unique_ptr<TemplateStore> templates_;
    std::shared_ptr<test::FakeNameSuggester> suggester_;
    std::unique_ptr<RenamerViewModel> vm_;
    std::unique_ptr<FileListModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(FileListModelTest, IntakeIsOneInsertionAndAStatusChangeOneRow) {
    QSignalSpy inserted(model_.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(model_.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model_.get(), &QAbstractItemModel::modelReset);

    vm_->add(
        {dir_.write(QStringLiteral("a.txt"), kText), dir_.write(QStringLiteral("b.txt"), kText),
         dir_.write(QStringLiteral("c.txt"), kText)},
        RenamerViewModel::Feedback::show);
    ASSERT_EQ(inserted.count(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new row, both inclusive, so three
    // files added to an empty list give 0 and 2.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 2);
    EXPECT_EQ(model_->rowCount(), 3);

    vm_->addFile(dir_.write(QStringLiteral("d.txt"), kText));
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 3);

    // Editing a name in place touches its row only.
    const QModelIndex b = model_->index(1);
    EXPECT_TRUE(model_->setData(b, QStringLiteral("Letter to Ann")));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), b);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), b);
    EXPECT_EQ(vm_->files()[1].suggestedName, QStringLiteral("Letter to Ann"));
    EXPECT_EQ(model_->data(b, FileListModel::SuggestedNameRole).toString(),
              QStringLiteral("Letter to Ann"));

    // A suggestion run: each status change is a change of that row alone.
    changed.clear();
    vm_->suggestAll();
    // All four requests must be held at once, which proves that every row has already changed
    // status and none has finished; the count of 4 is therefore exact.
    ASSERT_TRUE(suggester_->waitForActive(4));
    EXPECT_EQ(changed.count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(changed.at(i).at(0).toModelIndex().row(), i);
        EXPECT_EQ(changed.at(i).at(0).toModelIndex(), changed.at(i).at(1).toModelIndex());
    }
    changed.clear();
    suggester_->release(QStringLiteral("c"));
    // The result reaches the model through the event loop, so the test has to process events
    // before looking at row 2, the row of c.txt.
    ASSERT_TRUE(test::processEventsUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 2);
    EXPECT_EQ(model_->data(model_->index(2), FileListModel::StatusKindRole).toInt(),
              int(FileItem::Status::Kind::suggested));
    EXPECT_FALSE(
        model_->data(model_->index(2), FileListModel::SuggestedNameRole).toString().isEmpty());
    suggester_->releaseAll();
    ASSERT_TRUE(test::processEventsUntil([&] { return !vm_->isSuggesting(); }));
    EXPECT_EQ(reset.count(), 0);

    QSignalSpy removed(model_.get(), &QAbstractItemModel::rowsRemoved);
    vm_->clear();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model_->rowCount(), 0);
    vm_->clear();  // an empty list stays quiet
    EXPECT_EQ(removed.count(), 1);
}

TEST_F(FileListModelTest, RolesShowTheItem) {
    const QString path = dir_.write(QStringLiteral("Scan.PDF"), "%PDF-1.4");
    vm_->add({path}, RenamerViewModel::Feedback::show);
    const QModelIndex i = model_->index(0);
    EXPECT_EQ(model_->data(i).toString(), QStringLiteral("Scan.PDF"));
    EXPECT_EQ(model_->data(i, FileListModel::UrlRole).toString(), path);
    EXPECT_EQ(model_->data(i, FileListModel::IdRole).toUuid(), vm_->files()[0].id);
    EXPECT_EQ(model_->data(i, FileListModel::StatusKindRole).toInt(),
              int(FileItem::Status::Kind::pending));
    // Without a previous name the role gives an invalid QVariant, not an empty string.
    EXPECT_FALSE(model_->data(i, FileListModel::PreviousNameRole).isValid());
    EXPECT_TRUE(model_->data(i, FileListModel::SuggestedTagsRole).toStringList().isEmpty());

    // The item is edited as a copy and handed back with setFile; the index taken earlier stays
    // usable because no row is added or removed.
    FileItem f = vm_->files()[0];
    f.status = FileItem::Status::failed(QStringLiteral("Only in the cloud"));
    f.previousName = QStringLiteral("old.pdf");
    vm_->setFile(0, f);
    EXPECT_EQ(model_->data(i, FileListModel::StatusMessageRole).toString(),
              QStringLiteral("Only in the cloud"));
    EXPECT_EQ(model_->data(i, FileListModel::PreviousNameRole).toString(),
              QStringLiteral("old.pdf"));
}

}  // namespace
}  // namespace orvik
