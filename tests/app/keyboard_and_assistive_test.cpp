// The windows as a keyboard user and an assistive tool meet them: popovers in the window's
// accessible tree, chosen by name and with the arrows; sheets that shut out what lies
// beneath them and are named after their titles; a focus that shows and stays.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "app/main_window.h"
#include "app/root_view.h"
#include "app_test_support.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "ui/main_window/file_list/bottom_bar.h"
#include "ui/main_window/file_list/file_list_view.h"
#include "ui/onboarding/onboarding_view.h"
#include "ui/onboarding/ready_step.h"
#include "ui/settings/about_pane.h"
#include "ui/settings/settings_sidebar_row.h"
#include "ui/settings/settings_view.h"
#include "ui/shared/app_ui_state.h"
#include "ui/shared/compatible_popover.h"
#include "ui/shared/keyboard_focus.h"
#include "ui/shared/option_picker.h"
#include "ui/shared/palette.h"
#include "ui/shared/popover_picker_row.h"
#include "ui/shared/sheet_close_button.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/styled_button.h"
#include "ui/template_picker/template_picker.h"
#include "ui/template_picker/template_picker_popover.h"
#include "ui/ui_test_support.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

using test::waitFor;

// Every node below `root` in the accessible tree, depth first.
void collect(QAccessibleInterface* root, QList<QAccessibleInterface*>& out, int depth = 0) {
    // A child interface may be null, and is left out. The depth limit ends the walk in a tree that
    // is very deep or leads back into itself: nodes at depth 60 are still taken, their children
    // are not.
    if (!root || depth > 60) return;
    out.append(root);
    for (int i = 0; i < root->childCount(); ++i) collect(root->child(i), out, depth + 1);
}

// The shown node with that name and role in `window`'s accessible tree, as an assistive
// tool finds it.
QAccessibleInterface* findNode(QWidget* window, const QString& name, QAccessible::Role role) {
    // Name and role must both match exactly, and the first match in depth-first order wins.
    // Invisible nodes are passed over, so a row in a closed popover counts as not found. The
    // result belongs to Qt's accessibility cache: callers don't delete it, nor use it once its
    // widget is gone.
    QList<QAccessibleInterface*> nodes;
    collect(QAccessible::queryAccessibleInterface(window), nodes);
    for (QAccessibleInterface* node : nodes)
        if (node->role() == role && node->text(QAccessible::Name) == name &&
            !node->state().invisible)
            return node;
    return nullptr;
}

// Presses through the accessible action, with no mouse or key event. A failed ASSERT leaves just
// this helper; the calling test goes on and fails at its next check.
void pressNode(QAccessibleInterface* node) {
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->actionInterface(), nullptr);
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Null when no widget of the application has the focus, for example while its window is inactive.
QWidget* focus() { return QApplication::focusWidget(); }

