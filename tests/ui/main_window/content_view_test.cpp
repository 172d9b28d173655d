/*
 * Drives a ContentView with synthetic drags, clicks, keys and settings changes, and checks what it
 * lists, shows, renames and announces. Files created in a temporary folder reach the view model by
 * a drop, the open panel or the folder watcher; a FakeNameSuggester then supplies names for the
 * tests that go on to rename. Defaults, AppUIState, RenameLog, FolderAccess and OpenPanel are
 * shared by the whole process, so the fixture resets state before and after a test. Changes that
 * come through the event loop are awaited with the EVENTUALLY macros, while a plain expectation
 * right after an action also asserts that the change is immediate. Input events are sent to the
 * native window, so the view has to be exposed first.
 */
#include "ui/main_window/content_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>
#include <QWindow>
#include <string>

#include "eventually.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "platform/ui_language_bundle.h"
#include "test_support.h"
#include "ui/announcements.h"
#include "ui/main_window/drop_feedback_notice.h"
#include "ui/main_window/empty_state.h"
#include "ui/main_window/file_list/bottom_bar.h"
#include "ui/main_window/file_list/file_list_view.h"
#include "ui/main_window/folder_access_panel.h"
#include "ui/main_window/open_panel.h"
#include "ui/main_window/section_reveal.h"
#include "ui/main_window/top_bar.h"
#include "ui/main_window/watch_strip.h"
#include "ui/shared/app_ui_state.h"
#include "ui/shared/chrome_icon_button.h"
#include "ui/shared/fonts.h"
#include "ui/shared/orvik_lockup.h"
#include "ui/shared/palette.h"
#include "ui/shared/popover_picker_row.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/styled_button.h"
#include "ui/ui_test_support.h"
#include "workflow/content_view_actions.h"
#include "workflow/fake_name_suggester.h"
#include "workflow/file_list_model.h"
#include "workflow/folder_access.h"
#include "workflow/folder_watcher.h"
#include "workflow/rename_log.h"
#include "workflow/rename_test_support.h"

namespace orvik {
namespace {

using Kind = FileItem::Status::Kind;

// Stands in for reading the file: the content is made from the path alone and the file is not
// opened. That is why a file with a mere PDF header, or "jpeg" as its bytes, can go through a run.
Extraction readAsText(const QString& path) {
    return Extraction::content(FileContent::text(QStringLiteral("The text of ") + path));
}

// Creates missing parent folders as well, so "Sub/c.pdf" needs no separate step. The QFile closes
// when it goes out of scope, which puts the bytes on disk before the path is returned. Returning
// the path lets a call stand directly in a drop list.
QString writeFile(const QString& path, const QByteArray& bytes = "%PDF-1.4") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// A drag from a file manager: text/uri-list of the files, delivered to the window the
// way the platform delivers it (enter, move, then a drop or a leave), so that the window
// finds the widget under the pointer and the widget that takes the drop.
class FileDrag {
public:
    // The events carry a pointer to mime_, so the FileDrag has to live until its drop or leave has
    // been delivered. The window is held by reference and must have been shown, as its
    // windowHandle() receives the events.
    FileDrag(QWidget& window, const QStringList& paths) : window_(window) {
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        mime_.setUrls(urls);
    }

