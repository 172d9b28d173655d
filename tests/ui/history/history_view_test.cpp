/*
 * Drives the rename history view through real clicks, keys and accessibility calls, then checks
 * widgets, model rows, log entries, stored bytes, files on disk and painted pixels. The fixture
 * owns a log over a fresh settings store, a temporary folder and a shown window. A test fills the
 * log, calls open() to put a view on it inside a sheet, and acts through helpers that turn a new
 * name into a row and a rectangle. Those helpers read the shared view pointer, so it must be set
 * first. The last test goes through the main window and lends its own view to the helpers.
 */
#include "ui/history/history_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "eventually.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"
#include "ui/history/history_accessible.h"
#include "ui/history/history_dates.h"
#include "ui/history/history_row_delegate.h"
#include "ui/main_window/content_view.h"
#include "ui/shared/app_ui_state.h"
#include "ui/shared/palette.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/ui_language.h"
#include "ui/ui_test_support.h"
#include "workflow/fake_name_suggester.h"
#include "workflow/folder_access.h"
#include "workflow/history_list_model.h"
#include "workflow/rename_log.h"

namespace orvik {
namespace {

using Entry = RenameLog::Entry;
using Kind = HistoryListModel::RowKind;

// Compared word for word with the error line after a revert whose renamed file is absent. It is
// the English text, which holds because SetUp pins the system language to en-US.
const QString kMissing = QStringLiteral("The file could not be found at its renamed location.");

// Builds a time in the machine's own zone, so the calendar day of an entry is the one written here
// wherever the tests run.
QDateTime local(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// A window holding the history as the main window does: in a sheet.
class HistoryViewTest : public ::testing::Test {
protected:
    // The order matters: the store is replaced and its change delivered before the language is
    // reloaded, and the log is built on the new store. The window must be exposed before a test
    // begins, because the isVisible() checks hold only under a shown ancestor and the clicks need
    // laid-out rows. If that assertion fails, the test body is not run.
    void SetUp() override {
        test::freshDefaults();
        QCoreApplication::processEvents();  // the language object follows the new store
        StringBundle::setSystemLanguagesForTesting({QStringLiteral("en-US")});
        UILanguage::shared().reload();
        FolderAccess::resetForTesting();
        log = std::make_unique<RenameLog>(Defaults::standard());
        // Larger than the 680 by 520 view, so the sheet fits without being squeezed.
        window.resize(760, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override {
        // The pointer is null when a test never called open(), or when the sheet has already been
        // destroyed.
        if (sheet) sheet->dismiss();
        // Reset here as well as in SetUp, so nothing a test leaves in this static state reaches
        // the next one.
        FolderAccess::resetForTesting();
    }

    // Fill or replace the log before calling this, as the view is built on the object that log
    // points to at that moment. The default time is noon on 4 March 2025, which makes entries of
    // that date "Today" and those of 3 March "Yesterday".
    HistoryView& open(QDateTime now = local(2025, 3, 4, 12)) {
        view = new HistoryView(*log);
        // The lambda reads the clock member on each call instead of copying a time, so a test can
        // move the day forward by assigning clock while the view stays open.
        view->setClock([this] { return clock; });
        clock = now;
        sheet = new Sheet(view);
        // The view only asks to be dismissed; this connection is what closes the sheet when its
        // close button is clicked.
        QObject::connect(view, &HistoryView::dismissRequested, sheet, &Sheet::dismiss);
        SheetHost::of(&window)->present(sheet);
        return *view;
    }

    // A rename that stands on disk: `renamed` exists in the temporary folder.
    Entry onDisk(const QString& old, const QString& renamed, const QDateTime& date) {
        // Only the renamed path is created. The old path stays free, so a revert has a file to
        // move and a place to move it to.
        dir.write(renamed, "content");
        return Entry{dir.filePath(old), dir.filePath(renamed), date, std::nullopt};
    }
    // Writes nothing to disk, so reverting such an entry fails. It suits tests that only list,
    // search or select, and those that want the failure.
    Entry gone(const QString& old, const QString& renamed, const QDateTime& date) {
        return Entry{dir.filePath(old), dir.filePath(renamed), date, std::nullopt};
    }

    // The listed rows as assistive tools read them: a heading's title, or an entry's name.
    // The rows as drawn: "#" and the title for a day heading, else the new name.
    QStringList rowNames() {
        // The "#" keeps a heading apart from an entry in a plain string list, so one comparison
        // checks order, grouping and titles together. Titles are asked for anew on each call and
        // therefore follow the clock.
        QStringList names;
        HistoryListModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row);
            const bool heading =
                HistoryListModel::RowKind(index.data(HistoryListModel::KindRole).toInt()) ==
                HistoryListModel::RowKind::dayHeader;
            names << (heading ? u'#' + view->list()->dayTitle(index)
                              : view->list()->accessibleName(index));
        }
        return names;
    }

    // Look the row up again after a search, a revert or a new entry instead of keeping the index,
    // since row numbers shift. With duplicate names the topmost row wins.
    QModelIndex rowOf(const QString& newName) {
        HistoryListModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row).data(HistoryListModel::NewNameRole) == newName)
                return model->index(row);
        // This records a failure without stopping the test. The caller goes on with an invalid
        // index, so later failures in the same test may only be consequences of this one.
        ADD_FAILURE() << "no row " << newName.toStdString();
        return {};
    }
    HistoryRowDelegate::EntryGeometry geometryOf(const QString& newName) {
        const QModelIndex index = rowOf(newName);
        auto* delegate = qobject_cast<HistoryRowDelegate*>(view->list()->itemDelegate());
        // Asks the delegate for the layout using the row's current rectangle, so the result is in
        // viewport coordinates and changes with scrolling.
        return delegate->entryGeometry(index, view->list()->visualRect(index));
    }
    // Takes a rectangle in viewport coordinates. An empty one means the target is not there, as
    // with the Revert button of a reverted row. The assertion then leaves this helper only; the
    // calling test carries on without the click.
    void clickIn(const QRect& rect) {
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void clickCheckbox(const QString& newName) {
        clickIn(view->list()->checkboxRect(rowOf(newName)));
    }
    void clickRevert(const QString& newName) {
        clickIn(view->list()->revertButtonRect(rowOf(newName)));
    }
    // A hidden button fails here instead of receiving a click that no user could make. As in
    // clickIn, the failure returns from the helper and not from the test.
    void clickButton(QAbstractButton* button) {
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Members are destroyed in reverse order: the window goes before the log, and the log before
    // this folder. Keep that order, because the view shown in the window was built on the log and
    // the log's entries point into the folder.
    test::TempDir dir;
    std::unique_ptr<RenameLog> log;
    QWidget window;
    // A QPointer, because the sheet can be destroyed while the fixture lives; it then reads as
    // null instead of dangling.
    QPointer<Sheet> sheet;
    // Not owned here. It stays null until open() or a test sets it, and the row helpers use it
    // without checking.
    HistoryView* view = nullptr;
    QDateTime clock;
};

TEST_F(HistoryViewTest, EmptyHistoryShowsNoRenamesAndZeroSaved) {
    HistoryView& history = open();
    EXPECT_EQ(history.size(), QSize(680, 520));
    EXPECT_EQ(sheet->size(), QSize(680, 520));
    EXPECT_TRUE(history.emptyText()->isVisible());
    EXPECT_EQ(history.emptyText()->text(), QStringLiteral("No renames yet"));
    EXPECT_FALSE(history.list()->isVisible());
    EXPECT_TRUE(history.savedCount()->isVisible());
    EXPECT_EQ(history.savedCount()->text(), QStringLiteral("0"));
    EXPECT_TRUE(history.clearButton()->isVisible());
    // Clearing is offered even when there is nothing to clear.
    EXPECT_TRUE(history.clearButton()->isEnabled());
    EXPECT_FALSE(history.errorLine()->isVisible());
    EXPECT_EQ(history.searchField()->placeholderText(), QStringLiteral("Search history"));
    EXPECT_EQ(history.searchField()->accessibleName(), QStringLiteral("Search history"));
    EXPECT_EQ(history.closeButton()->toolTip(), QStringLiteral("Done"));
    // The button is 26 pixels square and 10 from the top and right edges: its left edge is at 680
    // - 10 - 26 = 644.
    EXPECT_EQ(history.closeButton()->geometry(), QRect(680 - 10 - 26, 10, 26, 26));
    QWidget* capsule = history.searchField()->parentWidget();
    EXPECT_EQ(capsule->width(), 320);
    EXPECT_EQ(capsule->x(), 16);

    // The spy counts the view's request, while the sheet's state shows that the request was acted
    // on. Checking both covers the signal and the connection made in open().
    QSignalSpy dismiss(&history, &HistoryView::dismissRequested);
    clickButton(history.closeButton());
    EXPECT_EQ(dismiss.count(), 1);
    EXPECT_FALSE(sheet->isOpen());
}

TEST_F(HistoryViewTest, DaysAreGroupedAcrossMidnightByTheInjectedClock) {
    // Given oldest first, while the list shows newest first. Late and Early are only four minutes
    // apart but lie on either side of midnight, so the grouping has to go by calendar date and not
    // by hours elapsed.
    log->setEntries({
        gone(QStringLiteral("a.pdf"), QStringLiteral("Older.pdf"), local(2025, 3, 1, 10)),
        gone(QStringLiteral("b.pdf"), QStringLiteral("Late.pdf"), local(2025, 3, 3, 23, 58)),
        gone(QStringLiteral("c.pdf"), QStringLiteral("Early.pdf"), local(2025, 3, 4, 0, 2)),
        gone(QStringLiteral("d.pdf"), QStringLiteral("Later.pdf"), local(2025, 3, 4, 0, 9)),
    });
    // At ten past midnight, Late.pdf from 23:58 is twelve minutes old and still belongs under
    // "Yesterday".
    open(local(2025, 3, 4, 0, 10));
    const QString older = HistoryDates::abbreviatedDate(QDate(2025, 3, 1));
    EXPECT_EQ(rowNames(),
              (QStringList{QStringLiteral("#Today"), QStringLiteral("Later.pdf"),
                           QStringLiteral("Early.pdf"), QStringLiteral("#Yesterday"),
                           QStringLiteral("Late.pdf"), u'#' + older, QStringLiteral("Older.pdf")}));
    // Every row but the last of its section has a divider under it.
    EXPECT_FALSE(
        rowOf(QStringLiteral("Later.pdf")).data(HistoryListModel::IsLastInSectionRole).toBool());
    EXPECT_TRUE(
        rowOf(QStringLiteral("Early.pdf")).data(HistoryListModel::IsLastInSectionRole).toBool());
    EXPECT_EQ(view->savedCount()->text(), QStringLiteral("4"));

    // A day later the same sections carry the next titles.
    clock = local(2025, 3, 5, 0, 10);
    // Neither the log nor the model was touched in between; the new titles come from the clock
    // alone. 3 March is now two days back and gets a date instead of a word.
    EXPECT_EQ(rowNames(),
              (QStringList{QStringLiteral("#Yesterday"), QStringLiteral("Later.pdf"),
                           QStringLiteral("Early.pdf"),
                           u'#' + HistoryDates::abbreviatedDate(QDate(2025, 3, 3)),
                           QStringLiteral("Late.pdf"), u'#' + older, QStringLiteral("Older.pdf")}));
}

TEST_F(HistoryViewTest, DayTitlesAndTimesUseTheSystemLocale) {
    // The locale is passed explicitly, so the expected text does not depend on the machine's
    // settings.
    EXPECT_EQ(HistoryDates::abbreviatedDate(QDate(2025, 3, 1), QLocale(QStringLiteral("en_US"))),
              QStringLiteral("Mar 1, 2025"));
    EXPECT_EQ(HistoryDates::abbreviatedDate(QDate(2025, 3, 1), QLocale(QStringLiteral("nl_NL"))),
              QStringLiteral("1 mrt 2025"));
    EXPECT_EQ(HistoryDates::shortTime(local(2025, 3, 1, 15, 4), QLocale(QStringLiteral("nl_NL"))),
              QStringLiteral("15:04"));
    const QString us =
        HistoryDates::shortTime(local(2025, 3, 1, 15, 4), QLocale(QStringLiteral("en_US")));
    // Only the two ends are compared, because the kind of space before "PM" differs between
    // releases of the locale data.
    EXPECT_TRUE(us.startsWith(QStringLiteral("3:04"))) << us.toStdString();
    EXPECT_TRUE(us.endsWith(QStringLiteral("PM"))) << us.toStdString();
    // Today and yesterday are interface texts.
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("nl"));
    // The date to name comes first and today second. Equal dates give the word for today and a
    // difference of one day the word for yesterday, in the language just stored.
    EXPECT_EQ(HistoryDates::dayTitle(QDate(2025, 3, 4), QDate(2025, 3, 4)),
              QStringLiteral("Vandaag"));
    EXPECT_EQ(HistoryDates::dayTitle(QDate(2025, 3, 3), QDate(2025, 3, 4)),
              QStringLiteral("Gisteren"));
}

TEST_F(HistoryViewTest, SearchNarrowsByOldAndNewNamesAndTheCountStays) {
    log->setEntries({
        gone(QStringLiteral("scan 1.pdf"), QStringLiteral("invoice-2024.pdf"),
             local(2025, 3, 4, 9)),
        gone(QStringLiteral("Old Invoice.pdf"), QStringLiteral("Contract.pdf"),
             local(2025, 3, 4, 10)),
        gone(QStringLiteral("IMG_1.jpg"), QStringLiteral("Beach.jpg"), local(2025, 3, 4, 11)),
    });
    HistoryView& history = open();
    history.searchField()->setFocus();
    // The leading spaces and the capital must not count. "invoice-2024.pdf" matches by its new
    // name, and Contract.pdf is listed because its old name was "Old Invoice.pdf".
    QTest::keyClicks(history.searchField(), QStringLiteral("  Invoice\t"));
    EXPECT_EQ(rowNames(), (QStringList{QStringLiteral("#Today"), QStringLiteral("Contract.pdf"),
                                       QStringLiteral("invoice-2024.pdf")}));
    // The count is of entries in the log, not of rows listed: two are shown and three are saved.
    EXPECT_EQ(history.savedCount()->text(), QStringLiteral("3"));
    EXPECT_TRUE(test::saveScreenshots(window, QStringLiteral("history_search")));

    history.searchField()->clear();
    QTest::keyClicks(history.searchField(), QStringLiteral("img_"));  // the old name only
    EXPECT_EQ(rowNames(), (QStringList{QStringLiteral("#Today"), QStringLiteral("Beach.jpg")}));

    // A folder in the path never matches; nothing listed shows the empty text.
    history.searchField()->setText(dir.path().section(u'/', -1));
    EXPECT_TRUE(history.emptyText()->isVisible());
    EXPECT_EQ(history.emptyText()->text(), QStringLiteral("No renames yet"));
    EXPECT_EQ(history.savedCount()->text(), QStringLiteral("3"));
}

TEST_F(HistoryViewTest, SelectingRowsShowsTheSelectionFooter) {
    // Gamma carries a revert time from the start, which makes it the row that must refuse
    // selection.
    log->setEntries({
        gone(QStringLiteral("a.pdf"), QStringLiteral("Alpha.pdf"), local(2025, 3, 4, 9)),
        gone(QStringLiteral("b.pdf"), QStringLiteral("Beta.pdf"), local(2025, 3, 4, 10)),
        Entry{dir.filePath(QStringLiteral("c.pdf")), dir.filePath(QStringLiteral("Gamma.pdf")),
              local(2025, 3, 4, 11), local(2025, 3, 4, 11, 30)},
    });
    HistoryView& history = open();
    clickCheckbox(QStringLiteral("Alpha.pdf"));
    // Anywhere on the row counts as its checkbox.
    const QRect beta = history.list()->visualRect(rowOf(QStringLiteral("Beta.pdf")));
    // The point is halfway across the row and six pixels below its top, well away from the
    // checkbox that the first click used.
    QTest::mouseClick(history.list()->viewport(), Qt::LeftButton, {},
                      QPoint(beta.center().x(), beta.top() + 6));
    EXPECT_EQ(history.model()->selectedIDs().size(), 2);
    EXPECT_TRUE(history.selectionCount()->isVisible());
    EXPECT_EQ(history.selectionCount()->text(), QStringLiteral("2 selected"));
    EXPECT_TRUE(history.deselectButton()->isVisible());
    EXPECT_TRUE(history.revertSelectedButton()->isVisible());
    EXPECT_FALSE(history.clearButton()->isVisible());
    EXPECT_TRUE(test::saveScreenshots(window, QStringLiteral("history_selection")));

    // A reverted row's checkbox does not react.
    clickCheckbox(QStringLiteral("Gamma.pdf"));
    EXPECT_EQ(history.model()->selectedIDs().size(), 2);
    EXPECT_TRUE(history.list()->revertButtonRect(rowOf(QStringLiteral("Gamma.pdf"))).isEmpty());

    // Searched out of view, a selected row stays selected and counted.
    history.searchField()->setText(QStringLiteral("beta"));
    // Alpha is filtered out here yet still counts. A later "Revert selected" or "Deselect"
    // therefore concerns rows the user may not see at that moment.
    EXPECT_EQ(history.selectionCount()->text(), QStringLiteral("2 selected"));

    // Space toggles the current row; Deselect empties the selection.
    history.list()->setFocus();
    // The index is looked up again because the search has renumbered the rows.
    history.list()->setCurrentIndex(rowOf(QStringLiteral("Beta.pdf")));
    QTest::keyClick(history.list(), Qt::Key_Space);
    // Space took Beta out of the selection, and the one that remains is Alpha, which the search
    // still hides.
    EXPECT_EQ(history.selectionCount()->text(), QStringLiteral("1 selected"));
    clickButton(history.deselectButton());
    // Deselect reaches hidden rows too: Alpha is dropped although "beta" is still in the search
    // field.
    EXPECT_TRUE(history.model()->selectedIDs().isEmpty());
    EXPECT_TRUE(history.clearButton()->isVisible());
    EXPECT_EQ(history.savedCount()->text(), QStringLiteral("3"));
}

TEST_F(HistoryViewTest, RevertingAMovedFileShowsItsMessageAndLeavesTheEntryOpen) {
    log->setEntries({
        onDisk(QStringLiteral("scan.pdf"), QStringLiteral("Invoice.pdf"), local(2025, 3, 4, 9)),
        gone(QStringLiteral("old.pdf"), QStringLiteral("Moved away.pdf"), local(2025, 3, 4, 10)),
    });
    HistoryView& history = open();
    clickRevert(QStringLiteral("Moved away.pdf"));
    EXPECT_TRUE(history.errorLine()->isVisible());
    EXPECT_EQ(history.errorLine()->text(), kMissing);
    // The log keeps the order given to setEntries, so index 1 is "Moved away.pdf" even though the
    // view lists it first as the newer one.
    EXPECT_FALSE(log->entries()[1].undoneAt.has_value());
    // Still open: its Revert button is there and it can be selected.
    EXPECT_FALSE(
        history.list()->revertButtonRect(rowOf(QStringLiteral("Moved away.pdf"))).isEmpty());
    clickCheckbox(QStringLiteral("Moved away.pdf"));
    // One selected also shows that the earlier click on Revert did not toggle the row. Had it done
    // so, this checkbox click would have taken the selection back to zero.
    EXPECT_EQ(history.model()->selectedIDs().size(), 1);
    EXPECT_TRUE(test::saveScreenshots(window, QStringLiteral("history_error")));

    // A successful revert clears the line, marks the row and renames the file back.
    clickRevert(QStringLiteral("Invoice.pdf"));
    // The line tells of the latest attempt only. "Moved away.pdf" is still not reverted, but the
    // success that followed removes its message.
    EXPECT_FALSE(history.errorLine()->isVisible());
    EXPECT_TRUE(log->entries()[0].undoneAt.has_value());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("scan.pdf"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Invoice.pdf"))));
    EXPECT_TRUE(
        rowOf(QStringLiteral("Invoice.pdf")).data(HistoryListModel::IsRevertedRole).toBool());
    EXPECT_TRUE(history.list()->revertButtonRect(rowOf(QStringLiteral("Invoice.pdf"))).isEmpty());
}

TEST_F(HistoryViewTest, RevertSelectedRevertsTheGoodOnesAndShowsTheFailure) {
    // Gone.txt is the newer entry and heads the list, so the two outcomes are mixed within one
    // batch: one failure must neither hold back the other revert nor be hidden by its success.
    log->setEntries({
        onDisk(QStringLiteral("a.txt"), QStringLiteral("Alpha.txt"), local(2025, 3, 4, 9)),
        gone(QStringLiteral("b.txt"), QStringLiteral("Gone.txt"), local(2025, 3, 4, 10)),
    });
    HistoryView& history = open();
    clickCheckbox(QStringLiteral("Alpha.txt"));
    clickCheckbox(QStringLiteral("Gone.txt"));
    clickButton(history.revertSelectedButton());
    // The selection is emptied even though one revert failed, and the footer returns to its normal
    // state. The failed entry has to be selected again for another try.
    EXPECT_TRUE(history.model()->selectedIDs().isEmpty());
    EXPECT_TRUE(history.clearButton()->isVisible());
    EXPECT_EQ(history.errorLine()->text(), kMissing);
    EXPECT_TRUE(history.errorLine()->isVisible());
    EXPECT_TRUE(log->entries()[0].undoneAt.has_value());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("a.txt"))));
    EXPECT_FALSE(log->entries()[1].undoneAt.has_value());
}

