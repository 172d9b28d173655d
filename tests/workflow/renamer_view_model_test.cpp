/*
 * Checks the state the view model keeps around its list: starting values, counts and sizes derived
 * from the rows, the language and template choices, and clearing. Statuses are mostly set by hand
 * through setFile, so no suggestion has to run. Only the clearing test starts a real run, and it
 * must turn the event loop while the fixture's suggester holds the request until it is released.
 */
#include "workflow/renamer_view_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <vector>

#include "renamer_view_model_fixture.h"

namespace orvik {
namespace {

using Kind = FileItem::Status::Kind;
using test::kText;
using test::processEventsUntil;
using test::RenamerViewModelTest;

TEST_F(RenamerViewModelTest, StartsWithTheInitialValues) {
    RenamerViewModel& vm = makeViewModel();
    EXPECT_TRUE(vm.files().isEmpty());
    EXPECT_FALSE(vm.isSuggesting());
    EXPECT_FALSE(vm.lastSuggestSeconds());
    EXPECT_FALSE(vm.dropFeedback());
    EXPECT_EQ(vm.filenameLanguageOption(), FilenameLanguageOption::fixed(FilenameLanguage::auto_));
    EXPECT_FALSE(vm.selectedTemplateID());
    EXPECT_FALSE(vm.selectedTemplate());
    EXPECT_EQ(vm.processedCount(), 0);
    EXPECT_EQ(vm.totalByteSize(), 0);
    EXPECT_FALSE(vm.hasPending());
}

// One row for each status, so that a status counted wrongly shows up in the total.
TEST_F(RenamerViewModelTest, CountsFollowEveryStatus) {
    RenamerViewModel& vm = makeViewModel();
    const QStringList paths = writeFiles(8);
    vm.add(paths, RenamerViewModel::Feedback::show);
    const QList<FileItem::Status> statuses{FileItem::Status::failed(QStringLiteral("x")),
                                           FileItem::Status::pending(),
                                           FileItem::Status::processing(),
                                           FileItem::Status::suggested(),
                                           FileItem::Status::renamed(),
                                           FileItem::Status::alreadyRenamed(),
                                           FileItem::Status::noTextFound(),
                                           FileItem::Status::notSupportedYet()};
    for (int i = 0; i < statuses.size(); ++i) {
        FileItem f = vm.files()[i];
        f.status = statuses[i];
        vm.setFile(i, f);
    }
    // Of the eight rows only the pending and the processing one are not counted as processed,
    // which leaves 6. Failed rows and rows without text do count.
    EXPECT_EQ(vm.processedCount(), 6);
    EXPECT_TRUE(vm.hasPending());
    EXPECT_EQ(vm.totalByteSize(), 8 * kText.size());

    FileItem f = vm.files()[1];
    f.status = FileItem::Status::suggested();
    vm.setFile(1, f);
    // Row 1 was the only pending one. Row 2 is still processing, and that does not count as
    // pending; the processed count goes from 6 to 7.
    EXPECT_FALSE(vm.hasPending());
    EXPECT_EQ(vm.processedCount(), 7);
}

// A suggestion depends on the language and template it was made with, so changing either drops it.
// Rows with any other outcome keep their status and name.
TEST_F(RenamerViewModelTest, LanguageOrTemplateChangeReturnsSuggestedFilesToPending) {
    RenamerViewModel& vm = makeViewModel();
    vm.add(writeFiles(5), RenamerViewModel::Feedback::show);
    const QList<FileItem::Status> statuses{
        FileItem::Status::suggested(), FileItem::Status::failed(QStringLiteral("x")),
        FileItem::Status::noTextFound(), FileItem::Status::alreadyRenamed(),
        FileItem::Status::renamed()};
    // Every row gets a name and a tag, even where the status would not normally come with them, so
    // that a reset reaching too far is noticed.
    auto prepare = [&] {
        for (int i = 0; i < statuses.size(); ++i) {
            FileItem f = vm.files()[i];
            f.status = statuses[i];
            f.suggestedName = QStringLiteral("Name");
            f.suggestedTags = {QStringLiteral("tag")};
            vm.setFile(i, f);
        }
    };
    auto expectReset = [&] {
        EXPECT_TRUE(vm.files()[0].status.is(Kind::pending));
        EXPECT_TRUE(vm.files()[0].suggestedName.isEmpty());
        EXPECT_TRUE(vm.files()[0].suggestedTags.isEmpty());
        for (int i = 1; i < statuses.size(); ++i) {
            EXPECT_EQ(vm.files()[i].status, statuses[i]);
            EXPECT_EQ(vm.files()[i].suggestedName, QStringLiteral("Name"));
        }
    };
    QSignalSpy changes(&vm, &RenamerViewModel::fileChanged);

    // The order matters: each value differs from the one set before it, starting from the initial
    // fixed automatic language and no template, so each first call is a real change. The last
    // entry returns to no template after "receipt".
    const std::vector<std::function<void()>> changers{
        [&] { vm.setFilenameLanguageOption(FilenameLanguageOption::system()); },
        [&] {
            vm.setFilenameLanguageOption(FilenameLanguageOption::fixed(FilenameLanguage::dutch));
        },
        [&] { vm.setSelectedTemplateID(QStringLiteral("invoice")); },
        [&] { vm.setSelectedTemplateID(QStringLiteral("receipt")); },
        [&] { vm.setSelectedTemplateID(std::nullopt); },
    };
    for (const auto& change : changers) {
        prepare();
        change();
        expectReset();
        // Choosing the same value again changes nothing.
        prepare();
        // The setFile calls in prepare can emit fileChanged themselves, so counting starts only
        // here.
        changes.clear();
        change();
        EXPECT_EQ(changes.count(), 0);
        // The suggestion survives because the value was already set by the first call of the same
        // changer.
        EXPECT_TRUE(vm.files()[0].status.is(Kind::suggested));
    }
}

TEST_F(RenamerViewModelTest, SelectedTemplateIsLookedUpInTheStore) {
    RenamerViewModel& vm = makeViewModel();
    const QString id = templates_->add({TemplateField::date, TemplateField::title});
    vm.setSelectedTemplateID(id);
    ASSERT_TRUE(vm.selectedTemplate());
    EXPECT_EQ(vm.selectedTemplate()->fields,
              (QList<TemplateField>{TemplateField::date, TemplateField::title}));
    // An id the store does not know is accepted, and simply yields no template.
    vm.setSelectedTemplateID(QStringLiteral("no such template"));
    EXPECT_FALSE(vm.selectedTemplate());
}

TEST_F(RenamerViewModelTest, ClearEmptiesTheListAndTheNotices) {
    RenamerViewModel& vm = makeViewModel();
    vm.add(writeFiles(1), RenamerViewModel::Feedback::show);
    vm.suggestAll();
    // The request has to reach the suggester before it is released; the run then ends through the
    // event loop.
    ASSERT_TRUE(processEventsUntil([&] { return suggester_->active() == 1; }));
    suggester_->releaseAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    // The missing path comes after the run, so that the run time and the notice are both set when
    // clear is called. Without the two assertions below, the checks after clear could pass for
    // nothing.
    vm.add({dir_.filePath(QStringLiteral("missing.txt"))}, RenamerViewModel::Feedback::show);
    ASSERT_TRUE(vm.lastSuggestSeconds());
    ASSERT_TRUE(vm.dropFeedback());

    vm.clear();
    EXPECT_TRUE(vm.files().isEmpty());
    EXPECT_FALSE(vm.lastSuggestSeconds());
    EXPECT_FALSE(vm.dropFeedback());
    EXPECT_EQ(vm.totalByteSize(), 0);
    // The same file can be listed again.
    vm.add(writeFiles(1), RenamerViewModel::Feedback::show);
    // If clear left the old path remembered as listed, add would skip it as a duplicate and the
    // count would stay 0.
    EXPECT_EQ(vm.fileCount(), 1);
}

}  // namespace
}  // namespace orvik