    // Enters at `where` (window coordinates) and moves a little; whether it is taken.
    bool enter(QPoint where) {
        // Remembered because drop() has no position of its own. After enter({100, 20}) both the
        // move and the drop happen at (101, 21).
        where_ = where;
        QDragEnterEvent enter(where_, kActions, &mime_, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.windowHandle(), &enter);
        QDragMoveEvent move(where_ + QPoint(1, 1), kActions, &mime_, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(window_.windowHandle(), &move);
        // Both events start out ignored, so true means that the window accepted the entry and the
        // move that followed. A window that takes the entry but refuses the move counts as
        // refusing the drag.
        return enter.isAccepted() && move.isAccepted();
    }
    void leave() {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window_.windowHandle(), &leave);
    }
    // Drops where it is; the action the drop was taken with, or IgnoreAction.
    Qt::DropAction drop() {
        QDropEvent drop(QPointF(where_ + QPoint(1, 1)), kActions, &mime_, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(window_.windowHandle(), &drop);
        // An accepted drop reports the action the receiver settled on, which lets a test tell a
        // copy from a move. A refused one is mapped to IgnoreAction, so callers need a single
        // comparison.
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

private:
    // A source that allows all three actions leaves the choice to the window. Expecting CopyAction
    // would say little if copying were the one action on offer.
    static constexpr Qt::DropActions kActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QWidget& window_;
    QMimeData mime_;
    QPoint where_;
};

// FileDrag takes window coordinates, while rect() is in the widget's own. The widget must be a
// descendant of the window for mapTo() to work.
QPoint centreOf(QWidget* widget, QWidget* window) {
    return widget->mapTo(window, widget->rect().center());
}

// Accepts null, so a section that does not exist counts as not shown. isVisible() also takes the
// ancestors into account: before the window itself is shown this is false for its sections.
bool shown(QWidget* widget) { return widget && widget->isVisible(); }

// Holds one window per test, built on demand. Tests that need settings, flags or another suggester
// in place first set them and then call make() or show().
class ContentViewTest : public ::testing::Test {
protected:
    // The shared flags are lowered before a window exists, because a raised one makes its sheet
    // appear together with the window. The suggester comes last but before make(), which hands it
    // to the view.
    void SetUp() override {
        test::freshDefaults();
        FolderAccess::resetForTesting();
        AppUIState::shared().setShowingHistory(false);
        AppUIState::shared().setShowingSettings(false);
        suggester_ = std::make_shared<test::FakeNameSuggester>(false);
    }
    // exists() is asked first, so shared() is reached only when there is a panel. The panel is
    // closed while the window it was opened from still exists; the window goes next, so that
    // lowering the flags afterwards has no view left to act on. Folders in locked_ get their write
    // permission back.
    void TearDown() override {
        if (OpenPanel::exists() && OpenPanel::shared().isVisible()) OpenPanel::shared().reject();
        view_.reset();
        AppUIState::shared().setShowingHistory(false);
        AppUIState::shared().setShowingSettings(false);
        FolderAccess::setFolderChooser({});
        for (const QString& folder : locked_) test::setWritable(folder, true);
    }

    // Constructs the view without showing it, for tests that look at the state before it appears.
    // Calling it again replaces the previous view and uses whatever suggester_ holds by then.
    ContentView& make() {
        view_ = std::make_unique<ContentView>(suggester_, &readAsText);
        view_->resize(1080, 720);
        return *view_;
    }
    // Reuses a view from make() and builds one otherwise, so a test may call either first. The
    // wait is needed for what follows: drags go to the native window, and keyboard tests need it
    // active.
    ContentView& show() {
        if (!view_) make();
        view_->show();
        view_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        return *view_;
    }

    TopBar* topBar() { return qobject_cast<TopBar*>(view_->topBar()); }
    // The notice is the direct child of the SectionReveal that animates it. Tests wait for its
    // progress() to reach 1.0 before they measure, since the height is still changing until then.
    SectionReveal* noticeReveal() {
        return qobject_cast<SectionReveal*>(view_->dropFeedbackNotice()->parentWidget());
    }
    // Writes three separate settings. With a live window each changed one is a change of its own,
    // so the watcher may restart in between; the state to test is the one after the last write.
    // Without a window they are simply in place when it appears.
    void setWatch(bool enabled, const QString& path, bool includeExisting = false) {
        Defaults& store = Defaults::standard();
        store.setFlag(SettingsKey::watchFolderEnabled, enabled);
        store.setString(SettingsKey::watchFolderPath, path);
        store.setFlag(SettingsKey::watchFolderIncludeExisting, includeExisting);
    }
    // Drops on the top bar, which is there both with the empty state and with the list. True means
    // that the window took the drop as a copy, not that a file was listed: a drop of nothing but
    // unsupported files returns true as well.
    bool dropFiles(const QStringList& paths) {
        FileDrag drag(*view_, paths);
        if (!drag.enter(centreOf(view_->topBar(), view_.get()))) return false;
        return drag.drop() == Qt::CopyAction;
    }
    // Keeps the order of the list, so comparing the result checks order, duplicates and surplus
    // entries at once.
    QStringList listedPaths() const {
        QStringList paths;
        for (const FileItem& item : view_->viewModel().files()) paths << item.url;
        return paths;
    }

    test::TempDir dir_;
    // The view gets this pointer when it is constructed. Assigning another suggester has an effect
    // only on a view built afterwards.
    std::shared_ptr<test::FakeNameSuggester> suggester_;
    std::unique_ptr<ContentView> view_;
    QStringList locked_;
};

// MARK: drops

TEST_F(ContentViewTest, ADropOfSupportedFilesListsThemPendingAndStartsNoRun) {
    ContentView& view = show();
    const QString pdf = writeFile(dir_.filePath(QStringLiteral("scan.pdf")));
    const QString text = writeFile(dir_.filePath(QStringLiteral("notes.txt")), "Some notes");
    FileDrag drag(view, {pdf, text});
    ASSERT_TRUE(drag.enter(centreOf(view.emptyState(), &view)));
    // The files are only read: the drop is taken as a copy, never a move.
    EXPECT_EQ(drag.drop(), Qt::CopyAction);

    // No waiting here: the files must be in the list by the time the drop event has been handled.
    ASSERT_EQ(listedPaths(), (QStringList{pdf, text}));
    for (const FileItem& item : view.viewModel().files())
        EXPECT_TRUE(item.status.is(Kind::pending));
    // Adding by hand leaves the start to the user. Both the model's flag and the suggester's call
    // list are checked, so a run that had already ended would show up too.
    EXPECT_FALSE(view.viewModel().isSuggesting());
    EXPECT_TRUE(suggester_->calls().empty());
    // The list replaces the empty state; no notice.
    EXPECT_FALSE(shown(view.emptyState()));
    EXPECT_TRUE(shown(view.listHeader()));
    EXPECT_TRUE(shown(view.fileList()));
    EXPECT_TRUE(shown(view.bottomBar()));
    EXPECT_FALSE(shown(view.dropFeedbackNotice()));
    EXPECT_FALSE(view.isDropTargeted());
}

TEST_F(ContentViewTest, ADropOfOnlyUnsupportedFilesShowsTheNoticeAboveTheEmptyStateUntilDismissed) {
    ContentView& view = show();
    const QString other = writeFile(dir_.filePath(QStringLiteral("archive.xyz")));
    const QString folder = dir_.filePath(QStringLiteral("Unsupported"));
    // The folder is part of the same drop, so the window has to look inside it. With two
    // unsupported files in it and one beside it, nothing is left to list.
    writeFile(folder + QStringLiteral("/one.bin"));
    writeFile(folder + QStringLiteral("/two.exe"));
    ASSERT_TRUE(dropFiles({other, folder}));

    EXPECT_TRUE(view.viewModel().files().isEmpty());
    DropFeedbackNotice* notice = view.dropFeedbackNotice();
    EXPECT_EVENTUALLY(shown(notice) && noticeReveal()->progress() == 1.0);
    EXPECT_EQ(notice->titleLabel()->text(), QStringLiteral("Nothing here Orvik can rename."));
    EXPECT_EQ(notice->detailLabel()->text(), QStringLiteral("Orvik supports 35+ file types"));
    EXPECT_EQ(ContentView::supportedTypeCount(), 35);
    // Above the empty state, which stays.
    ASSERT_TRUE(shown(view.emptyState()));
    // The bottom edge of the notice may touch the top edge of the empty state. With the empty
    // state at 120, a notice ending at 120 passes (120 < 121) and one ending at 121 fails.
    EXPECT_LT(notice->mapTo(&view, QPoint(0, notice->height())).y(),
              view.emptyState()->mapTo(&view, QPoint(0, 0)).y() + 1);
    EXPECT_GT(notice->mapTo(&view, QPoint(0, 0)).y(), view.topBar()->height() - 1);

    // Dismiss takes it away with the window's animation: the height shrinks through
    // values in between over 0.2 s, eased in and out.
    SectionReveal* reveal = noticeReveal();
    // The spy is set up before the click, so that the first frames are not missed. The loop below
    // needs one value strictly between 0 and 1; a notice that jumped from 1 straight to 0 would
    // give none.
    QSignalSpy frames(reveal->animation(), &QVariantAnimation::valueChanged);
    EXPECT_EQ(notice->dismissButton()->toolTip(), QStringLiteral("Dismiss"));
    EXPECT_EQ(notice->dismissButton()->size(), QSize(22, 22));
    QTest::mouseClick(notice->dismissButton(), Qt::LeftButton);
    // The model drops its feedback at once, while the notice itself stays visible until the
    // animation has run. The two are therefore checked at different times.
    EXPECT_FALSE(view.viewModel().dropFeedback().has_value());
    EXPECT_EQ(reveal->animation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(reveal->animation()->duration(), 200);
    EXPECT_EQ(reveal->animation()->easingCurve().type(), QEasingCurve::BezierSpline);
    EXPECT_EVENTUALLY(!shown(notice));
    bool between = false;
    for (const QList<QVariant>& frame : frames) {
        const qreal value = frame.first().toReal();
        between = between || (value > 0.0 && value < 1.0);
    }
    EXPECT_TRUE(between);
    EXPECT_TRUE(shown(view.emptyState()));
}

TEST_F(ContentViewTest, ASupportedDropRemovesTheNotice) {
    ContentView& view = show();
    ASSERT_TRUE(dropFiles({writeFile(dir_.filePath(QStringLiteral("a.xyz")))}));
    EXPECT_EVENTUALLY(shown(view.dropFeedbackNotice()));
    ASSERT_TRUE(dropFiles({writeFile(dir_.filePath(QStringLiteral("a.pdf")))}));
    // Cleared within the drop itself. The widget follows later, because it is animated away.
    EXPECT_FALSE(view.viewModel().dropFeedback().has_value());
    EXPECT_EVENTUALLY(!shown(view.dropFeedbackNotice()));
    EXPECT_EQ(view.viewModel().files().size(), 1);
}

TEST_F(ContentViewTest, ADropOfRelativeFileURLsIsRefusedEvenWhereTheWorkingFolderHoldsThem) {
    ContentView& view = show();
    writeFile(dir_.filePath(QStringLiteral("relative.pdf")));
    writeFile(dir_.filePath(QStringLiteral("sub/inner.pdf")));
    const QString before = QDir::currentPath();
    // With the current folder moved here, the relative names do lead to existing files. Without
    // that step they would be refused merely because nothing is found, and the test would prove
    // nothing.
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    // QUrl::fromLocalFile keeps a relative path relative: "file:relative.pdf".
    for (const QString& relative :
         {QStringLiteral("relative.pdf"), QStringLiteral("./relative.pdf"),
          QStringLiteral("sub/inner.pdf"), QStringLiteral("sub")}) {
        // Clears what the previous turn left, so that the feedback found below must come from this
        // drop.
        view.viewModel().setDropFeedback(std::nullopt);
        FileDrag drag(view, {relative});
        ASSERT_TRUE(drag.enter(centreOf(view.topBar(), &view)));
        // The drag looks like one of local files and is taken as such. The refusal happens
        // afterwards, when the paths are looked at, which is why the list is checked and not the
        // drop's action.
        EXPECT_EQ(drag.drop(), Qt::CopyAction);
        EXPECT_TRUE(listedPaths().isEmpty()) << relative.toStdString();
        // Like a path that cannot be read: the notice says nothing could be taken.
        EXPECT_TRUE(view.viewModel().dropFeedback().has_value()) << relative.toStdString();
    }
    // The current folder belongs to the whole process, so it is put back before the last part. The
    // absolute path there has to work without it.
    QDir::setCurrent(before);
    // The same file by its absolute path is taken.
    ASSERT_TRUE(dropFiles({dir_.filePath(QStringLiteral("relative.pdf"))}));
    EXPECT_EQ(listedPaths(), QStringList{dir_.filePath(QStringLiteral("relative.pdf"))});
}

TEST_F(ContentViewTest, TheOutlineShowsOnlyWhileADragHoversOverTheEmptyState) {
    ContentView& view = show();
    EmptyState* empty = view.emptyState();
    const QString pdf = writeFile(dir_.filePath(QStringLiteral("a.pdf")));
    auto outlinePixel = [&] {
        // On the card's edge, half way down its left side.
        const QImage image = test::grabbed(*empty);
        // Takes a fresh image on each call, so the same pixel can be compared before and during
        // the drag. It is sampled at half height, away from the rounded corners.
        return image.pixelColor(EmptyState::kPadding, empty->height() / 2);
    };
    EXPECT_FALSE(empty->showsOutline());
    EXPECT_FALSE(test::near(outlinePixel(), Palette::accent, 30));

    // Anywhere on the window counts, the top bar too.
    FileDrag drag(view, {pdf});
    // Entering over the top bar, outside the empty state, shows that the outline depends on the
    // window's drag state and not on the widget under the pointer.
    ASSERT_TRUE(drag.enter(centreOf(view.topBar(), &view)));
    EXPECT_TRUE(view.isDropTargeted());
    EXPECT_TRUE(empty->showsOutline());
    EXPECT_TRUE(test::near(outlinePixel(), Palette::accent, 30)) << test::describe(outlinePixel());
    drag.leave();
    EXPECT_FALSE(view.isDropTargeted());
    EXPECT_FALSE(empty->showsOutline());
    EXPECT_TRUE(view.viewModel().files().isEmpty());

    // A drag of something that is not a local file is not taken.
    QMimeData text;
    // Text without URLs. The event is built by hand because FileDrag always carries URLs.
    text.setText(QStringLiteral("just words"));
    QDragEnterEvent enter(centreOf(empty, &view), Qt::CopyAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view.windowHandle(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_FALSE(empty->showsOutline());
    // Ends the drag that was refused, so that the next one starts from a clean state in Qt's own
    // tracking of the drag target.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(view.windowHandle(), &leave);

    // With files listed there is no empty state to outline, and drops are still taken.
    FileDrag first(view, {pdf});
    ASSERT_TRUE(first.enter(centreOf(empty, &view)));
    ASSERT_EQ(first.drop(), Qt::CopyAction);
    ASSERT_FALSE(shown(empty));
    const QString second = writeFile(dir_.filePath(QStringLiteral("b.pdf")));
    FileDrag over(view, {second});
    ASSERT_TRUE(over.enter(centreOf(view.fileList(), &view)));
    EXPECT_TRUE(view.isDropTargeted());
    EXPECT_EQ(over.drop(), Qt::CopyAction);
    // A drop has to lower the flag just as leave() does, since no leave event follows a drop.
    EXPECT_FALSE(view.isDropTargeted());
    EXPECT_EQ(view.viewModel().files().size(), 2);
}

// MARK: watch strip and watcher

TEST_F(ContentViewTest, TheWatchStripNamesTheFolderAndFlipsBetweenActiveAndPaused) {
    // A folder that does not exist, so the strip's texts can be tested apart from a working
    // watcher.
    setWatch(true, QStringLiteral("/srv/archive/Inbox"));
    ContentView& view = show();
    WatchStrip* strip = view.watchStrip();
    ASSERT_TRUE(shown(strip));
    EXPECT_EQ(strip->nameLabel()->text(), QStringLiteral("Inbox"));
    // findChildren() returns the labels in the order they were created. The comparison below
    // therefore fixes the order of the texts as well, and fails if the strip gains a label.
    const QList<QLabel*> labels = strip->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* label : labels) texts << label->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Inbox"), QStringLiteral("is being watched"),
                                  QStringLiteral("Active")}));
    // The folder does not exist, so the watcher could not start; the strip reads the
    // settings and says Active all the same.
    EXPECT_FALSE(view.watcher().isWatching());
    EXPECT_EQ(strip->dotColor(), Palette::success);
    EXPECT_EQ(strip->pauseButton()->text(), QStringLiteral("Pause"));

    QTest::mouseClick(strip->pauseButton(), Qt::LeftButton);
    // Paused is a state of its own: it changes here although isWatching() is false. The strip's
    // text, button and dot follow it.
    EXPECT_TRUE(view.watcher().isPaused());
    EXPECT_EQ(strip->stateLabel()->text(), QStringLiteral("Paused"));
    EXPECT_EQ(strip->pauseButton()->text(), QStringLiteral("Resume"));
    EXPECT_EQ(strip->dotColor(), Palette::borderStrong);

    QTest::mouseClick(strip->pauseButton(), Qt::LeftButton);
    EXPECT_FALSE(view.watcher().isPaused());
    EXPECT_EQ(strip->stateLabel()->text(), QStringLiteral("Active"));
    EXPECT_EQ(strip->pauseButton()->text(), QStringLiteral("Pause"));
}

TEST_F(ContentViewTest, TheWatchStripFollowsTheSettings) {
    // A trailing slash does not count, so "/Volumes/Archive/Inbox/" gives "Inbox". The root has no
    // last component and is returned as it is, so the strip does not end up without a name.
    EXPECT_EQ(WatchStrip::folderName(QStringLiteral("/Volumes/Archive/Inbox/")),
              QStringLiteral("Inbox"));
    EXPECT_EQ(WatchStrip::folderName(QStringLiteral("/")), QStringLiteral("/"));
    ContentView& view = show();
    EXPECT_FALSE(shown(view.watchStrip()));  // nothing stored
    // The strip needs both the switch and a path. The settings are changed one at a time to show
    // that neither is enough alone, and the strip follows at once, without the event loop.
    Defaults::standard().setFlag(SettingsKey::watchFolderEnabled, true);
    EXPECT_FALSE(shown(view.watchStrip()));  // no path
    Defaults::standard().setString(SettingsKey::watchFolderPath, dir_.path());
    EXPECT_TRUE(shown(view.watchStrip()));
    EXPECT_EQ(view.watchStrip()->nameLabel()->text(), QFileInfo(dir_.path()).fileName());
    Defaults::standard().setFlag(SettingsKey::watchFolderEnabled, false);
    EXPECT_FALSE(shown(view.watchStrip()));
}

TEST_F(ContentViewTest, TheWatcherStartsOnAppearAndRestartsOnEveryChangeOfTheSettings) {
    test::TempDir other;
    setWatch(true, dir_.path());
    // make() rather than show(): the settings already ask for watching, so the window's appearing
    // is the only thing left that can start it.
    ContentView& view = make();
    // Not before the window appears.
    EXPECT_FALSE(view.watcher().isWatching());
    show();
    EXPECT_TRUE(view.watcher().isWatching());
    EXPECT_EQ(view.watcher().folder(), dir_.path());
    // Checks that a handler is installed. Without one the watcher could find files and the window
    // would not hear of them.
    EXPECT_TRUE(view.watcher().onNewFiles());

    // Another folder: watching moves there.
    Defaults::standard().setString(SettingsKey::watchFolderPath, other.path());
    EXPECT_EQ(view.watcher().folder(), other.path());
    // Including the files already there restarts on the same folder and reports them.
    const QString present = writeFile(other.filePath(QStringLiteral("present.pdf")));
    Defaults::standard().setFlag(SettingsKey::watchFolderIncludeExisting, true);
    // No events have been handled since the file was written, so a change notification cannot have
    // arrived yet. The scan that is pending here comes from the restart.
    EXPECT_TRUE(view.watcher().hasPendingScan());
    EXPECT_EVENTUALLY_EQ(listedPaths(), QStringList{present});
    // An emptied path stops the watcher; so does switching watching off.
    Defaults::standard().setString(SettingsKey::watchFolderPath, QString());
    EXPECT_FALSE(view.watcher().isWatching());
    Defaults::standard().setString(SettingsKey::watchFolderPath, other.path());
    // Watching is brought back first, so that the last two lines test switching off a running
    // watcher and not one already stopped by the empty path.
    EXPECT_TRUE(view.watcher().isWatching());
    Defaults::standard().setFlag(SettingsKey::watchFolderEnabled, false);
    EXPECT_FALSE(view.watcher().isWatching());
}

TEST_F(ContentViewTest, AWatchedDeliveryOfOneNewFileStartsARunThatNamesIt) {
    setWatch(true, dir_.path());
    ContentView& view = show();
    ASSERT_TRUE(view.watcher().isWatching());
    // Written while the watcher is running, unlike a file that was there from the start. Nothing
    // in the test calls suggestAll(): the delivery has to start the run itself.
    const QString scan = writeFile(dir_.filePath(QStringLiteral("scan.pdf")));

    EXPECT_EVENTUALLY_EQ(listedPaths(), QStringList{scan});
    EXPECT_EVENTUALLY(view.viewModel().files().first().status.is(Kind::suggested));
    EXPECT_EQ(view.viewModel().files().first().suggestedName, QStringLiteral("Named scan"));
    // One call means that the delivery was handled once. The suggester gets the name without its
    // extension: "scan.pdf" is passed as "scan" and comes back as "Named scan".
    ASSERT_EQ(suggester_->calls().size(), 1u);
    EXPECT_EQ(suggester_->calls().front().originalName, QStringLiteral("scan"));
    // A delivery never shows the notice.
    EXPECT_FALSE(view.viewModel().dropFeedback().has_value());
}

TEST_F(ContentViewTest, ResumingRescansTheWatchedFolder) {
    setWatch(true, dir_.path());
    ContentView& view = show();
    ASSERT_TRUE(view.watcher().isWatching());
    QTest::mouseClick(view.watchStrip()->pauseButton(), Qt::LeftButton);
    ASSERT_TRUE(view.watcher().isPaused());
    const QString scan = writeFile(dir_.filePath(QStringLiteral("while-paused.pdf")));
    // Writing a file while paused schedules nothing. The scan found pending after the second click
    // can therefore be put down to resuming.
    EXPECT_FALSE(view.watcher().hasPendingScan());

    QTest::mouseClick(view.watchStrip()->pauseButton(), Qt::LeftButton);
    EXPECT_FALSE(view.watcher().isPaused());
    EXPECT_TRUE(view.watcher().hasPendingScan());
    EXPECT_EVENTUALLY_EQ(listedPaths(), QStringList{scan});
    EXPECT_EVENTUALLY(view.viewModel().files().first().status.is(Kind::suggested));
}

TEST_F(ContentViewTest, AWatchedDeliveryOfListedFilesDoesNothing) {
    // Created and listed before watching is switched on, so the file reaches the window twice:
    // first by the drop, then by the watcher's first scan.
    const QString listed = writeFile(dir_.filePath(QStringLiteral("listed.pdf")));
    ContentView& view = show();
    ASSERT_TRUE(dropFiles({listed}));
    // This is the last setting written, and the one that makes a scan report files that were
    // already there. The test then waits for the watcher to know the file. Nothing visible is
    // meant to change, so without that sign the checks below could pass before the scan had run.
    setWatch(true, dir_.path(), true);
    // The first scan reports the file already there, which is listed already.
    EXPECT_EVENTUALLY(view.watcher().knownFiles().contains(listed));
    // Lets a delivery that is already queued reach the window before the test claims that there
    // was none.
    QCoreApplication::processEvents();
    EXPECT_EQ(listedPaths(), QStringList{listed});
    EXPECT_TRUE(suggester_->calls().empty());
    EXPECT_FALSE(view.viewModel().isSuggesting());
}

TEST_F(ContentViewTest, ClearRightAfterRenameAllInTheWatchedFolderBringsNoRenamedFileBack) {
    setWatch(true, dir_.path());
    ContentView& view = show();
    ASSERT_TRUE(view.watcher().isWatching());
    const QString first = writeFile(dir_.filePath(QStringLiteral("first.pdf")));
    const QString second = writeFile(dir_.filePath(QStringLiteral("second.pdf")));
    RenamerViewModel& vm = view.viewModel();
    EXPECT_EVENTUALLY_EQ(listedPaths(), (QStringList{first, second}));
    EXPECT_EVENTUALLY(vm.files().size() == 2 && vm.files()[0].status.is(Kind::suggested) &&
                      vm.files()[1].status.is(Kind::suggested));
    // Renaming puts two new names into the watched folder. To a scan they look like files that
    // have just arrived, although the window made them itself.
    ContentViewActions::renameAllAction(vm);
    ASSERT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Named first.pdf"))));
    ASSERT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Named second.pdf"))));
    // The renames were changes in the folder: their scan is still to come.
    ASSERT_EVENTUALLY(view.watcher().hasPendingScan());
    // Clear comes after the renames and before their scan. The list can no longer tell that the
    // files are known, so something else has to keep them from being delivered as new.
    vm.clear();
    // The scan must be over before the empty list means anything. Handling the remaining events
    // then gives a late delivery its chance to show.
    ASSERT_EVENTUALLY(!view.watcher().hasPendingScan());
    QCoreApplication::processEvents();
    EXPECT_TRUE(vm.files().isEmpty());
    // A file that arrives afterwards still comes.
    const QString third = writeFile(dir_.filePath(QStringLiteral("third.pdf")));
    // Keeps the test from passing with a watcher that has stopped delivering altogether.
    EXPECT_EVENTUALLY_EQ(listedPaths(), QStringList{third});
}

// MARK: revert

TEST_F(ContentViewTest, ARevertFromTheHistoryTurnsTheRowBackToPendingUnderItsOldName) {
    // Set before the window exists. The suggestion below carries a tag, so the test can follow
    // what a revert does to tags and to the name separately.
    Defaults::standard().setFlag(SettingsKey::writeFinderTags, true);
    suggester_->setAnswer([](const FileContent&, const QString& name) {
        return NameSuggestion{QStringLiteral("Invoice ") + name, {QStringLiteral("bills")}};
    });
    ContentView& view = show();
    const QString original = writeFile(dir_.filePath(QStringLiteral("scan.pdf")));
    ASSERT_TRUE(dropFiles({original}));
    RenamerViewModel& vm = view.viewModel();
    vm.suggestAll();
    EXPECT_EVENTUALLY(!vm.isSuggesting());
    ASSERT_TRUE(vm.files().first().status.is(Kind::suggested));
    // The id is how the row is recognised: the path changes with the rename and again with the
    // revert, and the id has to stay the same through both.
    const QUuid id = vm.files().first().id;
    vm.rename(id);
    const QString renamed = dir_.filePath(QStringLiteral("Invoice scan.pdf"));
    ASSERT_EQ(vm.files().first().url, renamed);
    ASSERT_TRUE(vm.files().first().status.is(Kind::renamed));

    RenameLog& log = RenameLog::shared();
    ASSERT_FALSE(log.entries().isEmpty());
    // The revert goes to the log, not to the view model, just as the history does it. The return
    // value is an optional that is empty when it worked, and the row must have changed by the time
    // the call returns.
    EXPECT_EQ(log.revert(log.entries().last().id()), std::nullopt);
    const FileItem& item = vm.files().first();
    EXPECT_EQ(item.id, id);
    EXPECT_EQ(item.url, original);
    EXPECT_TRUE(item.status.is(Kind::pending));
    EXPECT_EQ(item.suggestedName, QString());
    EXPECT_EQ(item.previousName, std::nullopt);
    // The name suggestion is gone after the revert, but the tags stay with the row.
    EXPECT_EQ(item.suggestedTags, QStringList{QStringLiteral("bills")});
    EXPECT_TRUE(QFile::exists(original));

    // After Clear a revert changes nothing in the window.
    vm.rename(id);  // not renamable while pending: nothing happens
    vm.clear();
    // Called directly with the old and new path after the list was emptied. No row matches, and
    // the call must neither fail nor add one.
    view.applyRevertedRename(original, renamed);
    EXPECT_TRUE(vm.files().isEmpty());
}

// MARK: what is heard

TEST_F(ContentViewTest, WhatTheWindowDoesIsHeardWithItsWords) {
    suggester_->setAnswer([](const FileContent&, const QString& name) {
        return NameSuggestion{QStringLiteral("Invoice ") + name, {}};
    });
    ContentView& view = show();
    // Collects what is announced from here on. It is cleared after each step, so that the
    // comparisons below contain the words of one action.
    test::Announcements heard;
    const QString a = writeFile(dir_.filePath(QStringLiteral("a.pdf")));
    const QString b = writeFile(dir_.filePath(QStringLiteral("b.pdf")));
    ASSERT_TRUE(dropFiles({a, b}));
    RenamerViewModel& vm = view.viewModel();
    auto* bar = qobject_cast<BottomBar*>(view.bottomBar());
    ASSERT_NE(bar, nullptr);

    // A run: its figures as the capsule shows them, at the start and at the end.
    ASSERT_EVENTUALLY(bar->actionButton()->isEnabled());
    bar->actionButton()->click();
    EXPECT_EVENTUALLY(!vm.isSuggesting());
    // A run of two files makes two announcements, one at the start and one at the end, and none
    // for the single files. The figures go from "0/2" to "2/2"; the rest is compared loosely
    // because it depends on the time taken.
    EXPECT_EVENTUALLY_EQ(heard.said().size(), 2);
    ASSERT_EQ(heard.said().size(), 2);
    EXPECT_TRUE(heard.said()[0].startsWith(QStringLiteral("0/2, ")))
        << heard.said()[0].toStdString();
    EXPECT_TRUE(heard.said()[1].startsWith(QStringLiteral("2/2, ")))
        << heard.said()[1].toStdString();
    EXPECT_TRUE(heard.said()[1].endsWith(QStringLiteral("s"))) << heard.said()[1].toStdString();
    heard.clear();

    // One row from the keyboard: its new name and status.
    auto* list = qobject_cast<FileListView*>(view.fileList());
    ASSERT_NE(list, nullptr);
    list->setFocus(Qt::TabFocusReason);
    ASSERT_EVENTUALLY(list->hasFocus());
    // Row 0 is a.pdf, the first file dropped. The key press below acts on the current row alone
    // and leaves b.pdf as it is, which the next step relies on.
    list->setCurrentIndex(list->fileListModel()->index(0));
    QAccessible::queryAccessibleInterface(list)->child(0);  // as a screen reader asks
    QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(heard.said(),
              QStringList{QStringLiteral("Invoice a.pdf, Renamed, Previous name: a.pdf")});
    heard.clear();

    // Rename All: how many it renamed.
    ASSERT_EVENTUALLY(bar->actionButton()->isEnabled());
    bar->actionButton()->click();
    // One of one, not one of two: a.pdf was renamed from the keyboard above, so b.pdf was the only
    // row left to rename.
    EXPECT_EQ(heard.said(), QStringList{QStringLiteral("1 of 1 renamed")});
    heard.clear();

    // A revert (the history's) and an undo (the newest open rename).
    RenameLog& log = RenameLog::shared();
    // Looks the entry up by its new path, since the shared log may hold others. There is no break,
    // so the last match would win; the path lies in this test's own folder.
    QString first;
    for (const RenameLog::Entry& entry : log.entries())
        if (entry.toPath == dir_.filePath(QStringLiteral("Invoice a.pdf"))) first = entry.id();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(log.revert(first), std::nullopt);
    // The entry for a.pdf is already reverted, so the newest rename that is still open is b.pdf's.
    // Reverting in the other order would not tell the two calls apart.
    EXPECT_EQ(log.revertLast(), std::nullopt);
    // The focused row (the first) also says what it is now.
    EXPECT_EQ(heard.said(),
              (QStringList{QStringLiteral("Reverted to a.pdf"), QStringLiteral("a.pdf, Pending"),
                           QStringLiteral("Reverted to b.pdf")}));
}

// MARK: open panel

// The names the open panel lists in the folder it shows, once it has read it.
QStringList listedInPanel(OpenPanel& panel) {
    // "listView" is the name that Qt's own file dialog gives its list. With a native dialog, or a
    // model behind a proxy, there is nothing to find and the result is empty instead of a crash.
    auto* view = panel.findChild<QListView*>(QStringLiteral("listView"));
    auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
    if (!model) return {};
    QStringList names;
    // Just the direct children of the folder shown are counted. QFileSystemModel reads folders in
    // the background, so the first call may give an incomplete list, and callers repeat it until
    // it matches.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row)
        names << model->index(row, 0, root).data().toString();
    // The default comparison is case-sensitive, which puts capitals first: "Other", "Scan.PDF",
    // "Sub", "a.pdf", "b.txt". The expected lists are written in that order and do not depend on
    // how the panel sorts.
    names.sort();
    return names;
}

// Shows `folder` in the panel by typing it into the name field, as a user does.
void goTo(OpenPanel& panel, const QString& folder) {
    // A fatal assertion in a helper such as this one returns from the helper only. The calling
    // test goes on, so callers check the panel's folder themselves afterwards.
    auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    // The panel comes up as the active window.
    ASSERT_EVENTUALLY(QApplication::activeWindow() == &panel);
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    field->clear();
    QTest::keyClicks(field, folder);
    // The completion list that opened while typing is closed first.
    if (field->completer() && field->completer()->popup()->isVisible())
        QTest::keyClick(field->completer()->popup(), Qt::Key_Escape);
    QTest::keyClick(field, Qt::Key_Return);
}

// Selects the named entries with Ctrl-clicks and presses the confirm button.
void chooseInPanel(OpenPanel& panel, const QStringList& names) {
    auto* view = panel.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(view, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(view->model());
    // Ctrl-click toggles an entry. One that was still selected from before would be switched off
    // by the click meant to choose it.
    view->clearSelection();
    for (const QString& name : names) {
        // The index is found by the full path, built from the folder the panel shows. The panel
        // must therefore have arrived in that folder before this is called.
        const QModelIndex index = model->index(QDir(panel.directory()).filePath(name));
        ASSERT_TRUE(index.isValid()) << name.toStdString();
        // visualRect() gives a place in the viewport, and an entry scrolled out of sight has none
        // that a click could reach.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view->visualRect(index).center());
    }
    auto* buttons = panel.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    ASSERT_NE(open, nullptr);
    // Checked first because a click on a disabled button is simply lost. The test would then wait
    // for the panel to close without saying why it did not.
    ASSERT_TRUE(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
}

TEST_F(ContentViewTest, TheOpenPanelChoosesFilesAndFoldersThenFoldersOnlyThenFilesAgain) {
    ContentView& view = show();
    // The panel exists once the window has appeared, and it is the process's only one.
    ASSERT_TRUE(OpenPanel::exists());
    OpenPanel& panel = OpenPanel::shared();
    EXPECT_EQ(&panel, &OpenPanel::shared());

    const QString pdf = writeFile(dir_.filePath(QStringLiteral("a.pdf")));
    writeFile(dir_.filePath(QStringLiteral("b.txt")), "text");
    // The capital extension shows that the filter ignores case. The unsupported notes.xyz is there
    // to be missing from the listing, and the files in Sub and Other show up as their folders.
    const QString upper = writeFile(dir_.filePath(QStringLiteral("Scan.PDF")));
    writeFile(dir_.filePath(QStringLiteral("notes.xyz")));
    const QString inSub = writeFile(dir_.filePath(QStringLiteral("Sub/c.pdf")));
    const QString inOther = writeFile(dir_.filePath(QStringLiteral("Other/d.pdf")));

    // "Add Files…": files and folders, several at once; the event loop goes on.
    QTest::mouseClick(view.emptyState()->addFilesButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(panel.isVisible());
    EXPECT_EQ(panel.choosing(), OpenPanel::Choosing::filesAndFolders);
    EXPECT_EQ(panel.fileMode(), QFileDialog::ExistingFiles);
    goTo(panel, dir_.path());
    EXPECT_EVENTUALLY_EQ(QDir(panel.directory()).absolutePath(), dir_.path());
    EXPECT_EVENTUALLY_EQ(
        listedInPanel(panel),
        (QStringList{QStringLiteral("Other"), QStringLiteral("Scan.PDF"), QStringLiteral("Sub"),
                     QStringLiteral("a.pdf"), QStringLiteral("b.txt")}));
    chooseInPanel(panel,
                  {QStringLiteral("a.pdf"), QStringLiteral("Scan.PDF"), QStringLiteral("Sub")});
    EXPECT_EVENTUALLY(!panel.isVisible());
    // The chosen folder is replaced by what it holds: Sub is not listed itself but contributes
    // Sub/c.pdf. The files follow in the order in which they were chosen.
    EXPECT_EQ(listedPaths(), (QStringList{pdf, upper, inSub}));
    EXPECT_TRUE(suggester_->calls().empty());
    EXPECT_FALSE(view.viewModel().isSuggesting());

    // "Select Folder…" (from the empty state; the list header's button is the other
    // way in): only folders are listed and chosen.
    view.viewModel().clear();
    // Clearing the list has brought the empty state back, and this button with it. While files are
    // listed it would not be there to click.
    QTest::mouseClick(view.emptyState()->selectFolderButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(panel.isVisible());
    EXPECT_EQ(panel.choosing(), OpenPanel::Choosing::foldersOnly);
    // No folder is entered this time: the panel is still where it was left. The same folder now
    // shows two entries, as the files are filtered out.
    EXPECT_EVENTUALLY_EQ(listedInPanel(panel),
                         (QStringList{QStringLiteral("Other"), QStringLiteral("Sub")}));
    chooseInPanel(panel, {QStringLiteral("Other")});
    EXPECT_EVENTUALLY(!panel.isVisible());
    EXPECT_EQ(listedPaths(), QStringList{inOther});

    // The mode lasts: the panel still lists folders only until "Add Files…".
    EXPECT_EQ(OpenPanel::shared().choosing(), OpenPanel::Choosing::foldersOnly);
    view.viewModel().clear();
    QTest::mouseClick(view.emptyState()->addFilesButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(panel.isVisible());
    EXPECT_EQ(panel.choosing(), OpenPanel::Choosing::filesAndFolders);
    // The same five entries as the first time: two folders and three supported files. The listing
    // is awaited because the change of mode makes the panel read the folder anew.
    EXPECT_EVENTUALLY_EQ(listedInPanel(panel).size(), 5);

    // Cancelling changes nothing and shows no notice.
    panel.reject();
    EXPECT_EVENTUALLY(!panel.isVisible());
    EXPECT_TRUE(view.viewModel().files().isEmpty());
    EXPECT_FALSE(view.viewModel().dropFeedback().has_value());
}

// Types `text` into the panel's name field, closing the completion list it opens unless
// told to leave it open.
void typeInPanel(OpenPanel& panel, const QString& text, bool closeCompletion = true) {
    auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    ASSERT_EVENTUALLY(QApplication::activeWindow() == &panel);
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // The old text is removed with keys, so the field gets the same events as from a user.
    // Leftover text would otherwise become part of the path.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    if (!closeCompletion) {
        // The caller wants to test with the completion list open. If it had not appeared, the case
        // would silently repeat the one with a closed list.
        ASSERT_TRUE(field->completer() && field->completer()->popup()->isVisible());
    } else if (field->completer() && field->completer()->popup()->isVisible()) {
        QTest::keyClick(field->completer()->popup(), Qt::Key_Escape);
    }
    // Escape goes to the completion list and not to the dialog, where it would cancel the whole
    // panel. This makes sure that the panel has survived the typing.
    ASSERT_TRUE(panel.isVisible());
}

// Return where the keyboard is: in the completion list while it is open (it holds the
// keyboard then), else in the name field.
void pressReturnInPanel(OpenPanel& panel) {
    // While a popup is open, the application routes keys to it. Sending Return to the field
    // instead would skip the very path a user takes.
    QWidget* list = QApplication::activePopupWidget();
    QTest::keyClick(list ? list : panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                    Qt::Key_Return);
}

void pressOpen(OpenPanel& panel) {
    auto* buttons = panel.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    ASSERT_TRUE(open && open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
}

TEST_F(ContentViewTest, TheOpenPanelIsFinishedFromTheKeyboardAndLeavesTheWindowUsable) {
    ContentView& view = show();
    OpenPanel& panel = OpenPanel::shared();
    const QString inSub = writeFile(dir_.filePath(QStringLiteral("Sub/c.pdf")));
    const QString inOther = writeFile(dir_.filePath(QStringLiteral("Other/d.pdf")));
    const QString top = writeFile(dir_.filePath(QStringLiteral("a.pdf")));
    RenamerViewModel& vm = view.viewModel();

    // "Select Folder…": a typed folder and Return choose that folder, with the completion
    // list open or closed; so does Open.
    const struct {
        const char* folder;
        bool withReturn;
        bool completionOpen;
        QString listed;
    } folderCases[] = {{"Sub", true, false, inSub},
                       {"Other", false, false, inOther},
                       {"Sub", true, true, inSub}};
    for (const auto& c : folderCases) {
        SCOPED_TRACE(std::string(c.folder) + (c.completionOpen ? ", completion open" : ""));
        vm.clear();
        // From the keyboard: the button, then Space.
        QAbstractButton* selectFolder = view.emptyState()->selectFolderButton();
        // The previous turn left a file in the list. The button becomes visible again only after
        // clear() has brought the empty state back, and a hidden widget cannot take the focus.
        ASSERT_EVENTUALLY(selectFolder->isVisible());
        view.activateWindow();
        ASSERT_EVENTUALLY(QApplication::activeWindow() == &view);
        selectFolder->setFocus(Qt::TabFocusReason);
        QTest::keyClick(selectFolder, Qt::Key_Space);
        ASSERT_EVENTUALLY(panel.isVisible());
        // Not modal: the window it was begun from still takes the mouse and the keyboard.
        EXPECT_EQ(panel.windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The flag is turned around: completionOpen asks for the list to stay, while the helper's
        // parameter asks for it to be closed.
        typeInPanel(panel, dir_.filePath(QString::fromLatin1(c.folder)), !c.completionOpen);
        if (c.withReturn)
            pressReturnInPanel(panel);
        else
            pressOpen(panel);
        EXPECT_EVENTUALLY(!panel.isVisible());
        // A folder typed into the panel is expanded just like one that was clicked, so the file
        // inside it is expected and not the folder.
        EXPECT_EQ(listedPaths(), QStringList{c.listed});
        // No list of the panel is left open, holding the keyboard; the window it was begun
        // from is the active one again, the keyboard in the list (the button it was on went
        // with the empty state), and Tab goes on from there.
        EXPECT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
        EXPECT_EVENTUALLY(QApplication::activeWindow() == &view);
        EXPECT_EVENTUALLY(view.fileList()->hasFocus());
        // Sent to whatever has the focus, not to the list by name. If the focus had been lost with
        // the button, there would be no widget to send it to.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_FALSE(view.fileList()->hasFocus());
        EXPECT_TRUE(view.isAncestorOf(QApplication::focusWidget()));
    }

    // "Add Files…": Return on a typed folder enters it, Return on a typed file chooses it.
    vm.clear();
    QTest::mouseClick(view.emptyState()->addFilesButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(panel.isVisible());
    typeInPanel(panel, dir_.path());
    pressReturnInPanel(panel);
    // Return on a folder means something else here than under "Select Folder…": the panel goes
    // into it and stays open. The file name typed next is relative, so it depends on having
    // arrived.
    EXPECT_EVENTUALLY_EQ(QDir(panel.directory()).absolutePath(), dir_.path());
    EXPECT_TRUE(panel.isVisible());
    typeInPanel(panel, QStringLiteral("a.pdf"));
    pressReturnInPanel(panel);
    EXPECT_EVENTUALLY(!panel.isVisible());
    EXPECT_EQ(listedPaths(), QStringList{top});

    // Open chooses a typed folder rather than entering it.
    vm.clear();
    view.chooseFiles();
    ASSERT_EVENTUALLY(panel.isVisible());
    typeInPanel(panel, dir_.filePath(QStringLiteral("Other")));
    pressOpen(panel);
    EXPECT_EVENTUALLY(!panel.isVisible());
    EXPECT_EQ(listedPaths(), QStringList{inOther});

    // While the panel is open the window's own buttons work.
    view.chooseFiles();
    ASSERT_EVENTUALLY(panel.isVisible());
    // A mouse click on the main window while the panel is up. With a modal panel the click would
    // be blocked and the flag would stay down.
    QTest::mouseClick(topBar()->historyButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(AppUIState::shared().showingHistory());

    // Assistive tools list the panel while it is open, and no longer once it closed.
    auto listsPanel = [&] {
        // Qt offers the application as the root of the accessibility tree, with the top-level
        // windows as its children. A panel that is closed but kept alive must not be found among
        // them, even though the object still exists.
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        for (int i = 0; application && i < application->childCount(); ++i)
            if (application->child(i) && application->child(i)->object() == &panel) return true;
        return false;
    };
    EXPECT_TRUE(listsPanel());
    panel.reject();
    EXPECT_EVENTUALLY(!panel.isVisible());
    EXPECT_EVENTUALLY(!listsPanel());
    // And it opens again, where it was.
    view.chooseFolder();
    ASSERT_EVENTUALLY(panel.isVisible());
    // The panel is the same object as before and keeps its folder. Being reopened for folders does
    // not send it elsewhere.
    EXPECT_EQ(QDir(panel.directory()).absolutePath(), dir_.path());
    EXPECT_TRUE(listsPanel());
    panel.reject();
}

// Every accessibility update goes to assistive tools through the panel's gate (Qt sends
// none on the offscreen platform, so the updates its controls send are given there here).
TEST_F(ContentViewTest, TheClosedOpenPanelSaysNothingToAssistiveTools) {
    ContentView& view = show();
    OpenPanel& panel = OpenPanel::shared();
    QList<QObject*> heard;
    // The listener holds a reference to the local list, so it must not outlive this test. The
    // guard declared below removes it, also when a fatal assertion leaves early, and does so
    // before the list is destroyed.
    OpenPanel::setAccessibilityListenerForTesting(
        [&](QAccessibleEvent* event) { heard << event->object(); });
    struct Listening {
        ~Listening() { OpenPanel::setAccessibilityListenerForTesting({}); }
    } listening;
    auto* lookIn = panel.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    auto* listing = panel.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_TRUE(lookIn && listing);
    // What the "Look in" box and the listing send as the folder they show changes.
    auto panelChanges = [&] {
        // Starts from nothing each time, so the result counts the events of this call: three are
        // sent, three arrive while the panel is open and none once it is closed.
        heard.clear();
        QAccessibleValueChangeEvent value(lookIn, lookIn->currentText());
        OpenPanel::deliverAccessibilityUpdate(&value);
        QAccessibleEvent name(lookIn, QAccessible::NameChanged);
        OpenPanel::deliverAccessibilityUpdate(&name);
        QAccessibleEvent selection(listing, QAccessible::Selection);
        OpenPanel::deliverAccessibilityUpdate(&selection);
        return heard.size();
    };

    view.chooseFiles();
    ASSERT_EVENTUALLY(panel.isVisible());
    EXPECT_EQ(panelChanges(), 3);
    panel.reject();
    ASSERT_EVENTUALLY(!panel.isVisible());
    EXPECT_EQ(panelChanges(), 0);
    // Its going is told; the window goes on being heard.
    heard.clear();
    // The panel is already closed at this point, yet this event has to pass. Without it a screen
    // reader would not learn that the panel has gone.
    QAccessibleEvent hidden(&panel, QAccessible::ObjectHide);
    OpenPanel::deliverAccessibilityUpdate(&hidden);
    // An event from outside the panel, sent while the panel is closed. The gate must hold back the
    // panel's own controls and leave the rest of the window alone.
    QAccessibleEvent focus(view.topBar(), QAccessible::Focus);
    OpenPanel::deliverAccessibilityUpdate(&focus);
    EXPECT_EQ(heard, (QList<QObject*>{&panel, view.topBar()}));
}

TEST_F(ContentViewTest, TheOpenPanelOffersEverySupportedExtension) {
    const QStringList patterns = OpenPanel::nameFilterPatterns();
    // One more count to keep in step with the supported extensions: 38 patterns here, while
    // supportedTypeCount() gives 35. The two are different figures, so a change to one need not
    // change the other.
    EXPECT_EQ(patterns.size(), 38);
    EXPECT_TRUE(patterns.contains(QStringLiteral("*.pdf")));
    EXPECT_TRUE(patterns.contains(QStringLiteral("*.docx")));
    EXPECT_TRUE(patterns.contains(QStringLiteral("*.heic")));
}

// MARK: folder access

TEST_F(ContentViewTest, ARenameInAFolderWithoutWritePermissionAsksOnceThenSaysSo) {
    ContentView& view = show();
    test::OpenTempDir open;
    const QString folder = open.filePath(QStringLiteral("locked"));
    const QString first = writeFile(folder + QStringLiteral("/first.pdf"));
    const QString second = writeFile(folder + QStringLiteral("/second.pdf"));
    test::AsOrdinaryUser::own(folder);
    ASSERT_TRUE(dropFiles({first, second}));
    RenamerViewModel& vm = view.viewModel();
    // The run has to end before the folder is locked, because a rename needs a suggested name.
    // What fails later is then the rename and nothing before it.
    vm.suggestAll();
    EXPECT_EVENTUALLY(!vm.isSuggesting());
    test::setWritable(folder, false);
    locked_ << folder;

    // Watches for the modal access panel, notes what it shows and cancels it.
    struct Seen {
        // What the panel showed is copied while it is open and checked after it has gone.
        QString directory, message, confirm;
        QFileDialog::FileMode mode;
        bool dirsOnly;
    };
    QList<Seen> seen;
    // The access panel is modal: renameAllAction() does not return until it is closed, so the test
    // cannot click it in the normal course. The timer fires inside the panel's own event loop and
    // does the clicking from there.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* panel = qobject_cast<FolderAccessPanel*>(QApplication::activeModalWidget());
        // The timer comes round every 10 ms and may find the same panel more than once. The
        // property marks a panel as handled, so that the count below is the number of panels and
        // not of ticks.
        if (!panel || !panel->isVisible() || panel->property("seen").toBool()) return;
        panel->setProperty("seen", true);
        auto* buttons = panel->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* confirm = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        seen.append({QDir(panel->directory()).absolutePath(), panel->messageLabel()->text(),
                     confirm ? confirm->text() : QString(), panel->fileMode(),
                     panel->testOption(QFileDialog::ShowDirsOnly)});
        // Closing it one way or the other is essential. If the button were not found and nothing
        // rejected the panel, the rename would wait for ever.
        QPushButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        if (cancel)
            QTest::mouseClick(cancel, Qt::LeftButton);
        else
            panel->reject();
    });
    watch.start();
    {
        // Permission bits do not hold back a superuser, so the rename runs inside this object's
        // scope. The scope ends before the results are checked.
        test::AsOrdinaryUser user;
        ContentViewActions::renameAllAction(vm);
    }
    watch.stop();

    // Two files in one folder, one question. The refusal counts for the second file too, which
    // fails with the same message and without another panel.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].directory, folder);
    EXPECT_EQ(seen[0].message,
              QStringLiteral("To rename files here, allow access to this folder."));
    EXPECT_EQ(seen[0].confirm, QStringLiteral("Allow"));
    EXPECT_EQ(seen[0].mode, QFileDialog::Directory);
    EXPECT_TRUE(seen[0].dirsOnly);
    const QString refused = QStringLiteral("No permission to rename in this folder.");
    ASSERT_EQ(vm.files().size(), 2);
    for (const FileItem& item : vm.files())
        EXPECT_EQ(item.status, FileItem::Status::failed(refused));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
}

TEST_F(ContentViewTest, AllowingTheShownFolderLetsTheRenameThrough) {
    ContentView& view = show();
    test::OpenTempDir open;
    const QString folder = open.filePath(QStringLiteral("locked"));
    const QString file = writeFile(folder + QStringLiteral("/scan.pdf"));
    test::AsOrdinaryUser::own(folder);
    ASSERT_TRUE(dropFiles({file}));
    RenamerViewModel& vm = view.viewModel();
    vm.suggestAll();
    EXPECT_EVENTUALLY(!vm.isSuggesting());
    test::setWritable(folder, false);
    // Recorded at once, so that TearDown() restores the permission however the test ends.
    locked_ << folder;

    // Counted so the test can show that the rename went through after one question, and did not
    // ask again once access was given.
    int asked = 0;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* panel = qobject_cast<FolderAccessPanel*>(QApplication::activeModalWidget());
        if (!panel || !panel->isVisible() || panel->property("seen").toBool()) return;
        panel->setProperty("seen", true);
        ++asked;
        // The grant is what lets the ordinary user write there.
        test::setWritable(folder, true);
        auto* buttons = panel->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        // Open is the dialog's standard button for accepting, which this panel labels "Allow". No
        // folder is selected first: accepting the one it shows must be enough.
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    watch.start();
    {
        test::AsOrdinaryUser user;
        // Returns after the panel has been answered. The rename that had to ask must then go on by
        // itself, as nothing here calls it a second time.
        vm.rename(vm.files().first().id);
    }
    watch.stop();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(vm.files().first().status.is(Kind::renamed));
    EXPECT_EQ(vm.files().first().url, folder + QStringLiteral("/Named scan.pdf"));
    // The grant is stored under the folder's path and not under that of the file, so it covers
    // other files in the same folder.
    EXPECT_TRUE(FolderAccess::storedBookmarks().contains(folder));
}

// MARK: top bar

TEST_F(ContentViewTest, TheFilenameLanguagePickerListsItsOptionsAndIsDisabledWhileSuggesting) {
    ContentView& view = show();
    TopBar::LanguagePicker* picker = topBar()->languagePicker();
    EXPECT_EQ(picker->toolTip(), QStringLiteral("Filename language"));
    EXPECT_EQ(picker->caption(), QStringLiteral("Filename language:"));
    EXPECT_EQ(picker->selectedName(), QStringLiteral("Auto"));
    EXPECT_FALSE(picker->isBordered());

    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_EVENTUALLY(picker->isPresented());
    QStringList names;
    for (PopoverPickerRow* row : picker->rows()) names << row->name();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Auto"), QStringLiteral("System"),
                                  QStringLiteral("English"), QStringLiteral("Español"),
                                  QStringLiteral("Nederlands")}));
    // Row 1 is "System", after "Auto" at 0. The index depends on the order checked just above.
    QTest::mouseClick(picker->rows().at(1), Qt::LeftButton);
    EXPECT_EVENTUALLY(!picker->isPresented());
    // The system option is stored as such, not the language it resolves to.
    EXPECT_TRUE(view.viewModel().filenameLanguageOption().isSystem());
    EXPECT_EQ(picker->selectedName(), QStringLiteral("System"));

    // While a run goes, the picker is disabled; History and Settings are not.
    auto gated = std::make_shared<test::FakeNameSuggester>(true);
    // This suggester holds its answers back until releaseAll(), which keeps the run going for as
    // long as the test needs. The old view has to go as well, because it was built with the
    // previous suggester.
    suggester_ = gated;
    view_.reset();
    ContentView& running = show();
    ASSERT_TRUE(dropFiles({writeFile(dir_.filePath(QStringLiteral("a.pdf")))}));
    running.viewModel().suggestAll();
    ASSERT_TRUE(running.viewModel().isSuggesting());
    EXPECT_FALSE(topBar()->languagePicker()->isEnabled());
    EXPECT_TRUE(topBar()->historyButton()->isEnabled());
    EXPECT_TRUE(topBar()->settingsButton()->isEnabled());
    gated->releaseAll();
    EXPECT_EVENTUALLY(!running.viewModel().isSuggesting());
    // The picker is usable again as soon as the run has ended, without a further wait.
    EXPECT_TRUE(topBar()->languagePicker()->isEnabled());
}

TEST_F(ContentViewTest, TheTopBarLaysOutAsDesignedAndLetsPressesOnItsEmptySpaceThrough) {
    ContentView& view = show();
    TopBar* bar = topBar();
    EXPECT_EQ(bar->height(), 52);  // 12 above and below a 28-point button
    EXPECT_EQ(bar->lockup()->x(), 16 + 64 + 12);
    // 20 × 0.79 is 15.8, which rounds to 16.
    EXPECT_EQ(bar->lockup()->height(), qRound(20 * 0.79));
    // QRect::right() is the last column inside the rectangle, hence the extra 1. In a bar 1080
    // wide it is 1063, which leaves columns 1064 to 1079, 16 in all.
    EXPECT_EQ(bar->settingsButton()->geometry().right(), bar->width() - 16 - 1);
    // The same correction in a gap: with right() at 1023 and the next button at 1036, 1036 - 1023
    // - 1 gives 12 free columns.
    EXPECT_EQ(bar->settingsButton()->x() - bar->historyButton()->geometry().right() - 1, 12);
    EXPECT_EQ(bar->historyButton()->toolTip(), QStringLiteral("History"));
    EXPECT_EQ(bar->settingsButton()->toolTip(), QStringLiteral("Settings"));
    EXPECT_EQ(bar->historyButton()->systemName(), QStringLiteral("clock.arrow.circlepath"));
    EXPECT_EQ(bar->settingsButton()->systemName(), QStringLiteral("gearshape"));

    // Presses on the empty space, the window buttons' room included, reach the window.
    struct Catcher : QObject {
        // Counts presses that arrive at the window. Qt hands a mouse press that a widget ignores
        // on to its parent, so one on empty space climbs up to the view. The filter returns false
        // and leaves the event to be handled as usual.
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress) ++presses;
            return false;
        }
    } catcher;
    view.installEventFilter(&catcher);
    for (QPoint empty : {QPoint(40, 26), QPoint(bar->width() / 2, 26)}) {
        // QTest sends the event to the widget it is given, so the one really under the point has
        // to be found first. childAt() is null where the bar has no child, and the press then goes
        // to the bar itself. The position is converted to match.
        QWidget* under = bar->childAt(empty);
        QTest::mousePress(under ? under : bar, Qt::LeftButton, {},
                          under ? under->mapFrom(bar, empty) : empty);
        QTest::mouseRelease(under ? under : bar, Qt::LeftButton, {},
                            under ? under->mapFrom(bar, empty) : empty);
    }
    // One for each point. A label or spacer that kept its press would lower the count, and the
    // window could no longer be moved from there.
    EXPECT_EQ(catcher.presses, 2);

    // Settings raises its flag.
    QTest::mouseClick(bar->settingsButton(), Qt::LeftButton);
    EXPECT_TRUE(AppUIState::shared().showingSettings());
    EXPECT_NE(view.settingsSheet(), nullptr);
}

TEST_F(ContentViewTest, TextsFollowTheInterfaceLanguageExceptThoseShownAsWritten) {
    ContentView& view = show();
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("nl"));
    EXPECT_EVENTUALLY_EQ(view.emptyState()->titleLabel()->text(),
                         QStringLiteral("Zet je bestanden hier neer"));
    // This caption stays English while the interface is Dutch. The name of the chosen option
    // beside it is translated, so the two are checked together.
    EXPECT_EQ(topBar()->languagePicker()->caption(), QStringLiteral("Filename language:"));
    EXPECT_EQ(topBar()->languagePicker()->selectedName(), QStringLiteral("Automatisch"));
    // A fixed language is shown by its own name, whatever the interface language: "Español" and
    // not the Dutch word for it.
    EXPECT_EQ(
        TopBar::filenameLanguageLabel(FilenameLanguageOption::fixed(FilenameLanguage::spanish)),
        QStringLiteral("Español"));
    EXPECT_EQ(view.emptyState()->footnoteLabel()->text(),
              QStringLiteral("Orvik ondersteunt 35+ bestandstypen"));
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("es"));
    EXPECT_EVENTUALLY_EQ(view.emptyState()->addFilesButton()->text(),
                         QStringLiteral("Añadir archivos…"));
    // Back to the first language in the same window, which shows that the texts are looked up
    // again and not translated from what they last said.
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("en"));
    EXPECT_EVENTUALLY_EQ(view.emptyState()->addFilesButton()->text(), QStringLiteral("Add Files…"));
}

// MARK: the window as a whole

TEST_F(ContentViewTest, TheWindowRefusesToShrinkBelowItsMinimum) {
    ContentView& view = show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Orvik"));
    EXPECT_EQ(view.minimumSize(), QSize(760, 520));
    // Smaller in both directions, so both limits are tested. QWidget raises a requested size to
    // its minimum.
    view.resize(500, 300);
    EXPECT_EVENTUALLY_EQ(view.size(), QSize(760, 520));
    // Everything the window holds fits at its minimum, the notice and the strip included.
    setWatch(true, dir_.path());
    view.viewModel().setDropFeedback(RenamerViewModel::DropFeedback::nothingRenameable);
    EXPECT_EVENTUALLY_EQ(noticeReveal()->progress(), 1.0);
    // The layout's own minimum is what the contents need. If it were above 760 by 520, the
    // controls would be squeezed or cut at the smallest size the user can choose. The notice is
    // fully open by now; half open, it would need less height and hide a problem.
    const QSize needed = view.layout()->minimumSize();
    EXPECT_LE(needed.width(), 760);
    EXPECT_LE(needed.height(), 520);
    EXPECT_EQ(view.size(), QSize(760, 520));
}

TEST_F(ContentViewTest, TheFlagsPresentAndCloseTheSheets) {
    ContentView& view = show();
    SheetHost* host = SheetHost::of(&view);

    // The History button raises the flag, which presents the history sheet.
    QTest::mouseClick(topBar()->historyButton(), Qt::LeftButton);
    EXPECT_TRUE(AppUIState::shared().showingHistory());
    ASSERT_NE(view.historySheet(), nullptr);
    EXPECT_EQ(host->topSheet(), view.historySheet());

    // Escape closes it and lowers the flag.
    QTest::keyClick(host->topSheet(), Qt::Key_Escape);
    // The flag and the sheet work in both directions: closing the sheet lowers the flag, and
    // lowering the flag closes the sheet. If it stayed up, raising it again would be no change and
    // the sheet could not be opened a second time.
    EXPECT_FALSE(AppUIState::shared().showingHistory());
    EXPECT_EQ(view.historySheet(), nullptr);

    // A flag lowered elsewhere closes its sheet.
    AppUIState::shared().setShowingSettings(true);
    ASSERT_NE(view.settingsSheet(), nullptr);
    // The view lets go of the sheet at once, but the object is deleted a little later from the
    // event loop. QPointer turns null when that happens, so the test can look at the closed sheet
    // first and then wait for its end.
    QPointer<Sheet> settings = view.settingsSheet();
    AppUIState::shared().setShowingSettings(false);
    EXPECT_EQ(view.settingsSheet(), nullptr);
    EXPECT_FALSE(settings->isOpen());
    EXPECT_EVENTUALLY(settings.isNull());

    // "View all" opens the formats sheet; closing it leaves the empty state as it was.
    QTest::mouseClick(view.emptyState()->viewAllButton(), Qt::LeftButton);
    // The formats sheet has its flag in the view and not in AppUIState, so it is asked there.
    EXPECT_TRUE(view.showingFormats());
    ASSERT_NE(view.formatsSheet(), nullptr);
    view.formatsSheet()->dismiss();
    EXPECT_FALSE(view.showingFormats());
    EXPECT_EQ(view.formatsSheet(), nullptr);
    EXPECT_TRUE(shown(view.emptyState()));
}

TEST_F(ContentViewTest, AFlagRaisedBeforeTheWindowAppearsPresentsItsSheetOnAppear) {
    make();
    // Raised while the view exists but has not been shown. The sheet must wait for the window, and
    // the window must look at the flag on appearing, as no change signal will come any more.
    AppUIState::shared().setShowingHistory(true);
    EXPECT_EQ(view_->historySheet(), nullptr);
    ContentView& view = show();
    ASSERT_NE(view.historySheet(), nullptr);
    EXPECT_EQ(SheetHost::of(&view)->topSheet(), view.historySheet());
}

TEST_F(ContentViewTest, EveryControlAndTextCanBeFoundByAssistiveTools) {
    setWatch(true, QStringLiteral("/srv/archive/Inbox"));
    ContentView& view = show();
    view.viewModel().setDropFeedback(RenamerViewModel::DropFeedback::nothingRenameable);
    // Hidden widgets are skipped below. The notice's texts and its button would be missing from
    // the names if the section were not open yet.
    EXPECT_EVENTUALLY_EQ(noticeReveal()->progress(), 1.0);
    QStringList names;
    for (QWidget* widget : view.findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        const QString name = accessible->text(QAccessible::Name);
        // Each visible widget needs an accessible interface, but a name is required just of
        // buttons and labels. Plain containers may go without one.
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget)) {
            EXPECT_FALSE(name.isEmpty()) << widget->metaObject()->className();
            names << name;
        }
    }
    for (const QString& expected :
         {QStringLiteral("Filename language: Auto"), QStringLiteral("History"),
          QStringLiteral("Settings"), QStringLiteral("Inbox"), QStringLiteral("is being watched"),
          QStringLiteral("Active"), QStringLiteral("Pause"),
          QStringLiteral("Nothing here Orvik can rename."),
          QStringLiteral("Orvik supports 35+ file types"), QStringLiteral("Dismiss"),
          QStringLiteral("Drop your files here"), QStringLiteral("Add Files…"),
          QStringLiteral("Select Folder…"), QStringLiteral("View all")}) {
        EXPECT_TRUE(names.contains(expected)) << expected.toStdString();
    }
    // The wordmark is painted: it carries its text too.
    auto* lockup = QAccessible::queryAccessibleInterface(topBar()->lockup());
    EXPECT_EQ(lockup->text(QAccessible::Name), QStringLiteral("orvik"));
}