TEST_F(HistoryViewTest, ClearAsksFirstAndCancelChangesNothing) {
    log->setEntries(
        {gone(QStringLiteral("b.pdf"), QStringLiteral("Beta.pdf"), local(2025, 3, 3, 9)),
         gone(QStringLiteral("a.pdf"), QStringLiteral("Alpha.pdf"), local(2025, 3, 4, 9))});
    // Saved explicitly so that the store surely holds both entries; the bytes read next are what
    // Cancel must leave unchanged.
    log->save();
    const auto stored = Defaults::standard().data(SettingsKey::renameLog);
    HistoryView& history = open();
    clickButton(history.clearButton());
    ConfirmationSheet* confirmation = history.confirmation();
    ASSERT_NE(confirmation, nullptr);
    // The confirmation lies over the history sheet instead of replacing it, which is why the
    // history is on top again after Cancel.
    EXPECT_EQ(SheetHost::of(&window)->topSheet(), confirmation);
    EXPECT_EQ(confirmation->accessibleName(), QStringLiteral("Clear History…"));
    EXPECT_EQ(confirmation->confirmButton()->accessibleName(), QStringLiteral("Clear"));
    EXPECT_EQ(confirmation->cancelButton()->accessibleName(), QStringLiteral("Cancel"));
    EXPECT_TRUE(test::saveScreenshots(window, QStringLiteral("history_confirmation")));

    clickButton(confirmation->cancelButton());
    EXPECT_EQ(log->entries().size(), 2);
    EXPECT_EQ(Defaults::standard().data(SettingsKey::renameLog), stored);
    // The confirmation may take some turns of the event loop to go away, so wait for it before
    // asking which sheet is on top. Do not use the local pointer after this; the second round
    // fetches it again from the view.
    ASSERT_EVENTUALLY(history.confirmation() == nullptr);
    EXPECT_EQ(SheetHost::of(&window)->topSheet(), sheet);

    clickButton(history.clearButton());
    ASSERT_NE(history.confirmation(), nullptr);
    clickButton(history.confirmation()->confirmButton());
    EXPECT_TRUE(log->entries().isEmpty());
    // The store ends up with an empty JSON array, not with the key removed, so clearing is written
    // through at once and not just in memory.
    EXPECT_EQ(Defaults::standard().data(SettingsKey::renameLog), QByteArray("[]"));
    EXPECT_TRUE(history.emptyText()->isVisible());
    EXPECT_EQ(history.savedCount()->text(), QStringLiteral("0"));
    EXPECT_TRUE(sheet->isOpen());  // the history stays open
}