// A main window past its onboarding, with no sheet open. Tests drive it through the accessible
// tree or key events and read the outcome from the view model, the defaults or the focus widget.
class KeyboardAndAssistiveTest : public ::testing::Test {
protected:
    KeyboardAndAssistiveTest() {
        test::freshDefaults();
        // Has to be set before the window is built: without it the root view comes up with the
        // onboarding, as OnboardingFocusTest relies on.
        Defaults::standard().setFlag(SettingsKey::hasCompletedOnboarding, true);
        // This state is shared by the whole program and outlives the window, so a sheet left open
        // by one test would open in the next. It is cleared here and again in the destructor.
        AppUIState::shared().setShowingSettings(false);
        AppUIState::shared().setShowingHistory(false);
        window = std::make_unique<MainWindow>(test::makeRoot(finder), *updater);
        window->show();
        window->activateWindow();
        // Focus checks and key clicks need an active window; before that
        // QApplication::focusWidget() can be null.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The body runs before the members are destroyed, so the window is still there to react as the
    // flags are cleared.
    ~KeyboardAndAssistiveTest() override {
        AppUIState::shared().setShowingSettings(false);
        AppUIState::shared().setShowingHistory(false);
    }

    ContentView& content() const { return *window->rootView()->contentView(); }
    RenamerViewModel& viewModel() const { return content().viewModel(); }
    void addFiles() {
        const QByteArray text = "A letter from the garden club about the summer party.";
        // Both files get the same text under different names, which gives the list two rows.
        viewModel().add(
            {dir.write(QStringLiteral("a.txt"), text), dir.write(QStringLiteral("b.txt"), text)},
            RenamerViewModel::Feedback::show);
        // The picker and an enabled button appear some time after add() returns. The condition
        // runs again and again from the start, so it has to cope with widgets that do not exist
        // yet.
        ASSERT_TRUE(waitFor([&] {
            auto* bar = window->findChild<BottomBar*>();
            return templatePicker() && templatePicker()->isVisible() && bar &&
                   bar->actionButton()->isEnabled();
        }));
    }
    TemplatePicker* templatePicker() const { return window->findChild<TemplatePicker*>(); }
    SheetHost* sheets() const { return SheetHost::of(window.get()); }
    // The shared flag opens the sheet, not a call on the window. Once the wait is over, settings()
    // and topSheet() can be used; before it both may be null.
    void openSettings() {
        AppUIState::shared().setShowingSettings(true);
        ASSERT_TRUE(waitFor([&] { return sheets()->topSheet() != nullptr; }));
    }
    SettingsView* settings() const { return window->findChild<SettingsView*>(); }

    // Members are destroyed in reverse order. The window is built with references to the finder
    // and the updater, so it stays last here and goes first.
    test::TempDir dir;
    test::FakeFinderAccess finder;
    std::unique_ptr<UpdaterModel> updater = test::idleUpdater();
    std::unique_ptr<MainWindow> window;
};

TEST_F(KeyboardAndAssistiveTest, TemplateRowsAreChosenByNameAndByTheArrowsAndReturn) {
    addFiles();
    TemplatePicker* picker = templatePicker();
    pressNode(QAccessible::queryAccessibleInterface(picker));
    ASSERT_TRUE(waitFor([&] { return picker->isPresented(); }));
    // The card is the window's own child, above everything in it.
    ASSERT_NE(picker->popover()->card(), nullptr);
    EXPECT_EQ(picker->popover()->card()->parentWidget(), window.get());

    // Both interfaces are fetched once and read again after the press, so a choice must update the
    // rows in place. Rebuilding them would leave these pointers dangling.
    QAccessibleInterface* byDefault =
        findNode(window.get(), QStringLiteral("Default settings"), QAccessible::RadioButton);
    QAccessibleInterface* invoice =
        findNode(window.get(), QStringLiteral("Invoice"), QAccessible::RadioButton);
    ASSERT_NE(byDefault, nullptr);
    ASSERT_NE(invoice, nullptr);
    EXPECT_TRUE(byDefault->state().checkable);
    EXPECT_TRUE(byDefault->state().checked);
    EXPECT_FALSE(invoice->state().checked);
    EXPECT_EQ(invoice->text(QAccessible::Description), QStringLiteral("Date · Vendor · Amount"));
    // The check mark moves as in a radio group: choosing one row clears the other.
    pressNode(invoice);
    EXPECT_EQ(viewModel().selectedTemplateID(), QStringLiteral("invoice"));
    EXPECT_TRUE(invoice->state().checked);
    EXPECT_FALSE(byDefault->state().checked);
    // Choosing a template leaves the popover open.
    EXPECT_TRUE(picker->isPresented());

    // The keyboard: the focus went in on the row chosen when it opened.
    EXPECT_EQ(static_cast<QObject*>(focus()), byDefault->object());
    // Arrows move the focus without choosing. From Default settings, two Downs pass Invoice and
    // reach Receipt while the template is still the pressed Invoice; Return then makes it Receipt.
    // One Up and Space bring back Invoice.
    QTest::keyClick(focus(), Qt::Key_Down);
    EXPECT_EQ(static_cast<QObject*>(focus()), invoice->object());
    QTest::keyClick(focus(), Qt::Key_Down);
    ASSERT_NE(qobject_cast<PopoverPickerRow*>(focus()), nullptr);
    EXPECT_EQ(qobject_cast<PopoverPickerRow*>(focus())->name(), QStringLiteral("Receipt"));
    EXPECT_TRUE(KeyboardFocus::showsRing(focus()));
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(viewModel().selectedTemplateID(), QStringLiteral("receipt"));
    QTest::keyClick(focus(), Qt::Key_Up);
    QTest::keyClick(focus(), Qt::Key_Space);
    EXPECT_EQ(viewModel().selectedTemplateID(), QStringLiteral("invoice"));
    // Closing takes the rows out of reach of the accessible tree and hands the focus back to the
    // button that opened them.
    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isPresented());
    EXPECT_EQ(findNode(window.get(), QStringLiteral("Invoice"), QAccessible::RadioButton), nullptr);
    EXPECT_EQ(focus(), static_cast<QWidget*>(picker));
}

