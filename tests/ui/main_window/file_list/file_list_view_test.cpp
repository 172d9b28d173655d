/*
 * Drives a live file list with synthetic mouse, key, drag and tooltip events, then checks the
 * outcome in the view model's files, in the layout worked out for a row, and in pixels grabbed
 * from the viewport. A test usually fills the view model with addFiles and setRow, shows the list
 * with makeView, and reaches a row through helpers that turn its number into a rectangle or click
 * point. Some effects of an input arrive on a later turn of the event loop, such as a field
 * closing or a row changing height, so tests wait with ASSERT_EVENTUALLY or process events before
 * reading them. The view model is the reference for names: what is typed into a field must show up
 * there without any commit step.
 */
#include "ui/main_window/file_list/file_list_view.h"

#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QToolTip>

#include "file_list_test_support.h"
#include "suggestion/name_suggestion_error.h"
#include "ui/main_window/content_view.h"
#include "ui/main_window/file_list/file_row_delegate.h"
#include "ui/main_window/file_list/name_editor.h"
#include "ui/main_window/file_list/status_fades.h"
#include "ui/main_window/file_list/status_pill_painter.h"
#include "ui/shared/palette.h"
#include "workflow/file_list_model.h"
#include "workflow/path_parts.h"

namespace orvik {
namespace {

using Kind = FileItem::Status::Kind;
using Status = FileItem::Status;
using test::describe;
using test::near;

// The helpers dereference view_, so makeView has to run before any of them. Rows may be set before
// or after that, since the view reads the shared vm_ inherited from the base fixture.
class FileListViewTest : public test::FileListFixture {
protected:
    // Events are processed once after showing, so that the rows have their geometry before a test
    // asks for rectangles. The default size suits lists of a few rows; tests that read pixels
    // further down pass a taller one.
    FileListView* makeView(QSize size = {760, 600}) {
        view_ = show(new FileListView(*vm_), size);
        QCoreApplication::processEvents();
        return view_;
    }
    // Sent to the viewport and not to the list itself, because an item view receives its mouse
    // input there and the row rectangles are in viewport coordinates.
    void click(const QPoint& pos) { QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, pos); }
    // Needs a row that shows the name box: without one the rectangle is empty and its centre
    // points at nothing useful.
    void clickName(int row) { click(view_->nameBoxRect(row).center()); }
    // Worked out afresh on each call from the model's data and the row's present rectangle. A copy
    // taken before a row changes, grows or moves keeps the old geometry, so tests call this again
    // after a change.
    FileRowLayout layoutOf(int row) const {
        const QModelIndex index = view_->fileListModel()->index(row);
        return view_->rowDelegate()->layoutFor(index, QRectF(view_->visualRect(index)));
    }
    // ASSERT macros cannot be used in a function that returns a value, so the checks here are
    // EXPECT: the test runs on after a failed wait and the result can be null.
    NameEditor* openEditor(int row) {
        clickName(row);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return view_->nameEditor() && view_->nameEditor()->hasFocus(); }));
        // Focus alone does not prove which row is being edited, since a field left open on another
        // row would satisfy the wait too.
        EXPECT_EQ(view_->editingRow(), row);
        return view_->nameEditor();
    }
    // Tests use layout coordinates directly as pixel positions in this image, which fits only
    // while the device pixel ratio is 1.
    QImage viewport() { return view_->viewport()->grab().toImage(); }

    // Null until makeView runs. A plain pointer that this class never deletes.
    FileListView* view_ = nullptr;
};