TEST_F(HistoryViewTest, TheConfirmationIsBuiltInTheInterfaceLanguage) {
    // Stored before open(), so the view and its confirmation are created under this setting. It
    // takes precedence over the en-US system language from SetUp.
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("es"));
    HistoryView& history = open();
    EXPECT_EQ(history.clearButton()->accessibleName(), QStringLiteral("Borrar historial…"));
    clickButton(history.clearButton());
    ASSERT_NE(history.confirmation(), nullptr);
    EXPECT_EQ(history.confirmation()->accessibleName(), QStringLiteral("Borrar historial…"));
    EXPECT_EQ(history.confirmation()->confirmButton()->accessibleName(), QStringLiteral("Borrar"));
    EXPECT_EQ(history.confirmation()->cancelButton()->accessibleName(), QStringLiteral("Cancelar"));
    clickButton(history.confirmation()->cancelButton());
}

TEST_F(HistoryViewTest, AHistoryStoredInTheLandedFormatIsListed) {
    // As an earlier version wrote it: seconds since 2001, "undoneAt" only when reverted.
    const qint64 today = (local(2025, 3, 4, 9).toMSecsSinceEpoch() / 1000) - 978307200;
    // The two raw literals join into one JSON array. The first date becomes today - 259200, three
    // days earlier, and the ".5" after its marker stays as text, which makes it a fractional
    // number of seconds. The second entry is reverted 60 seconds after its rename; the first has
    // no "undoneAt" and must load as not reverted.
    const QByteArray stored =
        QStringLiteral(
            R"([{"fromPath":"/home/u/Scans/scan 1.pdf","toPath":"/home/u/Scans/Invoice ACME.pdf","date":%1.5},)"
            R"({"fromPath":"/home/u/Scans/IMG_2.jpg","toPath":"/home/u/Scans/Beach.jpg","date":%2,"undoneAt":%3}])")
            .arg(today - 86400 * 3)
            .arg(today)
            .arg(today + 60)
            .toUtf8();
    Defaults::standard().setData(SettingsKey::renameLog, stored);
    // The log made in SetUp was built before these bytes were stored, so a new one has to read
    // them. This must come before open(), while no view is using the old log.
    log = std::make_unique<RenameLog>(Defaults::standard());
    open(local(2025, 3, 4, 12));
    EXPECT_EQ(rowNames(), (QStringList{QStringLiteral("#Today"), QStringLiteral("Beach.jpg"),
                                       u'#' + HistoryDates::abbreviatedDate(QDate(2025, 3, 1)),
                                       QStringLiteral("Invoice ACME.pdf")}));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view->list());
    // Child 0 is Beach.jpg and not the "Today" heading, because headings have no accessible item.
    // Model row numbers and child numbers therefore differ.
    const QString beach = list->child(0)->text(QAccessible::Description);
    EXPECT_TRUE(beach.startsWith(QStringLiteral("was IMG_2.jpg, Today, "))) << beach.toStdString();
    EXPECT_TRUE(beach.endsWith(QStringLiteral(", Reverted"))) << beach.toStdString();
    EXPECT_FALSE(
        list->child(1)->text(QAccessible::Description).contains(QStringLiteral("Reverted")));
    EXPECT_EQ(view->savedCount()->text(), QStringLiteral("2"));
}

