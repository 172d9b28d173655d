// The settings working on the main window they belong to: the watch and tag settings
// changed in the settings sheet and the window following them, and a template deleted
// while the window's picker has it chosen.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTest>

#include "eventually.h"
#include "folder_dialog_support.h"
#include "settings_test_support.h"
#include "ui/main_window/content_view.h"
#include "ui/main_window/watch_strip.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/switch_toggle.h"
#include "ui/settings/tags_pane.h"
#include "ui/settings/template_editor_section.h"
#include "ui/settings/templates_pane.h"
#include "ui/settings/watch_pane.h"
#include "ui/shared/app_ui_state.h"
#include "ui/shared/sheet_close_button.h"
#include "ui/shared/sheet_host.h"
#include "ui/template_picker/template_picker.h"
#include "ui/template_picker/template_picker_popover.h"
#include "workflow/fake_name_suggester.h"
#include "workflow/folder_watcher.h"

namespace orvik {
namespace {

// Runs a real ContentView with a fake suggester in place of the naming service. The fixture shares
// ownership of the suggester, so tests can read from its recorded calls what the window asked for.
class MainWindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshSettings();
        suggester = std::make_shared<test::FakeNameSuggester>(false);
        // Makes up a text from the path without opening the file, so the tests get by with files
        // holding just the eight bytes "%PDF-1.4".
        window = std::make_unique<ContentView>(suggester, [](const QString& path) {
            return Extraction::content(FileContent::text(QStringLiteral("Text of ") + path));
        });
        window->resize(1080, 800);
        window->show();
        // The tests click on widgets, so the window must really be on screen first. If this fails,
        // the test body is skipped but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        folder = home.filePath(QStringLiteral("Scans"));
        QDir().mkpath(folder);
    }
    void TearDown() override {
        // The flag belongs to the process, not to the window; left on, it would carry over into
        // the next test. It is cleared while the window still exists to react.
        AppUIState::shared().setShowingSettings(false);
        window.reset();
    }

    // Opens the settings on `tab` as the window's Settings button does.
    SettingsView* openSettings(const QString& tab) {
        // The tab is stored before the flag is raised, because the sheet is built on the flag and
        // must be there by the next line. The result is null when no sheet came up or its content
        // is not a SettingsView.
        Defaults::standard().setString(SettingsKey::settingsSelectedTab, tab);
        AppUIState::shared().setShowingSettings(true);
        if (!window->settingsSheet()) return nullptr;
        return qobject_cast<SettingsView*>(window->settingsSheet()->content());
    }
    static void flip(SwitchToggle* toggle) {
        // A plain mouseClick lands in the middle of the widget, which need not be where the switch
        // is drawn.
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->switchRect().center());
    }

    test::TempDir home;
    QString folder;
    std::shared_ptr<test::FakeNameSuggester> suggester;
    std::unique_ptr<ContentView> window;
};