TEST_F(KeyboardAndAssistiveTest, FilenameLanguageOptionsAreChosenByNameAndFromTheKeyboard) {
    auto* picker = window->findChild<OptionPicker<FilenameLanguageOption>*>();
    ASSERT_NE(picker, nullptr);
    pressNode(QAccessible::queryAccessibleInterface(picker));
    ASSERT_TRUE(waitFor([&] { return picker->isPresented(); }));
    QAccessibleInterface* spanish =
        findNode(window.get(), QStringLiteral("Español"), QAccessible::RadioButton);
    // Stops here if the row is missing, since its state is read next.
    ASSERT_NE(spanish, nullptr);
    EXPECT_FALSE(spanish->state().checked);
    EXPECT_TRUE(
        findNode(window.get(), QStringLiteral("Auto"), QAccessible::RadioButton)->state().checked);
    pressNode(spanish);
    EXPECT_EQ(viewModel().filenameLanguageOption(),
              FilenameLanguageOption::fixed(FilenameLanguage::spanish));
    // Unlike the template popover, this one closes as soon as an option is chosen.
    EXPECT_FALSE(picker->isPresented());

    // Tab to the button, Return opens, the arrows move, Space chooses and closes; the
    // focus is back on the button.
    picker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker, Qt::Key_Return);
    ASSERT_TRUE(picker->isPresented());
    // value() gives null for an index past the end, where the operator in the next check would be
    // out of bounds. The popover opens on the chosen row, 3, so one Up lands on row 2, English.
    ASSERT_NE(picker->rows().value(3), nullptr);
    EXPECT_EQ(focus(), static_cast<QWidget*>(picker->rows()[3]));  // Español, the chosen one
    QTest::keyClick(focus(), Qt::Key_Up);
    EXPECT_EQ(focus(), static_cast<QWidget*>(picker->rows()[2]));
    QTest::keyClick(focus(), Qt::Key_Space);
    EXPECT_EQ(viewModel().filenameLanguageOption(),
              FilenameLanguageOption::fixed(FilenameLanguage::english));
    EXPECT_FALSE(picker->isPresented());
    EXPECT_EQ(focus(), static_cast<QWidget*>(picker));
}

