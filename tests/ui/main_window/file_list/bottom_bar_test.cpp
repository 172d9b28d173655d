/*
 * Drives the bar's action button and template picker from a live view model with a fake suggester,
 * which keeps a run going until the test calls releaseAll. A test adds its files and shows the bar
 * through makeBar, then clicks the button or changes the model, and expectButton waits for the bar
 * to catch up. Renaming works on real files in the fixture's folder, so its result is checked both
 * in the model and on disk.
 */
#include "ui/main_window/file_list/bottom_bar.h"

#include <QFile>

#include "file_list_test_support.h"
#include "ui/shared/styled_button.h"

namespace orvik {
namespace {

using Action = BottomBar::Action;
using Status = FileItem::Status;

class BottomBarTest : public test::FileListFixture {
protected:
    BottomBar* makeBar() {
        bar_ = show(new BottomBar(*vm_), {900, 80});
        return bar_;
    }
    // Waits until the button shows `action`, enabled or not.
    void expectButton(Action action, bool enabled) {
        // Action and enabled state are read in one condition, so both must hold at the same moment
        // and not merely one after the other.
        ASSERT_EVENTUALLY(bar_->action() == action && bar_->actionButton()->isEnabled() == enabled);
        EXPECT_EQ(bar_->actionButton()->accessibleName(), action == Action::suggestNames
                                                              ? QStringLiteral("Suggest Names")
                                                              : QStringLiteral("Rename All"));
    }
    // Owned by the fixture's window, whose layout takes the bar as a child in show(). It is null
    // until makeBar has run, so expectButton must come later.
    BottomBar* bar_ = nullptr;
};

TEST_F(BottomBarTest, PendingFilesAskForSuggestionsAndARunDisablesTheButton) {
    addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    makeBar();
    expectButton(Action::suggestNames, true);
    EXPECT_TRUE(bar_->templatePicker()->isEnabled());

    QTest::mouseClick(bar_->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(vm_->isSuggesting());
    // With all three requests held by the suggester the run is surely still going while the
    // disabled state is checked.
    ASSERT_TRUE(suggester_->waitForActive(3));
    expectButton(Action::suggestNames, false);
    EXPECT_FALSE(bar_->templatePicker()->isEnabled());
    // A second press starts nothing.
    QTest::mouseClick(bar_->actionButton(), Qt::LeftButton);
    suggester_->releaseAll();
    ASSERT_EVENTUALLY(!vm_->isSuggesting());
    // One call per file: a run started by the second press would have raised the count above 3.
    EXPECT_EQ(suggester_->calls().size(), 3u);
    expectButton(Action::renameAll, true);
    ASSERT_EVENTUALLY(bar_->templatePicker()->isEnabled());
}

TEST_F(BottomBarTest, ARunThatNamedNothingLeavesSuggestDisabledUntilANameIsTyped) {
    addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    suggester_->setAnswer([](const FileContent&, const QString&) -> NameSuggestion {
        throw std::runtime_error("offline");
    });
    makeBar();
    vm_->suggestAll();
    suggester_->releaseAll();
    ASSERT_EVENTUALLY(!vm_->isSuggesting());
    expectButton(Action::suggestNames, false);
    // One typed name among two files without any is enough to turn the button to Rename All, and
    // erasing it turns the button back.
    vm_->setSuggestedName(1, QStringLiteral("Letter"));
    expectButton(Action::renameAll, true);
    vm_->setSuggestedName(1, QString());
    expectButton(Action::suggestNames, false);
}

TEST_F(BottomBarTest, RenameAllRenamesOnlyTheRenamableFiles) {
    const QStringList paths = addFiles({QStringLiteral("one.pdf"), QStringLiteral("two.pdf"),
                                        QStringLiteral("three.pdf"), QStringLiteral("four.pdf")});
    // Has a suggested name but is renamed already, so the name alone must not make it count.
    setRow(0, Status::renamed(), QStringLiteral("Earlier"), {}, QStringLiteral("old.pdf"));
    setRow(1, Status::suggested(), QStringLiteral("Invoice"));
    setRow(2, Status::suggested(), QString());  // erased by the user: skipped
    // A failed file with a name typed in does count as renamable.
    setRow(3, Status::failed(QStringLiteral("offline")), QStringLiteral("Typed name"));
    makeBar();
    expectButton(Action::renameAll, true);

    QTest::mouseClick(bar_->actionButton(), Qt::LeftButton);
    // Read without waiting: the renaming is done by the time the click returns.
    EXPECT_EQ(vm_->files()[0].status, Status::renamed());
    EXPECT_EQ(vm_->files()[0].previousName, QStringLiteral("old.pdf"));
    EXPECT_EQ(vm_->files()[1].status, Status::renamed());
    EXPECT_EQ(vm_->files()[2].status, Status::suggested());
    EXPECT_EQ(vm_->files()[3].status, Status::renamed());
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Invoice.pdf"))));
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Typed name.pdf"))));
    EXPECT_TRUE(QFile::exists(paths[0]));
    EXPECT_TRUE(QFile::exists(paths[2]));
    // Nothing left to rename, nothing pending.
    expectButton(Action::suggestNames, false);
    // A file added later is pending again.
    addFiles({QStringLiteral("five.pdf")});
    expectButton(Action::suggestNames, true);
}

TEST_F(BottomBarTest, ThePickersPlaceAndTheButtonSitAtTheEnd) {
    addFiles({QStringLiteral("a.txt")});
    makeBar();
    const QRect button = bar_->actionButton()->geometry();
    const QRect picker = bar_->templatePicker()->geometry();
    // QRect::right() is left + width - 1, hence the extra 1: a bar 900 wide with a margin of 16
    // has the button's last pixel at 883.
    EXPECT_EQ(button.right(), bar_->width() - 16 - 1);
    EXPECT_EQ(button.left() - picker.right() - 1, 16);
    EXPECT_GT(picker.width(), 0);
    EXPECT_EQ(bar_->sizeHint().height(), button.height() + 32);
}

}  // namespace
}  // namespace orvik