TEST_F(FileListViewTest, EveryStatusShowsItsParts) {
    // One row of the table: the state put into the list, then whether the name box and the Rename
    // button must appear, and the pill's colour.
    struct Case {
        Status status;
        QString name;
        bool box;
        bool rename;
        QColor fill;
    };
    // The button needs both a status that allows renaming and a name that is not empty. A
    // suggested file with "Invoice ACME" has box and button, and the same status with no name has
    // only the box. Two spaces count as a name here: the button shows and the box is not a
    // placeholder. A name alone is not enough either, as the "Named" row has neither box nor
    // button.
    const QList<Case> cases{
        {Status::pending(), QStringLiteral("Ignored while pending"), false, false,
         Palette::neutralFill},
        {Status::processing(), {}, false, false, Palette::infoFill},
        {Status::suggested(), QStringLiteral("Invoice ACME"), true, true, Palette::doneFill},
        {Status::suggested(), {}, true, false, Palette::doneFill},
        {Status::renamed(), QStringLiteral("Invoice ACME"), false, false, Palette::doneFill},
        {Status::alreadyRenamed(), {}, true, false, Palette::neutralFill},
        {Status::noTextFound(), QStringLiteral("  "), true, true, Palette::warningFill},
        {Status::notSupportedYet(), QStringLiteral("Named"), false, false, Palette::warningFill},
        {Status::failed(QStringLiteral("Damaged file")), QStringLiteral("Typed"), true, true,
         Palette::errorFill},
    };
    QStringList names;
    for (int i = 0; i < cases.size(); ++i) names << QStringLiteral("file %1.pdf").arg(i);
    addFiles(names);
    // The row number doubles as the index into cases and names, so the files have to be listed in
    // the order they were added.
    for (int i = 0; i < cases.size(); ++i) setRow(i, cases[i].status, cases[i].name);
    // All nine rows are checked against a single grab, so the viewport must be tall enough to show
    // the last one; a row scrolled out of view has no pixels to read.
    makeView({760, 800});

    const QImage image = viewport();
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        EXPECT_EQ(!view_->nameBoxRect(i).isEmpty(), c.box);
        EXPECT_EQ(!view_->renameButtonRect(i).isEmpty(), c.rename);
        const FileRowLayout layout = layoutOf(i);
        // The pill's fill, clear of its word.
        const QPoint inPill(int(layout.pill.left() + 3), int(layout.pill.center().y()));
        EXPECT_TRUE(near(image.pixelColor(inPill), c.fill, 3))
            << describe(image.pixelColor(inPill));
        // A pending or processing file shows only its file name, whatever name it carries.
        if (!c.box) {
            ASSERT_FALSE(layout.lines.isEmpty());
            EXPECT_EQ(layout.lines.first().text, names[i]);
        } else {
            // The placeholder flag follows the name being empty, not blank: it is false for the
            // row whose name is two spaces.
            EXPECT_EQ(layout.nameBox->placeholder, c.name.isEmpty());
            EXPECT_EQ(layout.nameBox->extensionText, QStringLiteral(".pdf"));
            EXPECT_EQ(layout.lines.first().text, names[i]);  // the current name under the box
        }
        const bool failed = c.status.is(Kind::failed);
        // The message line belongs to the failed status alone, so it must be absent for the other
        // eight rows as much as present for this one.
        EXPECT_EQ(std::any_of(layout.lines.cbegin(), layout.lines.cend(),
                              [](const FileRowLayout::Line& l) {
                                  return l.role == FileRowLayout::Line::Role::message;
                              }),
                  failed);
    }
}

TEST_F(FileListViewTest, RenamedRowsShowTheirPreviousNameAndTagsAreJoined) {
    addFiles({QStringLiteral("Invoice ACME.pdf"), QStringLiteral("README"),
              QStringLiteral("notes.txt")});
    // Intake refuses a file without extension; the one listed without it is made here.
    setRow(0, Status::renamed(), QStringLiteral("Invoice ACME"), {}, QStringLiteral("scan 12.pdf"));
    // README was turned away, so notes.txt sits at row 1 and not at row 2. That is why .txt is
    // expected below, and why this row is the last one, without a separator.
    setRow(1, Status::suggested(), QStringLiteral("Notes"),
           {QStringLiteral("meeting"), QStringLiteral("march")});
    makeView();
    FileRowLayout renamed = layoutOf(0);
    // A fatal check, because the two lines are indexed right after it. The current name comes
    // first and the previous one second.
    ASSERT_EQ(renamed.lines.size(), 2);
    EXPECT_EQ(renamed.lines[0].text, QStringLiteral("Invoice ACME.pdf"));
    EXPECT_EQ(renamed.lines[1].text, QStringLiteral("scan 12.pdf"));
    EXPECT_FALSE(renamed.nameBox);
    const FileRowLayout tagged = layoutOf(1);
    ASSERT_TRUE(tagged.tags);
    EXPECT_EQ(tagged.tags->joined, QStringLiteral("meeting · march"));
    EXPECT_EQ(tagged.nameBox->extensionText, QStringLiteral(".txt"));
    // The last row has no separator under it, the others have one.
    EXPECT_TRUE(renamed.separator);
    EXPECT_FALSE(tagged.separator);

    // A file without an extension shows no "." after its name.
    FileItem bare = vm_->files().at(0);
    bare.url = dir_.filePath(QStringLiteral("README"));
    bare.status = Status::suggested();
    bare.previousName.reset();
    vm_->setFile(0, bare);
    EXPECT_TRUE(layoutOf(0).nameBox->extensionText.isEmpty());
}