TEST_F(HistoryViewTest, AssistiveToolsReadTheRowsAndPressRevert) {
    log->setEntries({
        onDisk(QStringLiteral("scan.pdf"), QStringLiteral("Invoice.pdf"), local(2025, 3, 4, 9)),
        onDisk(QStringLiteral("photo.jpg"), QStringLiteral("Beach.jpg"), local(2025, 3, 4, 10)),
    });
    open();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view->list());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("History"));
    // One item per rename: the day heading is drawn, and each entry says its day.
    ASSERT_EQ(list->childCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(list->child(i)->role(), QAccessible::ListItem);

    // Newest first: Beach.jpg from 10:00 is child 0 and Invoice.pdf from 9:00 is child 1, the
    // reverse of their order in the log.
    QAccessibleInterface* invoice = list->child(1);
    EXPECT_EQ(list->indexOfChild(invoice), 1);
    EXPECT_EQ(
        invoice->text(QAccessible::Description),
        QStringLiteral("was scan.pdf, Today, ") + HistoryDates::shortTime(local(2025, 3, 4, 9)));
    EXPECT_EQ(invoice->parent(), list);
    EXPECT_EQ(invoice->role(), QAccessible::ListItem);
    EXPECT_EQ(invoice->text(QAccessible::Name), QStringLiteral("Invoice.pdf"));
    EXPECT_TRUE(invoice->state().checkable);
    EXPECT_FALSE(invoice->state().checked);
    EXPECT_FALSE(invoice->rect().isEmpty());
    // Checks the round trip: the item's screen rectangle leads back to the same interface object,
    // which is how a pointer-driven screen reader finds it.
    EXPECT_EQ(list->childAt(invoice->rect().center().x(), invoice->rect().center().y()), invoice);
    QAccessibleActionInterface* actions = invoice->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The order of the names is checked too: Revert comes first, then the standard toggle.
    EXPECT_EQ(actions->actionNames(), (QStringList{HistoryAccessible::revertAction,
                                                   QAccessibleActionInterface::toggleAction()}));
    EXPECT_EQ(actions->localizedActionName(QStringLiteral("Revert")), QStringLiteral("Revert"));

    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(invoice->state().checked);
    EXPECT_EQ(view->selectionCount()->text(), QStringLiteral("1 selected"));

    actions->doAction(QStringLiteral("Revert"));
    EXPECT_TRUE(log->entries()[0].undoneAt.has_value());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("scan.pdf"))));
    // The action interface is fetched again after the revert. A reverted entry offers neither
    // action, in line with the missing button and the unresponsive checkbox in the drawn row.
    EXPECT_TRUE(invoice->actionInterface()->actionNames().isEmpty());
    EXPECT_FALSE(invoice->state().checkable);
    EXPECT_TRUE(invoice->text(QAccessible::Description).endsWith(QStringLiteral(", Reverted")));

    // After the list is laid out anew (a search), an item held from before acts on
    // nothing; the new items stand for the rows now shown.
    const QAccessible::Id beach = QAccessible::uniqueId(list->child(0));
    view->searchField()->setText(QStringLiteral("invoice"));
    EXPECT_EQ(QAccessible::accessibleInterface(beach), nullptr);
    EXPECT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("Invoice.pdf"));
    view->searchField()->clear();
    // Clearing the search builds items once more, so Beach.jpg has to be fetched anew before its
    // action is used.
    QAccessibleInterface* beachNow = list->child(0);
    EXPECT_EQ(beachNow->text(QAccessible::Name), QStringLiteral("Beach.jpg"));
    beachNow->actionInterface()->doAction(QStringLiteral("Revert"));
    EXPECT_TRUE(log->entries()[1].undoneAt.has_value());
}

