// Writes the file list, its header and bottom bar in their states to screenshots/ beside
// this program, at 1x and 2x, for looking at.
#include <QHelpEvent>
#include <QToolTip>

#include "file_list_test_support.h"
#include "ui/main_window/content_view.h"
#include "ui/main_window/file_list/bottom_bar.h"
#include "ui/main_window/file_list/file_list_view.h"
#include "ui/main_window/file_list/list_header.h"
#include "ui/main_window/file_list/name_editor.h"
#include "ui/main_window/file_list/status_fades.h"
#include "ui/shared/palette.h"
#include "workflow/file_list_model.h"

namespace orvik {
namespace {

using Status = FileItem::Status;

// Adds nothing to the fixture but a suite name of its own, by which these tests can be filtered.
// The pictures are not compared with anything; a test checks that they could be saved and that the
// states shown in them were reached.
class FileListScreenshots : public test::FileListFixture {};

TEST_F(FileListScreenshots, EveryStatus) {
    // Row 0 keeps the pending status it is added with; rows 1 to 9 are each given a state below.
    addFiles({QStringLiteral("scan 0412.pdf"), QStringLiteral("IMG_2231.jpg"),
              QStringLiteral("notes.txt"), QStringLiteral("contract draft.docx"),
              QStringLiteral("letter.rtf"), QStringLiteral("old invoice.pdf"),
              QStringLiteral("empty page.pdf"), QStringLiteral("render.exr"),
              QStringLiteral("broken.pdf"), QStringLiteral("Makefile.md")});
    setRow(1, Status::processing());
    setRow(2, Status::suggested(), QStringLiteral("Meeting notes 2024-03-12"),
           {QStringLiteral("meeting"), QStringLiteral("notes")});
    setRow(3, Status::renamed(), {}, {}, QStringLiteral("contract-draft-v2-final.docx"));
    // Suggested, but with an empty name, as when the user has erased it.
    setRow(4, Status::suggested(), {});
    setRow(5, Status::alreadyRenamed(), QStringLiteral("Invoice ACME 2023-11"));
    setRow(6, Status::noTextFound());
    setRow(7, Status::notSupportedYet());
    setRow(8, Status::failed(QStringLiteral("The file could not be read: it is damaged.")));
    setRow(9, Status::renamed());
    // The three parts share one view model, so they show the same list. The page's layout becomes
    // their owner, and show() hands the page on to the fixture's window.
    auto* header = new ListHeader(*vm_);
    auto* view = new FileListView(*vm_);
    auto* bar = new BottomBar(*vm_);
    auto* page = new QWidget;
    // A plain child QWidget paints no background of its own unless this is set; the palette below
    // supplies the colour.
    page->setAutoFillBackground(true);
    QPalette p = page->palette();
    p.setColor(QPalette::Window, Palette::windowBackground);
    page->setPalette(p);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    // The stretch of 1 gives the list all the height that the header and the bar leave over.
    layout->addWidget(view, 1);
    layout->addWidget(bar);
    show(page, {900, 1000});
    // Lets waiting layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::saveScreenshots(*page, QStringLiteral("file_list_every_status")));

    // A row being edited, and the pointer over another row's name.
    ASSERT_TRUE(view->beginEditing(2));
    ASSERT_EVENTUALLY(view->nameEditor() && view->nameEditor()->hasFocus());
    // Puts the caret at the end and drops any selection, so the text typed next is added to the
    // name.
    QTest::keyClick(view->nameEditor(), Qt::Key_End);
    QTest::keyClicks(view->nameEditor(), QStringLiteral(" (draft)"));
    // The position is in viewport coordinates, as nameBoxRect gives it. Row 5 is not the row being
    // edited, so the picture shows both states at once.
    QTest::mouseMove(view->viewport(), view->nameBoxRect(5).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::saveScreenshots(*view, QStringLiteral("file_list_editing")));
}

TEST_F(FileListScreenshots, LongNamesAreCut) {
    addFiles({QStringLiteral("a scanned document with a very long name that goes on and on and "
                             "on until it cannot fit.pdf"),
              QStringLiteral("short.pdf")});
    // In a window 620 wide, row 0 has a file name, a suggestion and tags that are all too long,
    // and row 1 a long failure message.
    setRow(0, Status::suggested(),
           QStringLiteral("Invoice from a company with a very long name for services rendered "
                          "during the whole first quarter"),
           {QStringLiteral("invoice"), QStringLiteral("quarterly"), QStringLiteral("services"),
            QStringLiteral("a company with a long name"), QStringLiteral("2024")});
    setRow(1, Status::failed(QStringLiteral(
                  "The model could not be reached: the connection timed out after 60 seconds "
                  "while waiting for an answer from the server.")));
    auto* view = show(new FileListView(*vm_), {620, 260});
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::saveScreenshots(*view, QStringLiteral("file_list_long_names")));
}

TEST_F(FileListScreenshots, AFailureTooltip) {
    addFiles({QStringLiteral("broken.pdf"), QStringLiteral("fine.pdf")});
    setRow(0, Status::failed(QStringLiteral(
                  "The model could not be reached: the connection timed out after 60 seconds.")));
    auto* view = show(new FileListView(*vm_), {760, 260});
    const QPoint at = view->visualRect(view->fileListModel()->index(0)).center();
    // A help event carries the point twice, for the widget and for the screen. Sending it directly
    // shows the tooltip without waiting for the hover delay, and sendEvent does not take
    // ownership, so the event can live on the stack.
    QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &event);
    ASSERT_EVENTUALLY(QToolTip::isVisible());
    QWidget* tip = nullptr;
    // QToolTip does not hand out its widget, so it is looked for among the top-level ones by Qt's
    // internal class name. A hidden label may still exist, hence the check for visibility.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
    ASSERT_TRUE(tip);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("The model could not be reached: the connection "
                                               "timed out after 60 seconds."));
    EXPECT_TRUE(test::saveScreenshots(*tip, QStringLiteral("file_list_failure_tooltip")));
    // Tooltips belong to the application and not to the fixture's window, so this one is taken
    // down here.
    QToolTip::hideText();
}

TEST_F(FileListScreenshots, TheWindowWithAList) {
    // The content view is given the suggester but not vm_ and works on a view model of its own.
    // The fixture's addFiles and setRow would change the wrong list, so files are written, added
    // and altered by hand here.
    auto* content = new ContentView(suggester_);
    QStringList paths;
    for (const QString& name : {QStringLiteral("scan 0412.pdf"), QStringLiteral("IMG_2231.jpg"),
                                QStringLiteral("notes.txt"), QStringLiteral("broken.pdf")})
        paths << dir_.write(name, test::kLetter);
    content->viewModel().add(paths, RenamerViewModel::Feedback::show);
    FileItem f = content->viewModel().files().at(2);
    f.status = Status::suggested();
    f.suggestedName = QStringLiteral("Meeting notes 2024-03-12");
    content->viewModel().setFile(2, f);
    // Replaces the whole copy, so nothing of row 2's suggestion gets into row 3.
    f = content->viewModel().files().at(3);
    f.status = Status::failed(QStringLiteral("The file could not be read."));
    content->viewModel().setFile(3, f);
    show(content, {1080, 720});
    auto* fades = content->findChild<StatusFades*>();
    ASSERT_TRUE(fades);
    // A status change may still be fading; the picture waits for its final look.
    ASSERT_EVENTUALLY(!fades->isFading());
    EXPECT_TRUE(test::saveScreenshots(*content, QStringLiteral("content_view_with_list")));
}

}  // namespace
}  // namespace orvik