// The delegate must take a file from the index it is given, not use the row number to look into
// the view model. With a reversing proxy the two differ for the first and last rows.
TEST_F(FileListViewTest, ARowIsReadFromItsIndexSoAProxyShowsEachRowsOwnFile) {
    addFiles(
        {QStringLiteral("alpha.pdf"), QStringLiteral("beta.pdf"), QStringLiteral("gamma.pdf")});
    // The three rows are made unlike each other: one with a message line, one left as added, one
    // with a box and tags. Mixing up two of them changes the line count, the box or the tags.
    setRow(0, Status::failed(QStringLiteral("Overloaded")));
    setRow(2, Status::suggested(), QStringLiteral("Invoice"), {QStringLiteral("acme")});
    makeView();
    // Sorted the other way round, as a sorting proxy would show them.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(view_->fileListModel());
    proxy.sort(0, Qt::DescendingOrder);
    // Both layouts get this same rectangle, so a difference between them can only come from the
    // data behind the index.
    const QRectF rect(0, 100, 700, 90);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QModelIndex shown = proxy.index(row, 0);
        const QModelIndex source = proxy.mapToSource(shown);
        // With three rows in descending order, proxy row 0 is gamma.pdf at source row 2, row 1 is
        // beta.pdf at 1, and row 2 is alpha.pdf at 0. If sorting had left the order alone, the
        // comparison below would prove nothing.
        ASSERT_EQ(source.row(), 2 - row);
        EXPECT_EQ(FileRowDelegate::itemAt(shown).url, vm_->files()[source.row()].url);
        const FileRowLayout viaProxy = view_->rowDelegate()->layoutFor(shown, rect);
        const FileRowLayout own = view_->rowDelegate()->layoutFor(source, rect);
        ASSERT_EQ(viaProxy.lines.size(), own.lines.size());
        for (int i = 0; i < own.lines.size(); ++i)
            EXPECT_EQ(viaProxy.lines[i].text, own.lines[i].text);
        EXPECT_EQ(viaProxy.nameBox.has_value(), own.nameBox.has_value());
        EXPECT_EQ(viaProxy.tags.has_value(), own.tags.has_value());
    }
}

TEST_F(FileListViewTest, ASingleRowHasNoSeparator) {
    addFiles({QStringLiteral("a.pdf")});
    makeView();
    EXPECT_FALSE(layoutOf(0).separator);
    // The second file is added while the view is showing, so row 0 stops being the last row and
    // must gain a separator although its own file did not change.
    addFiles({QStringLiteral("b.pdf")});
    QCoreApplication::processEvents();
    EXPECT_TRUE(layoutOf(0).separator);
    EXPECT_FALSE(layoutOf(1).separator);
}

TEST_F(FileListViewTest, ReturnEndsTheEditAndEveryKeystrokeIsInTheViewModel) {
    addFiles({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    setRow(0, Status::suggested(), QStringLiteral("Invoice"));
    setRow(1, Status::suggested(), QStringLiteral("Letter"));
    makeView();

    NameEditor* editor = openEditor(0);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("Invoice"));
    EXPECT_EQ(editor->accessibleName(), QStringLiteral("Suggested name"));
    // Opening selects the whole name, as a focused field does; typing replaces it.
    QTest::keyClicks(editor, QStringLiteral("Bill"));
    // Checked straight after the keystrokes, with no wait and no end of the edit: the field writes
    // to the view model as part of handling the key.
    EXPECT_EQ(vm_->files()[0].suggestedName, QStringLiteral("Bill"));
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral(" 12"));
    EXPECT_EQ(vm_->files()[0].suggestedName, QStringLiteral("Bill 12"));
    // The field is as wide as its text, and the extension follows it.
    const int wide = editor->width();
    QTest::keyClicks(editor, QStringLiteral(" for March"));
    // The width follows in a later turn of the event loop, hence the wait. The field is fetched
    // again for each look.
    ASSERT_EVENTUALLY(view_->nameEditor() && view_->nameEditor()->width() > wide);
    // The extension may start up to four pixels before the field's right edge and no earlier, so
    // the field never covers much of it.
    EXPECT_GE(layoutOf(0).nameBox->extension.left(), editor->geometry().right() - 4);

    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EVENTUALLY(!view_->nameEditor());
    EXPECT_EQ(view_->editingRow(), -1);
    EXPECT_EQ(vm_->files()[0].suggestedName, QStringLiteral("Bill 12 for March"));
    EXPECT_EQ(vm_->files()[1].suggestedName, QStringLiteral("Letter"));
    // Focus has to come back to the list, or its own keys for moving and editing would stop
    // working after an edit.
    EXPECT_TRUE(view_->hasFocus());
}