TEST_F(HistoryViewTest, TheKeyboardTogglesAndRevertsTheFocusedRow) {
    log->setEntries({
        onDisk(QStringLiteral("scan.pdf"), QStringLiteral("Invoice.pdf"), local(2025, 3, 4, 9)),
        onDisk(QStringLiteral("photo.jpg"), QStringLiteral("Beach.jpg"), local(2025, 3, 4, 10)),
    });
    open();
    HistoryListView* rows = view->list();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows);
    rows->setFocus(Qt::TabFocusReason);
    ASSERT_EVENTUALLY(rows->hasFocus());
    // Model rows include the heading: 0 is "Today", 1 is Beach.jpg and 2 is Invoice.pdf. Looking
    // the row up by the entry's id avoids relying on that count.
    const int invoiceRow = view->model()->rowOfID(log->entries()[0].id());
    rows->setCurrentIndex(view->model()->index(invoiceRow, 0));
    // The accessible focus follows the list's current row. This pointer is used to the end of the
    // test, which works because toggling and reverting change the data of rows without rebuilding
    // them.
    QAccessibleInterface* invoice = list->focusChild();
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->text(QAccessible::Name), QStringLiteral("Invoice.pdf"));
    EXPECT_EQ(invoice->actionInterface()->keyBindingsForAction(HistoryAccessible::revertAction),
              QStringList{QStringLiteral("Return")});

    // Space: selected, and the item says so (checked); again: not.
    for (bool checked : {true, false}) {
        QTest::keyClick(rows, Qt::Key_Space);
        EXPECT_EQ(invoice->state().checked, checked);
        EXPECT_EQ(view->model()->selectedIDs().size(), checked ? 1 : 0);
    }
    // Return: the row's own Revert, for that row alone.
    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_TRUE(log->entries()[0].undoneAt.has_value());
    EXPECT_FALSE(log->entries()[1].undoneAt.has_value());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("scan.pdf"))));
    EXPECT_TRUE(invoice->text(QAccessible::Description).endsWith(QStringLiteral(", Reverted")));
    // A reverted row has nothing more to revert.
    QTest::keyClick(rows, Qt::Key_Return);
    // The second Return lands on a row that is already reverted. Beach.jpg staying open shows that
    // the key does not pass on to a neighbour.
    EXPECT_FALSE(log->entries()[1].undoneAt.has_value());
}