TEST_F(KeyboardAndAssistiveTest, InterfaceLanguageOptionsShowAboveTheSettingsSheet) {
    openSettings();
    // Takes the first option picker found in the settings, through the base class, as its option
    // type does not matter here. The rows looked up below, System and Nederlands, show that it is
    // the one for the interface language.
    auto* picker = settings()->findChild<OptionPickerBase*>();
    ASSERT_NE(picker, nullptr);
    pressNode(QAccessible::queryAccessibleInterface(picker));
    ASSERT_TRUE(waitFor([&] { return picker->isPresented(); }));
    PopoverCard* card = picker->popover()->card();
    // Qt keeps child widgets in stacking order, with later ones on top. A higher index than the
    // sheet host's means that the card is drawn over the sheet and gets its clicks.
    const QObjectList stack = window->children();
    EXPECT_GT(stack.indexOf(card), stack.indexOf(sheets()));
    QAccessibleInterface* system =
        findNode(window.get(), QStringLiteral("System"), QAccessible::RadioButton);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->state().checked);
    // The press has to reach the stored setting, not just the label on the button.
    pressNode(findNode(window.get(), QStringLiteral("Nederlands"), QAccessible::RadioButton));
    EXPECT_EQ(Defaults::standard().string(SettingsKey::uiLanguage), QStringLiteral("nl"));
    EXPECT_FALSE(picker->isPresented());
    // Still in the sheet, which stays open.
    EXPECT_TRUE(sheets()->topSheet()->isAncestorOf(focus()));
    // The choice is undone, since the names that other tests look up are the English ones.
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("system"));
}

TEST_F(KeyboardAndAssistiveTest, WhatLiesBeneathASheetCannotBePressedAndEverySheetIsNamed) {
    openSettings();
    // Held for the whole test: topSheet() changes as sheets are stacked, while this still means
    // the one beneath.
    Sheet* settingsSheet = sheets()->topSheet();
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(settingsSheet);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("Settings"));

    // The History button beneath: not enabled for an assistive tool, and its press does
    // nothing; Tab never reaches it.
    QAccessibleInterface* history =
        findNode(window.get(), QStringLiteral("History"), QAccessible::Button);
    ASSERT_NE(history, nullptr);
    // An assistive tool can still find the button, so its state has to say that it is out of use.
    EXPECT_TRUE(history->state().disabled);
    pressNode(history);
    // Lets any queued effect of the press happen first; otherwise the checks below could pass too
    // early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(AppUIState::shared().showingHistory());
    EXPECT_EQ(sheets()->sheets().size(), 1);
    // The focus is checked after each Tab, not just at the end, so a brief stop outside the sheet
    // is caught too. A lost focus also fails, as isAncestorOf is false for null, and the ASSERT
    // then ends the test before the next key goes to no widget.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(focus(), Qt::Key_Tab);
        ASSERT_TRUE(settingsSheet->isAncestorOf(focus())) << i;
    }
    // The window's own buttons stay in reach, as a title bar's do.
    EXPECT_TRUE(window->standardButton(WindowButton::Kind::close)->isEnabled());

    // A sheet from the sheet stacks above and shuts out the one beneath.
    Defaults::standard().setString(SettingsKey::settingsSelectedTab, QStringLiteral("about"));
    // The tab was changed with the settings already open, and the pane is looked up without a
    // wait, so the view has to have it by now.
    auto* about = settings()->findChild<AboutPane*>();
    ASSERT_NE(about, nullptr);
    about->showFormats();
    Sheet* formats = sheets()->topSheet();
    ASSERT_NE(formats, settingsSheet);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(formats)->text(QAccessible::Name),
              QStringLiteral("Supported formats"));
    // Disabling a widget disables everything in it. One switch on the sheet therefore shuts out
    // its controls, as the Close button shows.
    EXPECT_FALSE(settingsSheet->isEnabled());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(settings()->closeButton())->state().disabled);
    // The sheet beneath is expected to be enabled as soon as dismiss() returns, with no event loop
    // in between.
    formats->dismiss();
    EXPECT_TRUE(settingsSheet->isEnabled());
    about->showProviderSheet();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheets()->topSheet())->text(QAccessible::Name),
              QStringLiteral("Use your own provider"));
    sheets()->topSheet()->dismiss();
    // The settings have to be gone before History opens. With a sheet still up, the wait below
    // would be satisfied at once and the name read from the wrong one.
    settingsSheet->dismiss();
    // The same interface as before: the button in the window was disabled, not replaced, and is
    // back in use now that no sheet covers it.
    EXPECT_TRUE(history->state().disabled == false);

    AppUIState::shared().setShowingHistory(true);
    ASSERT_TRUE(waitFor([&] { return sheets()->topSheet() != nullptr; }));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheets()->topSheet())->text(QAccessible::Name),
              QStringLiteral("History"));
}