TEST_F(FileListViewTest, ClickingAnotherNameMovesTheEditThere) {
    addFiles({QStringLiteral("a.pdf"), QStringLiteral("b.pdf"), QStringLiteral("c.pdf")});
    setRow(0, Status::suggested(), QStringLiteral("Invoice"));
    setRow(1, Status::failed(QStringLiteral("No model")));
    makeView();

    NameEditor* first = openEditor(0);
    QTest::keyClicks(first, QStringLiteral("Receipt"));
    // The second row is failed without a name: its box shows the placeholder and no
    // Rename button until a name is typed.
    EXPECT_TRUE(layoutOf(1).nameBox->placeholder);
    EXPECT_TRUE(view_->renameButtonRect(1).isEmpty());
    // Opened while the first field is still active. Nothing has to save "Receipt" at this moment,
    // as it reached the view model while it was typed. From here on the test uses only the second
    // field.
    NameEditor* second = openEditor(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(vm_->files()[0].suggestedName, QStringLiteral("Receipt"));
    EXPECT_TRUE(second->text().isEmpty());
    EXPECT_EQ(second->placeholderText(), QStringLiteral("Type a name…"));
    QTest::keyClicks(second, QStringLiteral("R"));
    EXPECT_TRUE(vm_->files()[1].isRenamable());
    // The button follows the name in both directions: one typed letter brings it, and deleting
    // that letter removes it again while the field stays open.
    ASSERT_EVENTUALLY(!view_->renameButtonRect(1).isEmpty());
    QTest::keyClick(second, Qt::Key_Backspace);
    ASSERT_EVENTUALLY(view_->renameButtonRect(1).isEmpty());

    // A row without the box has no field to open; clicking there ends the edit.
    click(layoutOf(2).lines.first().rect.center().toPoint());
    ASSERT_EVENTUALLY(!view_->nameEditor());
    // Asking by code is refused in the same way as the click: the call returns false and leaves no
    // field behind.
    EXPECT_FALSE(view_->beginEditing(2));
    EXPECT_FALSE(view_->nameEditor());
}

// Files dragged from a file manager onto the field being edited, delivered to the window
// as the platform does: the window adds them, and the name stays as typed. File managers
// offer the paths as plain text too, which a line edit would take. Text alone dragged
// onto the field still goes into it.
TEST_F(FileListViewTest, FilesDroppedOnTheFieldAreAddedNotTyped) {
    // Uses a complete content view with a view model of its own, since dropped files are added by
    // the window around the list. The fixture's vm_ and view_ play no part here.
    auto* content = show(new ContentView(suggester_), {1080, 720});
    RenamerViewModel& vm = content->viewModel();
    vm.add({dir_.write(QStringLiteral("a.pdf"), test::kLetter)}, RenamerViewModel::Feedback::show);
    // setFile replaces the whole item, so the current one is copied, changed and put back; fields
    // not touched here keep their values.
    FileItem f = vm.files().at(0);
    f.status = Status::suggested();
    f.suggestedName = QStringLiteral("Invoice");
    vm.setFile(0, f);
    auto* list = content->findChild<FileListView*>();
    ASSERT_TRUE(list);
    ASSERT_EVENTUALLY(list->isVisible() && !list->nameBoxRect(0).isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->nameBoxRect(0).center());
    ASSERT_EVENTUALLY(list->nameEditor() && list->nameEditor()->hasFocus());
    NameEditor* editor = list->nameEditor();
    QTest::keyClick(editor, Qt::Key_End);

    const QString dropped = dir_.write(QStringLiteral("b.pdf"), test::kLetter);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(dropped)});
    files.setText(dropped);
    // In window coordinates, because the events go to the window and not to the field.
    const QPoint at = editor->mapTo(window_.get(), editor->rect().center());
    // Sends enter, move and drop in the order a real drag has them. Handing them to the window
    // handle leaves it to Qt to choose the receiving widget, which an event sent straight to the
    // field would bypass. The result tells whether the drop was accepted.
    auto deliver = [&](QMimeData& mime) {
        constexpr Qt::DropActions kActions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, kActions, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_->windowHandle(), &enter);
        QDragMoveEvent move(at + QPoint(1, 0), kActions, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_->windowHandle(), &move);
        QDropEvent drop(QPointF(at + QPoint(1, 0)), kActions, &mime, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(window_->windowHandle(), &drop);
        return drop.isAccepted();
    };
    EXPECT_TRUE(deliver(files));
    ASSERT_EQ(vm.fileCount(), 2);
    EXPECT_EQ(vm.files().at(1).url, dropped);
    // The same field must still be there: a file added during an edit may not close or replace it.
    EXPECT_EQ(list->nameEditor(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("Invoice"));
    EXPECT_EQ(vm.files().at(0).suggestedName, QStringLiteral("Invoice"));

    QMimeData text;
    text.setText(QStringLiteral(" March"));
    EXPECT_TRUE(deliver(text));
    EXPECT_EQ(vm.fileCount(), 2);
    // Looks for the word anywhere in the text, because a line edit inserts dropped text at the
    // position under the pointer and not necessarily at the end.
    EXPECT_TRUE(editor->text().contains(QStringLiteral("March"))) << editor->text().toStdString();
}

TEST_F(FileListViewTest, EscapeEndsTheEditKeepingWhatWasTyped) {
    addFiles({QStringLiteral("a.pdf")});
    // This status shows the box without having a name, so the edit starts from an empty field.
    setRow(0, Status::noTextFound());
    makeView();
    NameEditor* editor = openEditor(0);
    QTest::keyClicks(editor, QStringLiteral("Scan of a receipt"));
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_EVENTUALLY(!view_->nameEditor());
    // There is no cancel: every keystroke went into the list as it was typed.
    EXPECT_EQ(vm_->files()[0].suggestedName, QStringLiteral("Scan of a receipt"));
    EXPECT_TRUE(vm_->files()[0].isRenamable());
}