TEST_F(HistoryViewTest, AnItemHeldAcrossAChangeNeverActsOnAnotherEntry) {
    log->setEntries({
        onDisk(QStringLiteral("a.txt"), QStringLiteral("Alpha.txt"), local(2025, 3, 4, 9)),
        onDisk(QStringLiteral("b.txt"), QStringLiteral("Beta.txt"), local(2025, 3, 4, 10)),
    });
    open();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view->list());
    QAccessibleInterface* beta = list->child(0);
    ASSERT_EQ(beta->text(QAccessible::Name), QStringLiteral("Beta.txt"));
    // A revert changes the rows' data only: the item still stands for Beta.
    list->child(1)->actionInterface()->doAction(QStringLiteral("Revert"));
    // Index 0 is Alpha, listed second because it is older. Beta's item was taken before this
    // revert and must outlive it.
    EXPECT_TRUE(log->entries()[0].undoneAt.has_value());
    EXPECT_TRUE(beta->isValid());
    EXPECT_EQ(beta->text(QAccessible::Name), QStringLiteral("Beta.txt"));

    // A new rename moves Beta down: the items of the old rows are gone, not re-aimed.
    const QAccessible::Id held = QAccessible::uniqueId(beta);
    // Adds an entry at the end of the log, so Alpha and Beta keep indexes 0 and 1 and Gamma
    // becomes 2. The list shows Gamma above them.
    log->record(dir.filePath(QStringLiteral("c.txt")), dir.filePath(QStringLiteral("Gamma.txt")));
    EXPECT_EQ(QAccessible::accessibleInterface(held), nullptr);
    const int row = view->model()->rowOfID(log->entries()[1].id());
    // Beta was in model row 1, directly under its heading. A larger number proves that it moved,
    // without which the rest of the test would say nothing about items held across a move.
    ASSERT_GT(row, 1);
    QAccessibleInterface* again =
        list->child(HistoryAccessible::childIndexOfRow(view->list(), row));
    // childIndexOfRow turns the model row into a child number by leaving out headings; using the
    // row number directly would pick another item or none.
    EXPECT_EQ(again->text(QAccessible::Name), QStringLiteral("Beta.txt"));
    again->actionInterface()->doAction(QStringLiteral("Revert"));
    EXPECT_TRUE(log->entries()[1].undoneAt.has_value());
    // Gamma now stands where Beta was. An item that remembered only its position would have
    // reverted this entry instead.
    EXPECT_FALSE(log->entries()[2].undoneAt.has_value());
}

