/*
 * Checks the main window's commands by real key presses and by triggering their actions, and looks
 * at what changed on disk, in the shared rename history and in the open sheets. Undo is the
 * delicate one: in a text field it may touch only the typing, beneath a sheet it reverts no
 * rename, and elsewhere it reverts the newest rename still open. The outcome therefore depends on
 * the focus, which each test sets and waits for before it presses a key. The history, the defaults
 * and AppUIState are shared across the process, so the fixtures reset state first and tests clear
 * the flags they set. The last fixture leaves out the window so that its test can hold back the
 * server's answer.
 */
#include "app/window_commands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/main_window.h"
#include "app/root_view.h"
#include "app/update_outcome_view.h"
#include "app_test_support.h"
#include "fixtures/http_fixtures.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"
#include "ui/main_window/content_view.h"
#include "ui/main_window/file_list/file_list_view.h"
#include "ui/main_window/file_list/name_editor.h"
#include "ui/settings/settings_pane.h"
#include "ui/settings/settings_view.h"
#include "ui/shared/app_ui_state.h"
#include "ui/shared/sheet_close_button.h"
#include "ui/shared/sheet_host.h"
#include "workflow/rename_log.h"

namespace orvik {
namespace {

using test::waitFor;

// Gives each test an active main window with an additional line edit in it, a folder for renamed
// files and an updater that comes from test::idleUpdater().
class WindowCommandsTest : public ::testing::Test {
protected:
    WindowCommandsTest() {
        test::freshDefaults();
        Defaults::standard().setFlag(SettingsKey::hasCompletedOnboarding, true);
        // The settings flag is shared and could still be set from an earlier test; it is cleared
        // before the window exists to react to it.
        AppUIState::shared().setShowingSettings(false);
        window = std::make_unique<MainWindow>(test::makeRoot(finder), *updater);
        // Added before show(), so it becomes visible together with the window. The content view is
        // its parent and deletes it, which is why the fixture holds a plain pointer.
        field = new QLineEdit(window->rootView()->contentView());
        field->setGeometry(200, 200, 300, 28);
        window->show();
        window->activateWindow();
        // Focus and window shortcuts work only in the active window, so the key presses in the
        // tests depend on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A file renamed from `from` to `to` in the folder, recorded in the shared history.
    void renamed(const QString& from, const QString& to) {
        // Only the file under its new name is written. The old name never existed on disk, so
        // finding it later proves that a revert moved the file there.
        QFile file(folder.filePath(to));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        RenameLog::shared().record(folder.filePath(from), folder.filePath(to));
    }

    bool exists(const QString& name) const { return QFile::exists(folder.filePath(name)); }
    // An entry is open as long as it has no undoneAt time. Index 0 is the oldest: after First.pdf
    // and then Second.pdf are recorded, Second.pdf is entry 1.
    bool isOpen(qsizetype index) const {
        return !RenameLog::shared().entries().at(index).undoneAt.has_value();
    }
    void focusOutsideAnyField() {
        // The content view is not a text field, so a Ctrl+Z sent to the focus widget from here is
        // meant for the renames.
        window->rootView()->contentView()->setFocus();
        ASSERT_TRUE(waitFor([&] { return !field->hasFocus(); }));
    }
    void pressUndo() {
        // The focus is looked up at each press, because sheets and tests move it between presses.
        // With no focus widget the window itself gets the key, since keyClick() needs a widget.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                        Qt::Key_Z, Qt::ControlModifier);
    }

    test::TempDir folder;
    test::FakeFinderAccess finder;
    // Initialised here and not in the constructor body, so it already exists when the body passes
    // *updater to the window. Declared before the window, it is also destroyed after it.
    std::unique_ptr<UpdaterModel> updater = test::idleUpdater();
    std::unique_ptr<MainWindow> window;
    QLineEdit* field;
};

TEST_F(WindowCommandsTest, TheWindowCarriesItsCommandsAndNoRedo) {
    WindowCommands& commands = window->commands();
    EXPECT_EQ(commands.checkForUpdatesAction()->text(), QStringLiteral("Check for Updates…"));
    EXPECT_EQ(commands.settingsAction()->text(), QStringLiteral("Settings…"));
    EXPECT_EQ(commands.undoAction()->text(), QStringLiteral("Undo"));
    EXPECT_EQ(commands.settingsAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(commands.undoAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(commands.checkForUpdatesAction()->shortcut().isEmpty());
    EXPECT_EQ(commands.closeWindowAction()->text(), QStringLiteral("Close Window"));
    EXPECT_EQ(commands.closeWindowAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(commands.quitAction()->text(), QStringLiteral("Quit Orvik"));
    EXPECT_EQ(commands.quitAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The five actions checked above and no others, so a new command has to be added to this test
    // on purpose.
    EXPECT_EQ(window->actions().size(), 5);
    for (QAction* action : window->actions()) {
        // Redo is left out as a shortcut under whatever key the platform uses for it.
        EXPECT_NE(action->shortcut(), QKeySequence(QKeySequence::Redo));
        // The window context lets a shortcut work from any widget in the window; a widget context
        // would tie it to the focus.
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
    }
}

TEST_F(WindowCommandsTest, CtrlWAndCtrlQCloseTheWindowWhereverTheFocusIs) {
    // Both keys are tried on the same window. Closing hides it without destroying it, so the
    // second round can show and activate it again.
    for (Qt::Key key : {Qt::Key_W, Qt::Key_Q}) {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        field->setFocus();
        ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
        // Sent to the line edit, the widget most likely to keep a key for itself.
        QTest::keyClick(field, key, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return !window->isVisible(); })) << int(key);
    }
}

TEST_F(WindowCommandsTest, CtrlZInAFieldUndoesItsTypingAndNeverARename) {
    renamed(QStringLiteral("scan.pdf"), QStringLiteral("Invoice.pdf"));
    field->setFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    QTest::keyClicks(field, QStringLiteral("abc"));
    ASSERT_EQ(field->text(), QStringLiteral("abc"));

    // The line edit treats the three letters typed in a row as one step, so a single press empties
    // it.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(field->text().isEmpty());
    // Nothing left to undo in the field: still no revert.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(exists(QStringLiteral("Invoice.pdf")));
    EXPECT_FALSE(exists(QStringLiteral("scan.pdf")));
    // The file names show that nothing moved, and the open entry shows that the history was not
    // marked either.
    EXPECT_TRUE(isOpen(0));
}

TEST_F(WindowCommandsTest, CtrlZWhileAFileRowsNameIsEditedUndoesTypingAndNeverARename) {
    renamed(QStringLiteral("old.pdf"), QStringLiteral("Renamed.pdf"));
    // A file listed with a suggested name.
    RenamerViewModel& model = window->rootView()->contentView()->viewModel();
    model.add({folder.write(QStringLiteral("scan.txt"), "a letter")},
              RenamerViewModel::Feedback::none);
    ASSERT_EQ(model.files().size(), 1);
    // The item is copied, changed and put back with setFile(), which gives the row a suggested
    // name without a real suggestion being worked out.
    FileItem file = model.files().first();
    file.status = FileItem::Status::suggested();
    file.suggestedName = QStringLiteral("Roof invoice ACME 2024");
    model.setFile(0, file);
    auto* list = qobject_cast<FileListView*>(window->rootView()->contentView()->fileList());
    ASSERT_NE(list, nullptr);
    // The list has to be on screen before a row can be edited and its editor can take the focus.
    ASSERT_TRUE(waitFor([&] { return list->isVisible(); }));
    ASSERT_TRUE(list->beginEditing(0));
    // The editor may not exist yet, so the pointer is tested before its focus is asked for.
    ASSERT_TRUE(waitFor([&] { return list->nameEditor() && list->nameEditor()->hasFocus(); }));
    NameEditor* editor = list->nameEditor();
    // Read from the editor and not written out, so the test does not depend on how the row
    // presents the suggestion.
    const QString suggested = editor->text();
    // Without this the first typed character would replace the selected suggestion instead of
    // adding to it.
    QTest::keyClick(editor, Qt::Key_End);  // the field opens with its text selected
    QTest::keyClicks(editor, QStringLiteral(" v2"));
    ASSERT_EQ(editor->text(), suggested + QStringLiteral(" v2"));

    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), suggested);
    // The typing is already undone, so these presses find an empty undo stack. They must stop at
    // the editor and not fall through to Renamed.pdf.
    for (int i = 0; i < 3; ++i) QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    // The same again without a key event: the command itself has to notice that a name is being
    // edited.
    window->commands().undoAction()->trigger();
    EXPECT_TRUE(isOpen(0));
    EXPECT_TRUE(exists(QStringLiteral("Renamed.pdf")));
    EXPECT_FALSE(exists(QStringLiteral("old.pdf")));
}

TEST_F(WindowCommandsTest, TheUndoCommandFromAMenuFollowsTheSameFieldRule) {
    renamed(QStringLiteral("scan.pdf"), QStringLiteral("Invoice.pdf"));
    field->setFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    QTest::keyClicks(field, QStringLiteral("ab"));
    // Triggering the action passes no key to the field, so the typing can go only if the command
    // finds the focused field and undoes there.
    window->commands().undoAction()->trigger();
    EXPECT_TRUE(field->text().isEmpty());
    // The field is empty and has nothing left to undo, yet the command still may not turn to the
    // rename.
    window->commands().undoAction()->trigger();
    EXPECT_TRUE(isOpen(0));
    EXPECT_TRUE(exists(QStringLiteral("Invoice.pdf")));

    // A field that cannot be typed in is a field all the same.
    field->setReadOnly(true);
    // A read-only field has no typing to undo. Both ways in, command and key, are tried, and the
    // focus alone must hold the revert back.
    window->commands().undoAction()->trigger();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(isOpen(0));
}

TEST_F(WindowCommandsTest, CtrlZOutsideAFieldRevertsTheNewestOpenRenameAndShowsNothing) {
    renamed(QStringLiteral("a.pdf"), QStringLiteral("First.pdf"));
    renamed(QStringLiteral("b.pdf"), QStringLiteral("Second.pdf"));
    focusOutsideAnyField();
    // The history holds a.pdf to First.pdf as entry 0 and b.pdf to Second.pdf as entry 1. The
    // first press takes entry 1, the newest, and leaves entry 0 open.
    pressUndo();
    EXPECT_TRUE(exists(QStringLiteral("b.pdf")));
    EXPECT_FALSE(exists(QStringLiteral("Second.pdf")));
    EXPECT_TRUE(isOpen(0));
    EXPECT_FALSE(isOpen(1));

    // Entry 1 is now undone and is passed over, so this press reaches entry 0.
    pressUndo();
    EXPECT_TRUE(exists(QStringLiteral("a.pdf")));
    EXPECT_FALSE(isOpen(0));

    // Nothing left to revert: nothing happens and nothing is shown.
    pressUndo();
    EXPECT_TRUE(SheetHost::of(window.get())->sheets().isEmpty());
    EXPECT_TRUE(exists(QStringLiteral("a.pdf")));
    EXPECT_TRUE(exists(QStringLiteral("b.pdf")));
}

TEST_F(WindowCommandsTest, AFailingRevertLeavesTheEntryOpenAndIsTriedAgainNeverReachingOlderOnes) {
    renamed(QStringLiteral("a.pdf"), QStringLiteral("First.pdf"));
    renamed(QStringLiteral("b.pdf"), QStringLiteral("Second.pdf"));
    // The newest renamed file was moved away.
    ASSERT_TRUE(QFile::rename(folder.filePath(QStringLiteral("Second.pdf")),
                              folder.filePath(QStringLiteral("moved.pdf"))));
    focusOutsideAnyField();
    // Entry 1 cannot be reverted because Second.pdf is gone. It stays open and so stays the newest
    // open entry, which means each press tries it again and entry 0 is never reached. No sheet
    // reports the failure.
    for (int attempt = 0; attempt < 3; ++attempt) {
        pressUndo();
        EXPECT_TRUE(isOpen(1));
        EXPECT_TRUE(isOpen(0));
        EXPECT_TRUE(exists(QStringLiteral("First.pdf")));
        EXPECT_TRUE(SheetHost::of(window.get())->sheets().isEmpty());
    }
    // Once the file is back where the history has it, the same entry is reverted.
    ASSERT_TRUE(QFile::rename(folder.filePath(QStringLiteral("moved.pdf")),
                              folder.filePath(QStringLiteral("Second.pdf"))));
    // The earlier failures left no mark on the entry, so one press is now enough, and again it
    // reverts only entry 1.
    pressUndo();
    EXPECT_FALSE(isOpen(1));
    EXPECT_TRUE(isOpen(0));
    EXPECT_TRUE(exists(QStringLiteral("b.pdf")));
}

TEST_F(WindowCommandsTest, BeneathASheetCtrlZRevertsNothingAndCtrlCommaOpensNothing) {
    renamed(QStringLiteral("a.pdf"), QStringLiteral("First.pdf"));
    ContentView* content = window->rootView()->contentView();
    // The flag is all the test sets; the content view presents the sheet from it, some time later,
    // hence the waits.
    AppUIState::shared().setShowingHistory(true);
    ASSERT_TRUE(waitFor([&] { return content->historySheet() != nullptr; }));
    // The sheet existing is not enough: until the focus has moved into it, a key press would still
    // go to the widgets beneath.
    ASSERT_TRUE(waitFor([&] {
        return QApplication::focusWidget() &&
               content->historySheet()->isAncestorOf(QApplication::focusWidget());
    }));
    // May be null, or not the widget that has the focus. The part below runs only when the sheet
    // opened with its search field focused.
    QLineEdit* search = content->historySheet()->findChild<QLineEdit*>();
    if (search && QApplication::focusWidget() == search) {
        // The history's search field undoes its own typing, and only that.
        QTest::keyClicks(search, QStringLiteral("ab"));
        pressUndo();
        EXPECT_EQ(search->text(), QString());
        // The focus moves to a button in the same sheet, so that the next press is outside any
        // field and only the sheet can stop the revert.
        QWidget* other = content->historySheet()->findChild<QAbstractButton*>();
        ASSERT_NE(other, nullptr);
        other->setFocus(Qt::TabFocusReason);
    }
    pressUndo();
    EXPECT_TRUE(isOpen(0));
    EXPECT_TRUE(exists(QStringLiteral("First.pdf")));
    // A disabled or refused command must leave the flag alone too; a flag set now could bring up
    // the settings once the history closes.
    window->commands().settingsAction()->trigger();
    EXPECT_FALSE(AppUIState::shared().showingSettings());
    EXPECT_EQ(content->settingsSheet(), nullptr);

    AppUIState::shared().setShowingHistory(false);
    ASSERT_TRUE(waitFor([&] { return SheetHost::of(window.get())->sheets().isEmpty(); }));
    focusOutsideAnyField();
    // The same press works as soon as the sheet is gone, which shows that the sheet was what held
    // it back.
    pressUndo();
    EXPECT_FALSE(isOpen(0));
}

TEST_F(WindowCommandsTest, CtrlCommaOpensTheSettingsFromAnywhereInTheWindow) {
    // Counts the flag's changes through the test: on by the first shortcut, off by hand, on again
    // from the field, which makes three.
    QSignalSpy shown(&AppUIState::shared(), &AppUIState::showingSettingsChanged);
    focusOutsideAnyField();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(AppUIState::shared().showingSettings());
    // The main window presents the settings sheet from the flag.
    ContentView* content = window->rootView()->contentView();
    ASSERT_TRUE(waitFor([&] { return content->settingsSheet() != nullptr; }));

    // The shortcut is tried a second time from inside a field, so the flag and the sheet must both
    // be back to closed first.
    AppUIState::shared().setShowingSettings(false);
    ASSERT_TRUE(waitFor([&] { return content->settingsSheet() == nullptr; }));
    field->setFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(AppUIState::shared().showingSettings());
    EXPECT_GE(shown.size(), 3);
    // The flag outlives this window, so it is cleared for the next test.
    AppUIState::shared().setShowingSettings(false);
}

TEST_F(WindowCommandsTest, CtrlCommaOpensTheSettingsOnTheTabLastShown) {
    // Stored before the sheet is opened, as a tab remembered from an earlier use would be.
    Defaults::standard().setString(SettingsKey::settingsSelectedTab, QStringLiteral("templates"));
    focusOutsideAnyField();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Comma, Qt::ControlModifier);
    ContentView* content = window->rootView()->contentView();
    ASSERT_TRUE(waitFor([&] { return content->settingsSheet() != nullptr; }));
    auto* settings = qobject_cast<SettingsView*>(content->settingsSheet()->content());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->selectedTab(), QStringLiteral("templates"));
    ASSERT_NE(settings->detail(), nullptr);
    // The class name is compared as text, with its namespace, so the test needs no header for the
    // pane. Renaming the pane class breaks this check.
    EXPECT_STREQ(settings->detail()->metaObject()->className(), "orvik::TemplatesPane");

