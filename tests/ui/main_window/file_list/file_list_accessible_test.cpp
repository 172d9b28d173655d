/*
 * Reads and operates the file list through Qt's accessibility interfaces, as a screen reader
 * would. The view's interface is the list, its children are the rows, and a row being edited has
 * the name field as its child. The tests change the view model or run an action on a row, then
 * compare what the interfaces report with the model, the view and the files on disk. view_ must be
 * set before list() or row() is used, and the spoken messages are gathered apart from this by
 * test::Announcements.
 */
#include "ui/main_window/file_list/file_list_accessible.h"

#include <QAccessible>
#include <QFile>
#include <QTest>

#include "eventually.h"
#include "file_list_test_support.h"
#include "ui/announcements.h"
#include "ui/main_window/file_list/file_list_view.h"
#include "ui/main_window/file_list/file_row_delegate.h"
#include "ui/main_window/file_list/name_editor.h"
#include "workflow/file_list_model.h"

namespace orvik {
namespace {

using Status = FileItem::Status;

class FileListAccessibleTest : public test::FileListFixture {
protected:
    // Asked for afresh on each call. Qt's accessibility cache owns the interface, so a test must
    // not delete it.
    QAccessibleInterface* list() { return QAccessible::queryAccessibleInterface(view_); }
    // Gives null for a row that is not there, which the test that clears the list relies on.
    QAccessibleInterface* row(int i) { return list()->child(i); }

    FileListView* view_ = nullptr;
};

TEST_F(FileListAccessibleTest, EveryRowIsAnItemWithItsNamesAndStatus) {
    addFiles({QStringLiteral("scan 1.pdf"), QStringLiteral("scan 2.pdf"),
              QStringLiteral("scan 3.pdf"), QStringLiteral("scan 4.pdf")});
    setRow(1, Status::suggested(), QStringLiteral("Invoice ACME"),
           {QStringLiteral("invoice"), QStringLiteral("acme")});
    setRow(2, Status::failed(QStringLiteral("The file is damaged.")));
    setRow(3, Status::renamed(), {}, {}, QStringLiteral("old name.pdf"));
    view_ = show(new FileListView(*vm_));

    ASSERT_TRUE(list());
    EXPECT_EQ(list()->role(), QAccessible::List);
    EXPECT_EQ(list()->text(QAccessible::Name), QStringLiteral("Files"));
    ASSERT_EQ(list()->childCount(), 4);
    // In row order. The status comes first, then what belongs to it: the suggested name with the
    // file's own extension put back ("Invoice ACME" reads "Invoice ACME.pdf") and the tags, the
    // failure message, or the previous name. Row 0 was never changed, so it is still pending.
    const QStringList descriptions{
        QStringLiteral("Pending"),
        QStringLiteral("Suggested, Suggested name: Invoice ACME.pdf, invoice · acme"),
        QStringLiteral("Failed, The file is damaged."),
        QStringLiteral("Renamed, Previous name: old name.pdf"),
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* item = row(i);
        ASSERT_TRUE(item && item->isValid());
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("scan %1.pdf").arg(i + 1));
        EXPECT_EQ(item->text(QAccessible::Description), descriptions[i]);
        EXPECT_EQ(item->parent(), list());
        EXPECT_EQ(list()->indexOfChild(item), i);
        // The same item each time it is asked for.
        EXPECT_EQ(row(i), item);
        // An item's rect is in screen coordinates and visualRect in those of the viewport, so the
        // latter is mapped first. Just the centres are compared, which leaves the item free to
        // differ from the row in size.
        EXPECT_EQ(item->rect().center(),
                  view_->viewport()->mapToGlobal(
                      view_->visualRect(view_->fileListModel()->index(i)).center()));
    }
    // The way back: a screen point in the middle of row 2 must lead to the item of row 2.
    EXPECT_EQ(list()->childAt(row(2)->rect().center().x(), row(2)->rect().center().y()), row(2));