TEST_F(MainWindowSettingsTest, TheWindowWatchesTheFolderTheWatchPaneSetsAndStopsOnRemove) {
    SettingsView* settings = openSettings(QStringLiteral("watch"));
    ASSERT_NE(settings, nullptr);
    auto* watch = qobject_cast<WatchPane*>(settings->detail());
    ASSERT_NE(watch, nullptr);
    EXPECT_FALSE(window->watcher().isWatching());

    // On without a folder: the chooser comes; the folder chosen is watched at once.
    flip(watch->watchSwitch());
    ASSERT_NE(watch->chooser(), nullptr);
    test::chooseFolders(watch->chooser(), home.path(), {QStringLiteral("Scans")});
    // Watching begins some time after the chooser is confirmed, so it is waited for; stopping,
    // further down, is expected within the click and is checked directly.
    EXPECT_EVENTUALLY(window->watcher().isWatching());
    EXPECT_EQ(window->watcher().folder(), folder);
    EXPECT_TRUE(window->watchEnabled());
    EXPECT_EQ(window->watchPath(), folder);

    flip(watch->includeExistingSwitch());
    EXPECT_TRUE(window->watchIncludeExisting());

    // Files already there come in once watching starts again with them included.
    const QString existing = home.filePath(QStringLiteral("Scans/scan-1.pdf"));
    {
        // The enclosing block closes the file, which flushes its bytes to disk, before the watch
        // is switched off and on.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4");
    }
    flip(watch->watchSwitch());
    EXPECT_FALSE(window->watcher().isWatching());
    flip(watch->watchSwitch());
    EXPECT_EVENTUALLY(window->viewModel().files().size() == 1);

    // Remove has to do more than stop the watcher: the window must also see watching switched off
    // and no path, or it would have a reason to start again.
    QTest::mouseClick(watch->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(window->watcher().isWatching());
    EXPECT_FALSE(window->watchEnabled());
    EXPECT_TRUE(window->watchPath().isEmpty());
}

TEST_F(MainWindowSettingsTest, TheTagsSwitchDecidesWhetherTheNextBatchAsksForTags) {
    SettingsView* settings = openSettings(QStringLiteral("tags"));
    auto* tags = qobject_cast<TagsPane*>(settings->detail());
    ASSERT_NE(tags, nullptr);
    // Fresh settings have tags off, so a single click turns them on, as the recorded call
    // confirms.
    flip(tags->tagsSwitch());
    const QString file = home.write(QStringLiteral("invoice.pdf"), "%PDF-1.4");
    window->viewModel().add({file}, RenamerViewModel::Feedback::none);
    window->viewModel().suggestAll();
    EXPECT_EVENTUALLY(!suggester->calls().empty());
    // Stops the test if the wait ran out, since back() on an empty list is undefined behaviour.
    ASSERT_FALSE(suggester->calls().empty());
    EXPECT_TRUE(suggester->calls().back().includeTags);

    // Off again: the next batch goes without.
    flip(tags->tagsSwitch());
    const QString other = home.write(QStringLiteral("receipt.pdf"), "%PDF-1.4");
    window->viewModel().add({other}, RenamerViewModel::Feedback::none);
    window->viewModel().suggestAll();
    // Waits for two calls, not just for any: the first batch's call is still in the list, and
    // back() would return that one if read too early.
    EXPECT_EVENTUALLY(suggester->calls().size() == 2);
    ASSERT_EQ(suggester->calls().size(), 2u);
    EXPECT_FALSE(suggester->calls().back().includeTags);
}

TEST_F(MainWindowSettingsTest, ATemplateDeletedWhileChosenInThePickerLeavesTheDefault) {
    // The shared store is the one the window's picker follows, so a template added here can be
    // chosen there.
    TemplateStore& store = TemplateStore::shared();
    const QString id = store.add({TemplateField::date, TemplateField::title});
    NameTemplate named = *templateWithID(store.templates(), id);
    named.name = QStringLiteral("Bills");
    store.update(named);
    // Chosen before the settings open, so the deletion below hits a template that is in use.
    window->viewModel().setSelectedTemplateID(id);
    auto* picker = window->findChild<TemplatePicker*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->buttonLabel(), QStringLiteral("Bills"));

    SettingsView* settings = openSettings(QStringLiteral("templates"));
    auto* templates = qobject_cast<TemplatesPane*>(settings->detail());
    ASSERT_NE(templates, nullptr);
    // The deletion takes the user's full path: edit button, the editor's delete button, then the
    // confirmation. The template must still be there to open the editor, and goes only with the
    // last click.
    QTest::mouseClick(templates->editButton(id), Qt::LeftButton);
    ASSERT_NE(templates->editor(), nullptr);
    QTest::mouseClick(templates->editor()->deleteButton(), Qt::LeftButton);
    ConfirmationSheet* confirm = templates->editor()->confirmation();
    ASSERT_NE(confirm, nullptr);
    // The confirmation stacks over the settings sheet in the window.
    EXPECT_EQ(SheetHost::of(window.get())->topSheet(), confirm);
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);

    EXPECT_FALSE(templateWithID(store.templates(), id));
    EXPECT_EQ(templates->editor(), nullptr);
    // The picker falls back to the default, and a batch asks without a template.
    EXPECT_EQ(picker->buttonLabel(), QStringLiteral("Default"));
    // The label alone would not prove the fallback. The view model must have let go of the
    // template too, and the request recorded below must carry none.
    EXPECT_FALSE(window->viewModel().selectedTemplate());
    const QString file = home.write(QStringLiteral("report.pdf"), "%PDF-1.4");
    window->viewModel().add({file}, RenamerViewModel::Feedback::none);
    window->viewModel().suggestAll();
    EXPECT_EVENTUALLY(!suggester->calls().empty());
    ASSERT_FALSE(suggester->calls().empty());
    EXPECT_FALSE(suggester->calls().back().nameTemplate);
}

TEST_F(MainWindowSettingsTest, TheCloseButtonClosesTheSheetAndClearsTheFlag) {
    SettingsView* settings = openSettings(QStringLiteral("about"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(window->settingsSheet()->size(), QSize(800, 720));
    QTest::mouseClick(settings->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(AppUIState::shared().showingSettings());
    // The flag drops within the click, but the sheet disappears later. Opening again without this
    // wait could return the view of the sheet that is closing.
    EXPECT_EVENTUALLY(!window->settingsSheet());
    // Opened again: on the tab last shown.
    SettingsView* again = openSettings(QStringLiteral("about"));
    // Compares the class name, namespace included, as text, which identifies the pane without
    // needing its type here.
    EXPECT_STREQ(again->detail()->metaObject()->className(), "orvik::AboutPane");
}

}  // namespace
}  // namespace orvik