    // Another tab, closed, and opened again from the keyboard: that tab.
    settings->selectTab(QStringLiteral("about"));
    QTest::mouseClick(settings->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return content->settingsSheet() == nullptr; }));
    // Closing by the button must clear the flag as well as the sheet, so that the next Ctrl+comma
    // can set it again.
    EXPECT_FALSE(AppUIState::shared().showingSettings());
    // The focus was in the sheet that has just closed. It is put on the content view so that there
    // is a focus widget to send the key to.
    focusOutsideAnyField();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return content->settingsSheet() != nullptr; }));
    // Fetched again because the earlier pointer belonged to the closed sheet.
    settings = qobject_cast<SettingsView*>(content->settingsSheet()->content());
    ASSERT_NE(settings, nullptr);
    EXPECT_STREQ(settings->detail()->metaObject()->className(), "orvik::AboutPane");
    AppUIState::shared().setShowingSettings(false);
}

// Builds no window or updater: the test makes both itself after its blocking handler is in place,
// to see the command from its first state on.
class CheckForUpdatesCommandTest : public ::testing::Test {
protected:
    CheckForUpdatesCommandTest() {
        test::freshDefaults();
        Defaults::standard().setFlag(SettingsKey::hasCompletedOnboarding, true);
        http.setCertificateAuthorityFile(test::HttpsTestServer::certificateAuthorityFile());
        AppUIState::shared().setShowingSettings(false);
    }
    test::HttpsTestServer server;
    HttpClient http;
    test::FakeFinderAccess finder;
};