    view_->setFocus();
    ASSERT_EVENTUALLY(view_->hasFocus());
    // The widget focus stays on the view as a whole; the current row stands in for it, so
    // focusChild gives the item of row 1.
    view_->setCurrentIndex(view_->fileListModel()->index(1));
    EXPECT_TRUE(row(1)->state().focused);
    EXPECT_FALSE(row(0)->state().focused);
    EXPECT_EQ(list()->focusChild(), row(1));
}

TEST_F(FileListAccessibleTest, ATouchOfRenameRenamesThatRowAlone) {
    const QStringList paths = addFiles({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    setRow(0, Status::suggested(), QStringLiteral("Receipt"));
    setRow(1, Status::pending());
    view_ = show(new FileListView(*vm_));

    QAccessibleActionInterface* pending = row(1)->actionInterface();
    ASSERT_TRUE(pending);
    // A pending row without a name has nothing to rename and nothing to edit, so both actions are
    // missing from its list.
    EXPECT_FALSE(pending->actionNames().contains(FileRowAccessible::renameAction()));
    EXPECT_FALSE(pending->actionNames().contains(FileRowAccessible::editNameAction()));

    QAccessibleActionInterface* actions = row(0)->actionInterface();
    ASSERT_TRUE(actions);
    // Rename must be the first action, not merely one of them.
    ASSERT_EQ(actions->actionNames().first(), FileRowAccessible::renameAction());
    EXPECT_EQ(actions->localizedActionName(FileRowAccessible::renameAction()),
              QStringLiteral("Rename"));
    EXPECT_FALSE(actions->keyBindingsForAction(FileRowAccessible::renameAction()).isEmpty());
    actions->doAction(FileRowAccessible::renameAction());
    ASSERT_EVENTUALLY(vm_->files()[0].status == Status::renamed());
    // The suggestion "Receipt" has no extension; the file keeps the .pdf it had.
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Receipt.pdf"))));
    EXPECT_TRUE(QFile::exists(paths[1]));
    EXPECT_EQ(vm_->files()[1].status, Status::pending());
    // Renamed: the item reads its new name and status, and offers no Rename any more.
    EXPECT_EQ(row(0)->text(QAccessible::Name), QStringLiteral("Receipt.pdf"));
    EXPECT_EQ(row(0)->text(QAccessible::Description),
              QStringLiteral("Renamed, Previous name: a.pdf"));
    EXPECT_FALSE(
        row(0)->actionInterface()->actionNames().contains(FileRowAccessible::renameAction()));
}

// A row refused for its name (not UTF-8) is renamed by nothing, a name typed into it
// included: it offers no Rename, and its row draws no button for it.
TEST_F(FileListAccessibleTest, ARefusedRowOffersNoRenameWhateverIsTypedInIt) {
    addFiles({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    // A copy, edited and handed back through setFile, because setRow has no parameter for
    // urlIsExact.
    FileItem refused = vm_->files().at(0);
    refused.urlIsExact = false;
    refused.status = Status::failed(QStringLiteral("The name is not UTF-8."));
    // A failed row with a typed name can otherwise be renamed, so urlIsExact alone is what holds
    // this one back.
    refused.suggestedName = QStringLiteral("Typed");
    vm_->setFile(0, refused);
    setRow(1, Status::suggested(), QStringLiteral("Receipt"));
    // Checks the premise first: if the model itself thought the row renamable, the checks below
    // would say nothing about the view.
    ASSERT_FALSE(vm_->files()[0].isRenamable());
    view_ = show(new FileListView(*vm_));

    EXPECT_FALSE(
        row(0)->actionInterface()->actionNames().contains(FileRowAccessible::renameAction()));
    EXPECT_TRUE(
        row(1)->actionInterface()->actionNames().contains(FileRowAccessible::renameAction()));
    // The delegate builds its item in a full form and in one for measuring the height. Both must
    // carry the refusal, or the height could allow for a button that is not drawn.
    EXPECT_FALSE(FileRowDelegate::itemAt(view_->fileListModel()->index(0)).isRenamable());
    EXPECT_FALSE(
        FileRowDelegate::itemAt(view_->fileListModel()->index(0), FileRowDelegate::Detail::height)
            .isRenamable());
}

TEST_F(FileListAccessibleTest, EditNameOpensTheFieldAsTheRowsChild) {
    addFiles({QStringLiteral("a.pdf")});
    setRow(0, Status::noTextFound());
    view_ = show(new FileListView(*vm_));
    // Kept through the whole edit, so the row's interface must stay the same one while its child
    // comes and goes.
    QAccessibleInterface* item = row(0);
    EXPECT_EQ(item->childCount(), 0);
    item->actionInterface()->doAction(FileRowAccessible::editNameAction());
    ASSERT_EVENTUALLY(view_->nameEditor() && view_->nameEditor()->hasFocus());
    ASSERT_EQ(item->childCount(), 1);
    QAccessibleInterface* field = item->child(0);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Suggested name"));
    EXPECT_EQ(item->indexOfChild(field), 0);
    EXPECT_EQ(list()->focusChild(), field);
    // A tool fills the field; the name is in the list at once.
    field->setText(QAccessible::Value, QStringLiteral("Scanned receipt"));
    // The text reaches the model while the field is still open. That name also makes a row with no
    // text found renamable, so Rename appears among its actions.
    EXPECT_EQ(vm_->files()[0].suggestedName, QStringLiteral("Scanned receipt"));
    EXPECT_TRUE(item->actionInterface()->actionNames().contains(FileRowAccessible::renameAction()));
    // Moving the focus away ends the edit.
    item->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    ASSERT_EVENTUALLY(!view_->nameEditor());
    EXPECT_EQ(item->childCount(), 0);
    EXPECT_EQ(vm_->files()[0].suggestedName, QStringLiteral("Scanned receipt"));
}

TEST_F(FileListAccessibleTest, TheNameFieldIsTheFieldOfItsRowAndReturnGoesBackToTheRow) {
    addFiles({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    setRow(0, Status::suggested(), QStringLiteral("Invoice ACME"));
    setRow(1, Status::suggested(), QStringLiteral("Receipt"));
    view_ = show(new FileListView(*vm_));
    view_->setFocus(Qt::TabFocusReason);
    ASSERT_EVENTUALLY(view_->hasFocus());
    view_->setCurrentIndex(view_->fileListModel()->index(1));

    QTest::keyClick(view_, Qt::Key_Return);
    ASSERT_EVENTUALLY(view_->nameEditor() && view_->nameEditor()->hasFocus());
    NameEditor* editor = view_->nameEditor();
    QAccessibleInterface* field = list()->focusChild();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Suggested name"));
    // The field's own name is the same for every row, so its description tells which file is being
    // edited.
    EXPECT_EQ(field->text(QAccessible::Description), QStringLiteral("b.pdf"));
    // The link is accepted from either end: the field names the row as its parent, or the row
    // lists the field as its first child.
    EXPECT_EQ(field->parent() == row(1) || row(1)->child(0) == field, true);
    // Nothing selected to read out: the caret waits at the end of the name.
    EXPECT_FALSE(editor->hasSelectedText());
    // The caret stands at 7, after the last letter of "Receipt", so the keys typed next add to the
    // name and do not replace it.
    EXPECT_EQ(editor->cursorPosition(), int(QStringLiteral("Receipt").size()));
    QTest::keyClicks(editor, QStringLiteral(" 2024"));
    EXPECT_EQ(vm_->files()[1].suggestedName, QStringLiteral("Receipt 2024"));

    // Return ends the edit: the focus is on the list, on that row.
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EVENTUALLY(!view_->nameEditor());
    EXPECT_TRUE(view_->hasFocus());
    EXPECT_EQ(view_->currentIndex().row(), 1);
    EXPECT_EQ(list()->focusChild(), row(1));
    EXPECT_TRUE(row(1)->state().focused);
}

TEST_F(FileListAccessibleTest, ClearingTheListTakesItsItems) {
    addFiles({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    view_ = show(new FileListView(*vm_));
    // Asks for an item before the list is cleared, so that there is one to be dropped.
    ASSERT_TRUE(row(1));
    vm_->clear();
    EXPECT_EQ(list()->childCount(), 0);
    EXPECT_EQ(row(0), nullptr);
    addFiles({QStringLiteral("c.pdf")});
    // Row 0 is a new file now and must read c.pdf, with nothing left of the earlier a.pdf.
    ASSERT_TRUE(row(0));
    EXPECT_EQ(row(0)->text(QAccessible::Name), QStringLiteral("c.pdf"));
}

TEST_F(FileListAccessibleTest, TheFocusedRowSaysItsChangesOnceAndOtherRowsSayNothing) {
    addFiles({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    view_ = show(new FileListView(*vm_));
    view_->setFocus(Qt::TabFocusReason);
    ASSERT_EVENTUALLY(view_->hasFocus());
    view_->setCurrentIndex(view_->fileListModel()->index(0));
    ASSERT_TRUE(row(0) && row(1));
    // Listening starts once the focus and the current row are settled, so the list below holds
    // just what the row changes cause.
    test::Announcements heard;

    setRow(0, Status::processing());
    setRow(0, Status::suggested(), QStringLiteral("Invoice ACME"));
    // The same words again (a repaint of the row) say nothing new.
    setRow(0, Status::suggested(), QStringLiteral("Invoice ACME"));
    setRow(1, Status::suggested(), QStringLiteral("Receipt"));
    // Four changes give two messages: the repeated suggestion adds none, and neither does row 1,
    // which is not the current row.
    EXPECT_EQ(heard.said(),
              (QStringList{QStringLiteral("a.pdf, Analyzing…"),
                           QStringLiteral("a.pdf, Suggested, Suggested name: Invoice ACME.pdf")}));

    // Without the focus in the list nothing is said.
    heard.clear();
    view_->clearFocus();
    ASSERT_EVENTUALLY(!view_->hasFocus());
    // A real change of status on the row that spoke before, so the silence comes from the lost
    // focus alone.
    setRow(0, Status::pending());
    EXPECT_TRUE(heard.said().isEmpty());
}

}  // namespace
}  // namespace orvik