TEST_F(KeyboardAndAssistiveTest, SettingsEntersItsSidebarOnTheTabShownAndFollowsThePage) {
    // Written before the sheet opens, as the focus is expected to enter on the stored tab and not
    // on the first row.
    Defaults::standard().setString(SettingsKey::settingsSelectedTab, QStringLiteral("templates"));
    openSettings();
    SettingsView* view = settings();
    EXPECT_EQ(focus(), static_cast<QWidget*>(view->tabRows()[1]));
    // Down moves to the next tab and shows it.
    QTest::keyClick(focus(), Qt::Key_Down);
    EXPECT_EQ(focus(), static_cast<QWidget*>(view->tabRows()[2]));
    EXPECT_EQ(view->selectedTab(), QStringLiteral("folders"));
    // Back to row 1, from which the Tab round below starts and at which it has to end.
    QTest::keyClick(focus(), Qt::Key_Up);
    EXPECT_EQ(view->selectedTab(), QStringLiteral("templates"));
    // Tab: the pane top to bottom (the Edit buttons before "New Template…"), then
    // Documentation and Done, then round to the tab shown.
    QList<QWidget*> visited;
    // The focus already stands on the row that ends the round, so the first Tab is pressed
    // regardless. If the focus never returns, the loop gives up after 30 and the check of the last
    // stop fails.
    for (int i = 0;
         i < 30 && (visited.isEmpty() || focus() != static_cast<QWidget*>(view->tabRows()[1]));
         ++i) {
        QTest::keyClick(focus(), Qt::Key_Tab);
        visited.append(focus());
    }
    // The round needs at least one stop in the pane, then Documentation, Done and the tab row. It
    // also keeps the indexes counted from the end within the list.
    ASSERT_GE(visited.size(), 4);
    EXPECT_EQ(visited.last(), static_cast<QWidget*>(view->tabRows()[1]));
    EXPECT_EQ(visited[visited.size() - 2], static_cast<QWidget*>(view->closeButton()));
    EXPECT_EQ(visited[visited.size() - 3], static_cast<QWidget*>(view->documentationRow()));
    QStringList pane;
    // Drops the last three stops, which lie outside the pane, and keeps the styled buttons among
    // the rest. A round of seven stops would leave four to look at.
    for (QWidget* w : visited.mid(0, visited.size() - 3))
        if (auto* b = qobject_cast<StyledButton*>(w)) pane << b->accessibleName();
    ASSERT_FALSE(pane.isEmpty());
    EXPECT_TRUE(pane.last().startsWith(QStringLiteral("New Template")))
        << pane.join(u'|').toStdString();
    // One Edit button for each template and one New Template: with three templates, four names. A
    // button that Tab skips or meets twice changes the count.
    EXPECT_EQ(pane.size(), 1 + int(TemplateStore::shared().templates().size()))
        << pane.join(u'|').toStdString();
}

TEST_F(KeyboardAndAssistiveTest, SuggestNamesKeepsTheFocusAsItBecomesRenameAll) {
    addFiles();
    auto* bar = window->findChild<BottomBar*>();
    // One button serves both actions. The pointer is kept across the change, so the last check
    // compares against the same widget.
    StyledButton* button = bar->actionButton();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focus(), static_cast<QWidget*>(button));
    // Return presses it as Space does.
    QTest::keyClick(button, Qt::Key_Return);
    // Both conditions are needed: the suggestions have ended, and the button can be pressed again
    // under its new name.
    ASSERT_TRUE(waitFor([&] { return !viewModel().isSuggesting() && button->isEnabled(); }));
    EXPECT_TRUE(button->accessibleName().contains(QStringLiteral("Rename All")))
        << button->accessibleName().toStdString();
    // Qt moves the focus on when the focused widget is disabled. If the button is disabled while
    // names are fetched, it has to get the focus back without taking it from a control the user
    // chose.
    EXPECT_EQ(focus(), static_cast<QWidget*>(button)) << focus()->metaObject()->className();
}