TEST_F(CheckForUpdatesCommandTest,
       DisabledBeforeTheFirstAnswerAndWhileACheckRunsThenShowsItsOutcome) {
    // Set by the test and read by the server's handler on another thread, so it has to be atomic.
    // Until it turns true the reply is held back and the check stays running.
    std::atomic<bool> release{false};
    server.setHandler([&](const test::RecordedRequest&) {
        while (!release) std::this_thread::yield();
        return test::CannedReply{200, R"({"version": "2.0", "url": "https://orvik.app/r/2.0"})"};
    });
    UpdaterModel updater(server.url(QStringLiteral("/feed.json")), QStringLiteral("1.0"), http);
    MainWindow window(test::makeRoot(finder), updater);
    QAction* command = window.commands().checkForUpdatesAction();
    // Read before the window is shown: the command starts out disabled.
    EXPECT_FALSE(command->isEnabled());
    window.show();
    // The handler is still holding back replies, so the command becomes enabled without any answer
    // from the feed.
    ASSERT_TRUE(waitFor([&] { return command->isEnabled(); }));

    command->trigger();
    // Checked straight after the trigger with no event loop in between, so a second click cannot
    // start another check.
    EXPECT_FALSE(command->isEnabled());
    // The request has now reached the server and is stuck there, so the next check sees the
    // command in the middle of a running check.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));
    EXPECT_FALSE(command->isEnabled());
    release = true;
    // Once the reply is let go, the command comes back and the outcome appears as a sheet. The two
    // are waited for separately, so their order does not matter.
    ASSERT_TRUE(waitFor([&] { return command->isEnabled(); }));
    ASSERT_TRUE(waitFor([&] { return SheetHost::of(&window)->sheets().size() == 1; }));
    EXPECT_NE(qobject_cast<UpdateOutcomeView*>(SheetHost::of(&window)->topSheet()->content()),
              nullptr);
}

}  // namespace
}  // namespace orvik