TEST_F(ContentViewTest, TheSectionsHaveTheDesignsSizesAndColours) {
    setWatch(true, QStringLiteral("/srv/archive/Inbox"));
    ContentView& view = show();
    view.viewModel().setDropFeedback(RenamerViewModel::DropFeedback::nothingRenameable);
    ASSERT_EVENTUALLY(noticeReveal()->progress() == 1.0);
    QCoreApplication::processEvents();
    // One picture serves the colour checks that follow, so the notice has to be fully open and the
    // layout settled before it is taken. Geometry is read from the widgets and must still match
    // it.
    const QImage image = test::grabbed(view);
    // Takes a point in the widget's own coordinates and reads it from the picture of the whole
    // window. This way the background showing through a widget is measured too.
    auto at = [&](QWidget* widget, QPoint point) {
        return image.pixelColor(widget->mapTo(&view, point));
    };
    auto expectColour = [&](const QColor& actual, const QColor& expected, const char* what) {
        EXPECT_TRUE(test::near(actual, expected)) << what << ": " << test::describe(actual);
    };

    // The window background, the strip and the notice across the whole width.
    expectColour(image.pixelColor(4, view.height() - 4), Palette::windowBackground, "window");
    WatchStrip* strip = view.watchStrip();
    EXPECT_EQ(strip->width(), view.width());
    expectColour(at(strip, {2, 2}), Palette::surfaceHover, "watch strip");
    EXPECT_EQ(strip->nameLabel()->font().weight(), QFont::Medium);
    {
        // The symbol's darkest pixel is its stroke colour.
        const QRect symbol =
            strip->findChild<QWidget*>()->geometry().translated(strip->mapTo(&view, QPoint()));
        // Starts at white, the lightest value, so that a darker pixel replaces it. Smoothed edges
        // mix with the background and are lighter than the stroke itself. The symbol is taken to
        // be the strip's first child widget; one created before it would be measured instead.
        QColor darkest = Qt::white;
        for (int y = symbol.top(); y <= symbol.bottom(); ++y)
            for (int x = symbol.left(); x <= symbol.right(); ++x)
                if (image.pixelColor(x, y).lightness() < darkest.lightness())
                    darkest = image.pixelColor(x, y);
        EXPECT_TRUE(test::near(darkest, Palette::textSecondary, 20)) << test::describe(darkest);
    }
    EXPECT_EQ(strip->pauseButton()->geometry().right(), strip->width() - 16 - 1);
    EXPECT_EQ(strip->height(), strip->pauseButton()->height() + 12);
    DropFeedbackNotice* notice = view.dropFeedbackNotice();
    EXPECT_EQ(notice->width(), view.width());
    expectColour(at(notice, {2, 2}), Palette::surfaceHover, "notice");
    EXPECT_EQ(notice->dismissButton()->geometry().right(), notice->width() - 16 - 1);
    // The strip under the top bar, the notice under the strip, each a gap apart.
    EXPECT_EQ(strip->mapTo(&view, QPoint()).y(), view.topBar()->height() + 8);
    EXPECT_EQ(notice->mapTo(&view, QPoint()).y(),
              strip->mapTo(&view, QPoint(0, strip->height())).y() + 8);

    // The drop zone: a #F8FAFC card 16 in from its section, the tile and the buttons.
    EmptyState* empty = view.emptyState();
    // The 16 pixels lie within the section, so cardRect() is compared with the section's own
    // rectangle shrunk on four sides. The probes below rely on it: x = 6 falls in the padding,
    // outside the card.
    const QRect card = empty->cardRect();
    EXPECT_EQ(card, empty->rect().adjusted(16, 16, -16, -16));
    expectColour(at(empty, card.center() + QPoint(0, card.height() / 3)), Palette::surface, "card");
    // One pixel inside the card's rectangle, yet the window's colour is expected: the rounding
    // cuts the corner away. A square corner would show the card's surface here.
    expectColour(at(empty, {card.left() + 1, card.top() + 1}), Palette::windowBackground,
                 "rounded corner");
    expectColour(at(empty, {6, card.center().y()}), Palette::windowBackground, "padding");
    EXPECT_EQ(empty->addFilesButton()->buttonStyle().fill, Palette::accent);
    EXPECT_EQ(empty->selectFolderButton()->buttonStyle().border, Palette::border);
    EXPECT_EQ(empty->titleLabel()->font().italic(), true);
    EXPECT_EQ(Fonts::designPoints(empty->titleLabel()->font()), 26);
    EXPECT_EQ(empty->viewAllButton()->label().first().underline, true);
}