TEST_F(FileListViewTest, AnEditSurvivesResultsArrivingForOtherRows) {
    addFiles(
        {QStringLiteral("first.txt"), QStringLiteral("second.txt"), QStringLiteral("third.txt")});
    setRow(2, Status::suggested(), QStringLiteral("Invoice"));
    // Has to be set before the run starts. The name arrives without its extension, so first.txt is
    // recognised as "first" and fails, while second.txt becomes "Named second".
    suggester_->setAnswer([](const FileContent&, const QString& name) -> NameSuggestion {
        if (name == u"first") throw NameSuggestionError::apiError(QStringLiteral("Overloaded"));
        return {QStringLiteral("Named ") + name, {}};
    });
    makeView();
    vm_->suggestAll();
    // Two requests and not three: the third file already has a suggestion, so the run leaves it
    // alone. Both are held until released, which keeps the run going while the edit begins.
    ASSERT_TRUE(suggester_->waitForActive(2));

    NameEditor* editor = openEditor(2);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral(" March"));
    // Puts the caret one place before the end. A field that was rebuilt or had its text set again
    // would lose this position, which a caret at the end might not reveal.
    QTest::keyClick(editor, Qt::Key_Left);
    const int cursor = editor->cursorPosition();
    const QRect before = editor->geometry();
    const int firstRowHeight = view_->visualRect(view_->fileListModel()->index(0)).height();

    // The first row fails with a message, so it grows and pushes the edited row down.
    suggester_->release(QStringLiteral("first"));
    suggester_->release(QStringLiteral("second"));
    ASSERT_EVENTUALLY(!vm_->isSuggesting());
    QCoreApplication::processEvents();
    // Compares the pointer, so a new field with the same text does not pass.
    ASSERT_EQ(view_->nameEditor(), editor);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->text(), QStringLiteral("Invoice March"));
    EXPECT_EQ(editor->cursorPosition(), cursor);
    EXPECT_EQ(vm_->files()[0].status, Status::failed(QStringLiteral("Overloaded")));
    EXPECT_EQ(vm_->files()[1].suggestedName, QStringLiteral("Named second"));
    // Row heights are updated later than the data, so the test waits for the change before it
    // measures how far the rows below must have moved.
    ASSERT_EVENTUALLY(view_->visualRect(view_->fileListModel()->index(0)).height() !=
                      firstRowHeight);
    const int grown = view_->visualRect(view_->fileListModel()->index(0)).height() - firstRowHeight;
    EXPECT_GT(grown, 0);
    // The field has to move by exactly the growth of row 0. This also takes row 1 to keep its
    // height when its own suggestion arrives, as it lies between the two.
    ASSERT_EVENTUALLY_EQ(editor->geometry().top(), before.top() + grown);
    EXPECT_EQ(editor->geometry().left(), before.left());
    // Centres are compared, not edges, so the field and the name box may differ in height.
    EXPECT_EQ(QRectF(editor->geometry()).center().y(), QRectF(view_->nameBoxRect(2)).center().y());
}

TEST_F(FileListViewTest, AStatusWithoutTheBoxTakesTheFieldAway) {
    addFiles({QStringLiteral("a.txt")});
    setRow(0, Status::suggested(), QStringLiteral("Invoice"));
    makeView();
    NameEditor* editor = openEditor(0);
    QTest::keyClicks(editor, QStringLiteral("Receipt"));

    // Another filename language returns the file to pending with its name reset; the
    // field goes and does not write its text back.
    vm_->setFilenameLanguageOption(FilenameLanguageOption::system());
    ASSERT_EVENTUALLY(!view_->nameEditor());
    EXPECT_EQ(vm_->files()[0].status, Status::pending());
    EXPECT_TRUE(vm_->files()[0].suggestedName.isEmpty());
    // Gives the closing field another turn of the event loop, in which a late write of "Receipt"
    // would show up in the check below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(vm_->files()[0].suggestedName.isEmpty());
}