TEST_F(KeyboardAndAssistiveTest, TheRingShowsAfterTheKeyboardMovedTheFocusNeverAfterAClick) {
    addFiles();
    StyledButton* button = window->findChild<BottomBar*>()->actionButton();
    TemplatePicker* picker = templatePicker();
    // Starts one stop earlier, so that a real Tab key moves the focus on to the button and shows
    // that the two are neighbours in the tab order.
    picker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_EQ(focus(), static_cast<QWidget*>(button)) << focus()->metaObject()->className();
    EXPECT_TRUE(KeyboardFocus::showsRing(button));
    // Kept for comparison with a picture taken after the click, so the ring has to vanish from the
    // painting and not just from what showsRing reports.
    const QImage withRing = test::rendered(*button, 1);
    // A click elsewhere hides it; the focus stays where it was.
    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_FALSE(KeyboardFocus::showsRing(button));
    // The clicked widget gets no ring either, as the click put the mouse in charge.
    EXPECT_FALSE(KeyboardFocus::showsRing(picker));
    EXPECT_NE(test::rendered(*button, 1), withRing);
    // Pressing the picker opens its popover, so Escape puts it away before the screenshot and the
    // next change of focus.
    QTest::keyClick(focus(), Qt::Key_Escape);
    test::saveScreenshots(*window->findChild<BottomBar*>(), QStringLiteral("focus_after_click"));
    // The Tab reason alone brings the ring back; no key event is needed.
    button->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(KeyboardFocus::showsRing(button));
    test::saveScreenshots(*window->findChild<BottomBar*>(), QStringLiteral("focus_ring"));
}

TEST_F(KeyboardAndAssistiveTest, TabbingIntoTheFileListMakesARowCurrentAndSaysWhich) {
    addFiles();
    auto* list = window->findChild<FileListView*>();
    ASSERT_NE(list, nullptr);
    // No row is current until the keyboard comes in.
    list->selectionModel()->clearCurrentIndex();
    // Focus that arrives by Tab has to pick a row by itself. Without a current row the arrows
    // would have no starting point and an assistive tool nothing to read out.
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());
    ASSERT_TRUE(list->currentIndex().isValid());
    // The row is what assistive tools are told has the focus.
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(list)->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->state().focused);
    // The name read out has to be the text in column 0 of the current row, whichever column is
    // current.
    EXPECT_EQ(current->text(QAccessible::Name),
              list->model()->index(list->currentIndex().row(), 0).data().toString());
}

TEST_F(KeyboardAndAssistiveTest, Screenshots) {
    // Each popover in its window, at 1x and 2x: drawn into the window, so no compositor is
    // needed for its corners and the strip beside its arrow.
    addFiles();
    TemplatePicker* templates = templatePicker();
    templates->setPresented(true);
    EXPECT_TRUE(test::saveScreenshots(*window, QStringLiteral("popover_template_picker")));
    // Each popover is closed before the next one opens, so that a picture shows one at a time.
    templates->setPresented(false);

    auto* filename = window->findChild<OptionPicker<FilenameLanguageOption>*>();
    filename->setPresented(true);
    EXPECT_TRUE(test::saveScreenshots(*window, QStringLiteral("popover_filename_language")));
    filename->setPresented(false);

    // Stored before the sheet opens, so that the pane with the language picker is the one in view.
    Defaults::standard().setString(SettingsKey::settingsSelectedTab, QStringLiteral("language"));
    openSettings();
    auto* interface = settings()->findChild<OptionPickerBase*>();
    interface->setPresented(true);
    // The keyboard moved into it: the chosen row shows its ring.
    KeyboardFocus::setKeyboardInCharge(true);
    EXPECT_TRUE(test::saveScreenshots(*window, QStringLiteral("popover_interface_language")));
    // The keyboard is still in charge as the popover closes, so the next picture shows the ring on
    // the button that takes the focus back.
    interface->setPresented(false);
    EXPECT_TRUE(test::saveScreenshots(*window, QStringLiteral("focus_on_the_language_button")));
}