TEST_F(HistoryViewTest, AThousandEntriesOpenScrollAndFilter) {
    QList<Entry> entries;
    // Fills the log exactly to its limit, which the checks below expect to be 1000. Entries are
    // three hours apart from 01:00, so each day has eight, from 01:00 to 22:00. A daylight-saving
    // change moves them to 02:00 to 23:00 or 00:00 to 21:00, still eight a day, and the section
    // count holds in zones with such a change.
    for (int i = 0; i < RenameLog::kMaxEntries; ++i)
        entries.append(gone(QStringLiteral("scan %1.pdf").arg(i),
                            QStringLiteral("Invoice %1.pdf").arg(i),
                            local(2025, 1, 1, 1).addSecs(qint64(i) * 3 * 3600)));
    log->setEntries(entries);
    // The final entry is 999 × 3 = 2997 hours after the first, at about 22:00 on 5 May, so this
    // time lies after all of them.
    HistoryView& history = open(local(2025, 5, 6, 12));
    HistoryListView* list = history.list();
    EXPECT_EQ(history.savedCount()->text(), QStringLiteral("1000"));
    EXPECT_EQ(history.model()->listedCount(), 1000);
    // Eight renames a day: 125 days.
    EXPECT_EQ(history.model()->sectionCount(), 125);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    const QModelIndex last = history.model()->index(history.model()->rowCount() - 1);
    // Waits instead of checking at once, so the list may finish its layout and scrolling over
    // several turns of the event loop.
    ASSERT_EVENTUALLY(list->viewport()->rect().intersects(list->visualRect(last)));
    EXPECT_EQ(last.data(HistoryListModel::NewNameRole), QStringLiteral("Invoice 0.pdf"));

    history.searchField()->setText(QStringLiteral("invoice 99"));
    EXPECT_EQ(history.model()->listedCount(), 11);  // 99 and 990…999
    // The list had been scrolled to its end. Filtering has to bring it back to the top, where the
    // eleven matches begin.
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(test::saveScreenshots(window, QStringLiteral("history_thousand_filtered")));
}