// MARK: screenshots

TEST_F(ContentViewTest, Screenshots) {
    ContentView& view = show();
    EXPECT_TRUE(test::saveScreenshots(view, QStringLiteral("main-window-empty")));

    FileDrag drag(view, {writeFile(dir_.filePath(QStringLiteral("a.pdf")))});
    ASSERT_TRUE(drag.enter(centreOf(view.emptyState(), &view)));
    // Taken between enter() and drop() or leave(), the one time the outline is visible. The leave
    // that follows keeps it out of the next pictures.
    EXPECT_TRUE(test::saveScreenshots(view, QStringLiteral("main-window-drag-hovering")));
    drag.leave();

    view.viewModel().setDropFeedback(RenamerViewModel::DropFeedback::nothingRenameable);
    // The picture has to show the finished notice and not a frame of its animation. For the same
    // reason its closing is awaited before the strip is added.
    EXPECT_EVENTUALLY_EQ(noticeReveal()->progress(), 1.0);
    EXPECT_TRUE(test::saveScreenshots(view, QStringLiteral("main-window-notice")));
    view.dismissUnsupportedNotice();
    EXPECT_EVENTUALLY(!shown(view.dropFeedbackNotice()));

    setWatch(true, QStringLiteral("/srv/archive/Inbox"));
    QCoreApplication::processEvents();  // the layout follows the new texts
    EXPECT_TRUE(test::saveScreenshots(view, QStringLiteral("main-window-watch-active")));
    QTest::mouseClick(view.watchStrip()->pauseButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::saveScreenshots(view, QStringLiteral("main-window-watch-paused")));

    AppUIState::shared().setShowingHistory(true);
    EXPECT_TRUE(test::saveScreenshots(view, QStringLiteral("main-window-sheet")));
    // Lowered before the files are dropped, so that the sheet does not cover the list in the last
    // picture. The watch settings stay, and the strip is part of that picture.
    AppUIState::shared().setShowingHistory(false);

    // The list's sections in place of the empty state, the strip above them.
    ASSERT_TRUE(dropFiles({writeFile(dir_.filePath(QStringLiteral("invoice.pdf"))),
                           writeFile(dir_.filePath(QStringLiteral("notes.txt")), "notes"),
                           writeFile(dir_.filePath(QStringLiteral("photo.jpg")), "jpeg")}));
    // The list has just taken the place of the empty state. Handling the posted layout events
    // first gives its sections their final sizes.
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::saveScreenshots(view, QStringLiteral("main-window-list")));
}

}  // namespace
}  // namespace orvik