// A first start: the main window with the onboarding over it.
class OnboardingFocusTest : public ::testing::Test {
protected:
    // ASSERT needs a function that returns void, which a constructor is not. A fatal failure here
    // also keeps the test body from running with a null onboarding. The completed flag is left
    // unset on purpose, as that is what brings the onboarding up.
    void SetUp() override {
        test::freshDefaults();
        updater = test::idleUpdater();
        window = std::make_unique<MainWindow>(test::makeRoot(finder), *updater);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        onboarding = window->rootView()->onboarding();
        ASSERT_NE(onboarding, nullptr);
    }

    // Declared before the window, which is built with references to both and therefore has to be
    // destroyed first.
    test::FakeFinderAccess finder;
    std::unique_ptr<UpdaterModel> updater;
    std::unique_ptr<MainWindow> window;
    // Borrowed from the root view and not owned here, so it must not be used once the window is
    // gone.
    OnboardingView* onboarding = nullptr;
};

TEST_F(OnboardingFocusTest, TheKeyboardWaitsInTheOnboardingWhileTheStepChanges) {
    // Return on each step's button; while the next one comes in, the focus is on no
    // control beyond the onboarding (the window's Close button took it).
    for (const QString& press : {QStringLiteral("Get Started"), QStringLiteral("Continue")}) {
        SCOPED_TRACE(press.toStdString());
        // The second round starts while the step from the first is still coming in, so its button
        // can be looked for only after that has ended.
        ASSERT_TRUE(waitFor([&] { return !onboarding->isTransitioning(); }));
        // Looks before it presses Tab, so a button that already has the focus is taken at once.
        // The loop can also run out after six Tabs, which is why the button is fetched and checked
        // again below.
        for (int i = 0; i < 6; ++i) {
            auto* button = qobject_cast<QAbstractButton*>(focus());
            if (button && button->accessibleName() == press) break;
            QTest::keyClick(focus(), Qt::Key_Tab);
        }
        auto* button = qobject_cast<QAbstractButton*>(focus());
        ASSERT_TRUE(button && button->accessibleName() == press &&
                    onboarding->isAncestorOf(button));
        QTest::keyClick(button, Qt::Key_Return);
        // The change of step has to begin within the key press itself. No events run between here
        // and the focus check, so that check looks at the middle of the transition.
        ASSERT_TRUE(onboarding->isTransitioning());
        // A focus of null fails both halves, so losing it altogether counts as an error too.
        EXPECT_TRUE(focus() == onboarding || onboarding->isAncestorOf(focus()))
            << (focus() ? focus()->metaObject()->className() : "no focus");
    }
    // Two presses lead to the last step. The type is checked along with the end of the transition,
    // as a window that stopped at an earlier step would also be at rest.
    ASSERT_TRUE(waitFor([&] {
        return !onboarding->isTransitioning() &&
               qobject_cast<ReadyStep*>(onboarding->stepContent());
    }));
}

TEST_F(OnboardingFocusTest, TheLastStepPutsTheFocusOnStartRenaming) {
    // Called directly and without a wait in between, so the second call has to work while the
    // first step is still coming in.
    onboarding->advanceToPermission();
    onboarding->advanceToReady();
    ASSERT_TRUE(waitFor([&] {
        return !onboarding->isTransitioning() &&
               qobject_cast<ReadyStep*>(onboarding->stepContent());
    }));
    // Not null, as the wait above ended on this same cast. The focus has to be on the button by
    // the time the transition is over, with no Tab pressed.
    auto* ready = qobject_cast<ReadyStep*>(onboarding->stepContent());
    EXPECT_EQ(focus(), static_cast<QWidget*>(ready->startRenamingButton()));
}

}  // namespace
}  // namespace orvik