TEST_F(FileListViewTest, AFailedRenameUnderTheEditKeepsTheField) {
    addFiles({QStringLiteral("a.txt")});
    setRow(0, Status::suggested(), QStringLiteral("Invoice"));
    makeView();
    NameEditor* editor = openEditor(0);
    // Cleans to nothing: the rename fails and the file keeps its box.
    QTest::keyClicks(editor, QStringLiteral("\"\""));
    // The field is still open here. The rename works on what was typed because the view model
    // already has it, so the edit need not end first.
    view_->renameRow(0);
    EXPECT_EQ(vm_->files()[0].status, Status::failed(QStringLiteral("Not a valid file name.")));
    QCoreApplication::processEvents();
    EXPECT_EQ(view_->nameEditor(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("\"\""));
    // The message line grows the row; the field stays on the name.
    ASSERT_EVENTUALLY_EQ(QRectF(editor->geometry()).center().y(),
                         QRectF(view_->nameBoxRect(0)).center().y());

    // A successful rename takes the field away.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Receipt"));
    view_->renameRow(0);
    EXPECT_EQ(vm_->files()[0].status, Status::renamed());
    ASSERT_EVENTUALLY(!view_->nameEditor());
}

TEST_F(FileListViewTest, TheRenameButtonRenamesOnlyItsRow) {
    const QStringList paths =
        addFiles({QStringLiteral("scan 1.pdf"), QStringLiteral("scan 2.pdf")});
    setRow(0, Status::suggested(), QStringLiteral("Invoice ACME"));
    setRow(1, Status::suggested(), QStringLiteral("Letter to Ann"));
    makeView();
    // Pressing inside and releasing outside the button does nothing.
    const QRect button = view_->renameButtonRect(1);
    QTest::mousePress(view_->viewport(), Qt::LeftButton, {}, button.center());
    // Forty pixels to the left is outside the button. A rename must need both press and release
    // inside it.
    QTest::mouseRelease(view_->viewport(), Qt::LeftButton, {}, button.center() - QPoint(40, 0));
    EXPECT_EQ(vm_->files()[1].status, Status::suggested());

    click(button.center());
    EXPECT_EQ(vm_->files()[1].status, Status::renamed());
    // The file on disk is checked as well as the list: the new name exists, the old path is gone,
    // and the extension, which is not part of the suggested name, has been kept.
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Letter to Ann.pdf"))));
    EXPECT_FALSE(QFile::exists(paths[1]));
    // The previous name includes its extension, unlike the suggested name.
    EXPECT_EQ(vm_->files()[1].previousName, QStringLiteral("scan 2.pdf"));
    EXPECT_EQ(vm_->files()[0].status, Status::suggested());
    EXPECT_TRUE(QFile::exists(paths[0]));
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("Invoice ACME.pdf"))));
    // The renamed row has no button any more, and shows its new name over the old one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view_->renameButtonRect(1).isEmpty());
    EXPECT_EQ(layoutOf(1).lines[0].text, QStringLiteral("Letter to Ann.pdf"));
    EXPECT_EQ(layoutOf(1).lines[1].text, QStringLiteral("scan 2.pdf"));
}