TEST_F(HistoryViewTest, PaintsTheDesignsColours) {
    log->setEntries({
        gone(QStringLiteral("IMG_0412.jpg"), QStringLiteral("Delta.pdf"),
             local(2025, 2, 20, 16, 45)),
        gone(QStringLiteral("scan 2025-03-03.pdf"), QStringLiteral("Alpha.pdf"),
             local(2025, 3, 3, 9)),
        gone(QStringLiteral("b.pdf"),
             QStringLiteral("A very long file name of a letter from the tax office about the "
                            "assessment of 2024.pdf"),
             local(2025, 3, 3, 17, 30)),
        Entry{dir.filePath(QStringLiteral("old name.pdf")),
              dir.filePath(QStringLiteral("Reverted one.pdf")), local(2025, 3, 4, 10),
              local(2025, 3, 4, 10, 5)},
        gone(QStringLiteral("c.pdf"), QStringLiteral("Gamma.pdf"), local(2025, 3, 4, 11)),
    });
    HistoryView& history = open();
    // Selected before the picture is taken, since all the probes below read that one image and see
    // nothing that changes later.
    clickCheckbox(QStringLiteral("Gamma.pdf"));
    const QImage image = test::grabbed(history);
    HistoryListView* list = history.list();
    // Row rectangles are in viewport coordinates while the image covers the whole view, so each
    // point is mapped first. The rows probed must be scrolled into sight, or the point falls
    // outside the list.
    auto at = [&](const QPoint& viewportPoint) {
        return image.pixelColor(list->viewport()->mapTo(&history, viewportPoint));
    };
    EXPECT_TRUE(test::near(image.pixelColor(4, 4), Palette::windowBackground));
    // The selected row's background and its filled checkbox.
    const QRect gammaBox = list->checkboxRect(rowOf(QStringLiteral("Gamma.pdf")));
    EXPECT_TRUE(test::near(at(gammaBox.topLeft() + QPoint(3, 9)), Palette::accent))
        << test::describe(at(gammaBox.topLeft() + QPoint(3, 9)));
    // Six pixels left of the box is inside the row but outside the checkbox, so this reads the
    // row's background.
    EXPECT_TRUE(test::near(at(gammaBox.topLeft() - QPoint(6, 0)), Palette::selectedRowBackground))
        << test::describe(at(gammaBox.topLeft() - QPoint(6, 0)));
    // An unselected row on the card's surface.
    const QRect alphaBox = list->checkboxRect(rowOf(QStringLiteral("Alpha.pdf")));
    EXPECT_TRUE(test::near(at(alphaBox.topLeft() - QPoint(6, 0)), Palette::surface));
    // The centre of an unselected box has the card's own colour: the box is an outline without a
    // fill.
    EXPECT_TRUE(test::near(at(alphaBox.center()), Palette::surface));
    // The divider under Gamma, none under the last row of a section.
    const HistoryRowDelegate::EntryGeometry gamma = geometryOf(QStringLiteral("Gamma.pdf"));
    // Gamma from 11:00 is followed by "Reverted one.pdf" from 10:00 on the same day, so it has a
    // divider. The latter ends the "Today" section and has none, although more sections follow it.
    EXPECT_TRUE(test::near(at(QPoint(gamma.divider.center().x(), gamma.divider.top())),
                           Palette::divider, 1));
    EXPECT_TRUE(geometryOf(QStringLiteral("Reverted one.pdf")).divider.isEmpty());
    // The footer strip.
    EXPECT_TRUE(test::near(image.pixelColor(4, history.height() - 4), Palette::surfaceHover));
    EXPECT_TRUE(test::saveScreenshots(window, QStringLiteral("history_days")));
    EXPECT_TRUE(test::saveScreenshots(history, QStringLiteral("history_view")));
}

// The main window's part: a revert from its history sheet puts the listed file back.
TEST_F(HistoryViewTest, RevertFromTheSheetTurnsTheMainWindowRowBackToPending) {
    // This state is shared by the whole process. Starting from false makes the later switch to
    // true a real change, whatever ran before.
    AppUIState::shared().setShowingHistory(false);
    const QString original = dir.write(QStringLiteral("scan.txt"), "the text of a letter");
    ContentView content(std::make_shared<test::FakeNameSuggester>(false), [](const QString&) {
        return Extraction::content(FileContent::text(QStringLiteral("text")));
    });
    content.resize(1080, 720);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    RenamerViewModel& vm = content.viewModel();
    vm.add({original}, RenamerViewModel::Feedback::show);
    ASSERT_EQ(vm.fileCount(), 1);
    // Works on a copy of the item and puts it back with setFile(), so the file reaches the
    // suggested state directly and rename() can be called without waiting for a suggestion. The id
    // stays the same throughout.
    FileItem item = vm.files()[0];
    item.status = FileItem::Status::suggested();
    item.suggestedName = QStringLiteral("Letter");
    vm.setFile(0, item);
    vm.rename(item.id);
    ASSERT_TRUE(vm.files()[0].status.is(FileItem::Status::Kind::renamed));
    // The suggested name was just "Letter"; the rename keeps the original extension.
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Letter.txt"))));

    AppUIState::shared().setShowingHistory(true);
    ASSERT_NE(content.historySheet(), nullptr);
    auto* history = qobject_cast<HistoryView*>(content.historySheet()->content());
    ASSERT_NE(history, nullptr);
    // Lends the main window's view to the fixture, because clickRevert finds its row and rectangle
    // through this pointer.
    view = history;
    clickRevert(QStringLiteral("Letter.txt"));
    EXPECT_FALSE(history->errorLine()->isVisible());
    // The row goes back to pending and not to suggested, and its url points to the original path
    // again, so the main list agrees with the disk.
    EXPECT_TRUE(vm.files()[0].status.is(FileItem::Status::Kind::pending));
    EXPECT_EQ(vm.files()[0].url, original);
    EXPECT_TRUE(QFile::exists(original));
    QTest::mouseClick(history->closeButton(), Qt::LeftButton);
    // Closing the sheet by its own button also resets the shared flag; otherwise a later request
    // to show the history would find it already true.
    EXPECT_FALSE(AppUIState::shared().showingHistory());
    // The borrowed view belongs to the content view, a local of this test, so the fixture must not
    // keep pointing to it.
    view = nullptr;
}

}  // namespace
}  // namespace orvik