TEST_F(FileListViewTest, TheKeyboardEditsAndRenamesTheCurrentRow) {
    addFiles({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    setRow(0, Status::pending());
    setRow(1, Status::suggested(), QStringLiteral("Letter"));
    makeView();
    // Focus is given with the Tab reason, as when the user tabs into the list.
    view_->setFocus(Qt::TabFocusReason);
    ASSERT_EVENTUALLY(view_->hasFocus());
    view_->setCurrentIndex(view_->fileListModel()->index(0));
    // The pending row has no field.
    QTest::keyClick(view_, Qt::Key_F2);
    EXPECT_FALSE(view_->nameEditor());
    QTest::keyClick(view_, Qt::Key_Down);
    EXPECT_EQ(view_->currentIndex().row(), 1);
    QTest::keyClick(view_, Qt::Key_F2);
    ASSERT_EVENTUALLY(view_->nameEditor() && view_->nameEditor()->hasFocus());
    // From the keyboard the caret waits at the end of the name, nothing selected.
    EXPECT_FALSE(view_->nameEditor()->hasSelectedText());
    QTest::keyClicks(view_->nameEditor(), QStringLiteral(" 2"));
    EXPECT_EQ(vm_->files()[1].suggestedName, QStringLiteral("Letter 2"));
    QTest::keyClick(view_->nameEditor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(view_->nameEditor(), QStringLiteral("Note"));
    QTest::keyClick(view_->nameEditor(), Qt::Key_Return);
    // Return inside the field only closes it and must not reach the list as well, where it would
    // open the field again. The next Return goes to the list itself and does open it, like F2.
    ASSERT_EVENTUALLY(!view_->nameEditor() && view_->hasFocus());
    QTest::keyClick(view_, Qt::Key_Return);
    ASSERT_EVENTUALLY(view_->nameEditor());
    QTest::keyClick(view_->nameEditor(), Qt::Key_Escape);
    ASSERT_EVENTUALLY(!view_->nameEditor() && view_->hasFocus());

    // With Control held, Return renames the current row instead of editing it. The file takes the
    // name "Note", typed before the field was last closed.
    QTest::keyClick(view_, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(vm_->files()[1].status, Status::renamed());
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Note.pdf"))));
    EXPECT_EQ(vm_->files()[0].status, Status::pending());
}

TEST_F(FileListViewTest, TheCurrentRowIsMarkedWhenReachedWithTheKeyboard) {
    addFiles({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    makeView();
    // Inside the card, left of the icon.
    auto cardPixel = [&](int row) {
        const FileRowLayout layout = layoutOf(row);
        return viewport().pixelColor(int(layout.card.left() + 6), int(layout.icon.center().y()));
    };
    // No row is marked before the list has been used from the keyboard.
    EXPECT_TRUE(near(cardPixel(1), Palette::surface)) << describe(cardPixel(1));
    // Clicked, then moved with the arrows.
    click(layoutOf(0).icon.center().toPoint());
    ASSERT_EVENTUALLY(view_->hasFocus());
    EXPECT_TRUE(near(cardPixel(0), Palette::surface)) << describe(cardPixel(0));
    QTest::keyClick(view_, Qt::Key_Down);
    ASSERT_EQ(view_->currentIndex().row(), 1);
    EXPECT_TRUE(near(cardPixel(1), Palette::selectedRowBackground)) << describe(cardPixel(1));
    EXPECT_TRUE(near(cardPixel(0), Palette::surface)) << describe(cardPixel(0));
    // A click is no keyboard navigation: the mark goes.
    click(layoutOf(0).icon.center().toPoint());
    EXPECT_TRUE(near(cardPixel(0), Palette::surface)) << describe(cardPixel(0));
    EXPECT_TRUE(near(cardPixel(1), Palette::surface)) << describe(cardPixel(1));
    // Tabbing into the list marks its current row at once.
    view_->clearFocus();
    view_->setFocus(Qt::TabFocusReason);
    ASSERT_EVENTUALLY(view_->hasFocus());
    EXPECT_TRUE(near(cardPixel(0), Palette::selectedRowBackground)) << describe(cardPixel(0));
}

TEST_F(FileListViewTest, TheNameBoxShowsThePointerOverIt) {
    addFiles({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    setRow(0, Status::suggested(), QStringLiteral("Invoice"));
    setRow(1, Status::suggested(), QStringLiteral("Letter"));
    makeView();
    // Taken once and used to the end. That works because neither hovering nor opening the field
    // changes the name, so the box stays in place.
    const FileRowLayout layout = layoutOf(0);
    // Inside the rounded field, left of the name.
    const QPoint field(int(layout.nameBox->background.left() + 3),
                       int(layout.nameBox->background.center().y()));
    EXPECT_TRUE(near(viewport().pixelColor(field), Palette::surface))
        << describe(viewport().pixelColor(field));

    QTest::mouseMove(view_->viewport(), view_->nameBoxRect(0).center());
    ASSERT_EVENTUALLY_EQ(view_->rowDelegate()->hoveredNameBox().row(), 0);
    // Appears only in the failure text; the check itself uses the blend over the card's colour
    // below.
    const QColor half = test::overWhite(Palette::surfaceHover, 0.5);
    const QColor hovered = viewport().pixelColor(field);
    // Half of #DFE6F0 over the card's #F8FAFC.
    const QColor expected((Palette::surfaceHover.red() + Palette::surface.red()) / 2,
                          (Palette::surfaceHover.green() + Palette::surface.green()) / 2,
                          (Palette::surfaceHover.blue() + Palette::surface.blue()) / 2);
    EXPECT_TRUE(near(hovered, expected, 3)) << describe(hovered) << " vs " << describe(half);

    QTest::mouseMove(view_->viewport(), view_->nameBoxRect(1).center());
    ASSERT_EVENTUALLY_EQ(view_->rowDelegate()->hoveredNameBox().row(), 1);
    EXPECT_TRUE(near(viewport().pixelColor(field), Palette::surface));

    // Editing: the full fill with the accent outline.
    openEditor(0);
    // Moves the pointer off the box, so that the full fill seen next comes from the edit and not
    // from hovering.
    QTest::mouseMove(view_->viewport(), layoutOf(1).icon.center().toPoint());
    ASSERT_EVENTUALLY(!view_->rowDelegate()->hoveredNameBox().isValid());
    EXPECT_TRUE(near(viewport().pixelColor(field), Palette::surfaceHover, 3))
        << describe(viewport().pixelColor(field));
    const QPoint edge(int(layout.nameBox->background.left()) + 0,
                      int(layout.nameBox->background.center().y()));
    // The tolerance is wide because the outline's edge pixel can be blended with what lies beside
    // it.
    EXPECT_TRUE(near(viewport().pixelColor(edge), Palette::accent, 40))
        << describe(viewport().pixelColor(edge));
}

TEST_F(FileListViewTest, TooltipsShowTheFailureAndTheButtonsHelp) {
    addFiles({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    setRow(0, Status::failed(QStringLiteral("The model returned an unreadable answer.")),
           QStringLiteral("Typed"));
    makeView();
    // Returns the text of the tip shown at a viewport position, or an empty string if none
    // appears. The earlier tip must be gone first, since its text would otherwise be taken for the
    // new answer. Sending the event directly avoids waiting for the hover delay.
    auto tipAt = [&](const QPoint& pos) {
        // A tip goes after a short fade.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
        QHelpEvent event(QEvent::ToolTip, pos, view_->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(view_->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(layoutOf(0).icon.center().toPoint()),
              QStringLiteral("The model returned an unreadable answer."));
    ASSERT_FALSE(view_->renameButtonRect(0).isEmpty());
    EXPECT_EQ(tipAt(view_->renameButtonRect(0).center()), QStringLiteral("Rename"));
    // A pending row has no failure to explain, so its icon shows no tip.
    EXPECT_EQ(tipAt(layoutOf(1).icon.center().toPoint()), QString());
    QToolTip::hideText();
}

TEST_F(FileListViewTest, ClearingDuringARunEmptiesTheListAndDropsLateResults) {
    addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    makeView();
    vm_->suggestAll();
    ASSERT_TRUE(suggester_->waitForActive(3));
    // The three requests are still held by the suggester here, so their answers can only arrive
    // after the files they belong to have gone.
    vm_->clear();
    EXPECT_EQ(view_->fileListModel()->rowCount(), 0);
    suggester_->releaseAll();
    // Waits until the late answers have been dealt with; checking the count sooner could miss a
    // row that one of them brought back.
    ASSERT_EVENTUALLY(!vm_->isSuggesting());
    EXPECT_EQ(vm_->fileCount(), 0);
    EXPECT_EQ(view_->fileListModel()->rowCount(), 0);
    // The empty list paints nothing but the background, and takes new files again.
    QCoreApplication::processEvents();
    addFiles({QStringLiteral("d.txt")});
    QCoreApplication::processEvents();
    EXPECT_EQ(layoutOf(0).lines.first().text, QStringLiteral("d.txt"));
}

TEST_F(FileListViewTest, AStatusChangeFadesTheOldWordIntoTheNew) {
    addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    makeView();
    auto* fades = view_->findChild<StatusFades*>();
    ASSERT_TRUE(fades);
    EXPECT_FALSE(fades->isFading());
    setRow(1, Status::processing());
    // Read straight after the status change, with no event processing between, so the fade has
    // only just begun. Its progress must still be under one half, which depends on little time
    // passing between the two lines.
    const auto fade = fades->fadeOf(1);
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->from, Kind::pending);
    EXPECT_EQ(fade->to, Kind::processing);
    EXPECT_LT(fade->progress, 0.5);
    // Fades are kept per row: the change in row 1 may not start one in row 0.
    EXPECT_FALSE(fades->fadeOf(0));
    // An edit of the name alone changes no word.
    FileItem f = vm_->files().at(0);
    f.suggestedName = QStringLiteral("x");
    vm_->setFile(0, f);
    EXPECT_FALSE(fades->fadeOf(0));
    ASSERT_EVENTUALLY(!fades->isFading());
    // Once it has finished, a fade is dropped and not kept at full progress.
    EXPECT_FALSE(fades->fadeOf(1));
}

TEST_F(FileListViewTest, TheRowsFollowTheInterfaceLanguage) {
    addFiles({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    setRow(1, Status::suggested());
    makeView();
    // Held by reference across the language switch. Pill widths are compared with the painter's
    // own size for the word, not with fixed numbers, so the check holds for any font and shows
    // that both sides picked up the new language.
    const StatusPillPainter& pill = view_->rowDelegate()->pillPainter();
    EXPECT_EQ(layoutOf(0).pill.width(), pill.size(Kind::pending).width());
    setLanguage(QStringLiteral("nl"));
    EXPECT_EQ(StatusPillPainter::label(Kind::pending), QStringLiteral("In wachtrij"));
    EXPECT_EQ(layoutOf(0).pill.width(), pill.size(Kind::pending).width());
    // With no suggested name the box's text is the placeholder, so it is translated like other
    // interface text.
    EXPECT_EQ(layoutOf(1).nameBox->nameText, QStringLiteral("Typ een naam…"));
    // The file's own names are never looked up.
    EXPECT_EQ(layoutOf(1).lines.first().text, QStringLiteral("b.pdf"));
    ASSERT_TRUE(view_->beginEditing(1));
    ASSERT_EVENTUALLY(view_->nameEditor());
    EXPECT_EQ(view_->nameEditor()->placeholderText(), QStringLiteral("Typ een naam…"));
    EXPECT_EQ(view_->nameEditor()->accessibleName(), QStringLiteral("Voorgestelde naam"));
    // Switched back at the end, because other tests here compare English texts.
    setLanguage(QStringLiteral("en"));
}

TEST_F(FileListViewTest, AFolderIsOneInsertionAndEveryRowIsLaidOut) {
    const QString folder = dir_.filePath(QStringLiteral("many"));
    QDir().mkpath(folder);
    for (int i = 0; i < 2000; ++i) dir_.write(QStringLiteral("many/f%1.txt").arg(i), "x");
    makeView();
    // Attached before the folder is added, since a spy records only signals sent after it was
    // made.
    QSignalSpy inserted(view_->fileListModel(), &QAbstractItemModel::rowsInserted);
    vm_->add({folder}, RenamerViewModel::Feedback::show);
    // One signal for 2000 files: the view handles a single insertion instead of one per file. It
    // is counted before events are processed, so the insertion has to happen within the call to
    // add.
    EXPECT_EQ(inserted.count(), 1);
    QCoreApplication::processEvents();
    // Every row is laid out: the last one can be scrolled to.
    view_->scrollToBottom();
    QCoreApplication::processEvents();
    // Rows count from 0, so 1999 is the last of the 2000.
    const QModelIndex last = view_->fileListModel()->index(1999);
    EXPECT_TRUE(view_->viewport()->rect().intersects(view_->visualRect(last)));
}

}  // namespace
}  // namespace orvik
