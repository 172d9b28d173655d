/*
 * Drives the template picker button and its popover with simulated clicks, over a real view model,
 * template store and settings store. A fake suggester stands in for the naming service and holds
 * its calls until a test releases them, so a batch can be caught while it runs or let through. The
 * tests change the selection, the store or a language, then read the button label, the rows and
 * the example text, mostly through pointers taken while the popover opened, so it must update in
 * place. The last test finds the picker inside the main window and walks the same path there.
 */
#include "ui/template_picker/template_picker.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "eventually.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "ui/main_window/content_view.h"
#include "ui/shared/app_ui_state.h"
#include "ui/shared/compatible_popover.h"
#include "ui/shared/palette.h"
#include "ui/shared/popover_picker_row.h"
#include "ui/shared/ui_language.h"
#include "ui/template_picker/template_picker_popover.h"
#include "ui/ui_test_support.h"
#include "workflow/fake_name_suggester.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

using Kind = FileItem::Status::Kind;

// The example shown when no stored template applies: with nothing chosen, and also when the chosen
// id is no longer in the store.
const QString kInvoiceExample = QStringLiteral("2025-12-17 - Squarespace - 174.24 EUR");

// Flattens the label so that one list comparison covers texts, icons and their order. A symbol is
// put in brackets to tell it from plain text: chevron.down becomes "[chevron.down]". Index 1 is
// the template's name.
QStringList texts(const StyledButton& button) {
    QStringList out;
    for (const LabelItem& item : button.label())
        out << (item.kind == LabelItem::Kind::text ? item.text
                                                   : QStringLiteral("[%1]").arg(item.symbolName));
    return out;
}

// Keeps the order of the rows, so comparing the result also checks their order and number.
QStringList names(const QList<PopoverPickerRow*>& rows) {
    QStringList out;
    for (PopoverPickerRow* row : rows) out << row->name();
    return out;
}

class TemplatePickerTest : public ::testing::Test {
protected:
    // The order matters: the settings store is replaced first because the log and the template
    // store are built on it, and both must exist before the view model that is handed them.
    void SetUp() override {
        test::freshDefaults();
        // The shared language object follows the new store on the next turn of the loop.
        QCoreApplication::processEvents();
        // Pinned so that the English texts expected below do not depend on the machine's locale.
        // It comes before reload(), which then runs with the pinned language.
        StringBundle::setSystemLanguagesForTesting({QStringLiteral("en-US")});
        UILanguage::shared().reload();
        // The shared UI state outlives a single test, so it is put back to a known value here.
        AppUIState::shared().setShowingSettings(false);
        log = std::make_unique<RenameLog>(Defaults::standard());
        store = std::make_unique<TemplateStore>(Defaults::standard());
        // Gated by default: each suggest() call blocks until the test releases it.
        suggester = std::make_shared<test::FakeNameSuggester>();
        vm = std::make_unique<RenamerViewModel>(suggester, *store, *log);
        // The bottom bar: the picker at the bottom of a shown window.
        window.resize(600, 580);
        // The window is the Qt parent and owns the picker, so the fixture never deletes it.
        picker = new TemplatePicker(*vm, *store, &window);
        picker->resize(picker->sizeHint());
        // At y 540 in a window 580 high there are only 40 pixels from the picker's top to the
        // lower edge, so the popover has room above but not below.
        picker->move(300, 540);
        window.show();
    }
    // The fake waits without a timeout, so a call still held at the gate would never return. The
    // gate is opened before the view model is destroyed.
    void TearDown() override {
        suggester->releaseAll();
        vm.reset();
    }

    // Goes through a real click, which toggles, so call it only while the popover is closed. A
    // failed EXPECT does not end the test, so the returned pointer may still need an assertion.
    TemplatePickerPopover* open() {
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
        EXPECT_TRUE(picker->isPresented());
        return picker->popoverContent();
    }

    // `count` listed files, all with a suggested name.
    void suggestedFiles(int count) {
        QStringList paths;
        for (int i = 1; i <= count; ++i)
            paths << dir.write(QStringLiteral("letter%1.txt").arg(i),
                               "This is the text of a small test letter about an invoice.");
        vm->add(paths, RenamerViewModel::Feedback::show);
        // The release is a lasting flag, so calls that start after it pass straight through the
        // gate. A test that needs a batch to hang must not use this helper.
        suggester->releaseAll();
        vm->suggestAll();
        // Waiting has to run the event loop; it gives up after 30 seconds. A failed ASSERT leaves
        // only this helper, not the test that called it.
        ASSERT_TRUE(test::processEventsUntil([&] { return !vm->isSuggesting(); }));
        for (const FileItem& file : vm->files()) ASSERT_TRUE(file.status.is(Kind::suggested));
    }

    test::TempDir dir;
    // Members are destroyed in reverse order, so the log, the store and the suggester are declared
    // ahead of the view model that uses them.
    std::unique_ptr<RenameLog> log;
    std::unique_ptr<TemplateStore> store;
    std::shared_ptr<test::FakeNameSuggester> suggester;
    std::unique_ptr<RenamerViewModel> vm;
    QWidget window;
    TemplatePicker* picker = nullptr;
};

TEST_F(TemplatePickerTest, WithoutAChoiceItReadsDefaultAndPreviewsTheInvoice) {
    EXPECT_EQ(texts(*picker), (QStringList{QStringLiteral("Template:"), QStringLiteral("Default"),
                                           QStringLiteral("[chevron.down]")}));
    EXPECT_EQ(picker->toolTip(), QStringLiteral("Choose template"));
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("Template: Default"));
    // The three label items have their own tones: caption, template name and chevron.
    EXPECT_EQ(picker->label()[0].color, Palette::textSecondary);
    EXPECT_EQ(picker->label()[1].color, Palette::textPrimary);
    EXPECT_EQ(picker->label()[2].color, Palette::textTertiary);

    TemplatePickerPopover* content = open();
    ASSERT_NE(content, nullptr);
    // It opens above the button, arrow pointing down at it.
    PopoverCard* window = picker->popover()->card();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->edge(), Qt::TopEdge);
    EXPECT_EQ(window->arrowSide(), Qt::BottomEdge);
    // The picker's top is mapped to window coordinates, since its own position is relative to its
    // parent. Smaller y is higher up: with the picker at 540, the card's last pixel row may be at
    // most 540.
    EXPECT_LE(window->geometry().bottom(), picker->mapTo(picker->window(), QPoint(0, 0)).y());
    EXPECT_EQ(content->width(), 300);

    EXPECT_EQ(content->defaultRow()->name(), QStringLiteral("Default settings"));
    EXPECT_EQ(content->defaultRow()->detail(), QStringLiteral("The AI picks the name structure"));
    EXPECT_TRUE(content->defaultRow()->isSelected());
    EXPECT_EQ(names(content->templateRows()),
              (QStringList{QStringLiteral("Invoice"), QStringLiteral("Receipt"),
                           QStringLiteral("Document"), QStringLiteral("Contract")}));
    // With nothing chosen only the default row is highlighted, and template rows carry no radio
    // mark.
    for (PopoverPickerRow* row : content->templateRows()) {
        EXPECT_FALSE(row->isSelected());
        EXPECT_FALSE(row->showsRadio());
    }
    EXPECT_EQ(content->templateRows()[3]->detail(), QStringLiteral("Date · Type · Parties"));
    EXPECT_EQ(content->exampleText(), kInvoiceExample);
}

TEST_F(TemplatePickerTest, ChoosingATemplateReturnsSuggestedFilesToPendingAndStaysOpen) {
    suggestedFiles(3);
    TemplatePickerPopover* content = open();
    // The built-ins come in a fixed order: 0 Invoice, 1 Receipt, 2 Document, 3 Contract.
    PopoverPickerRow* document = content->templateRows()[2];
    QTest::mouseClick(document, Qt::LeftButton, {}, document->rect().center());
    EXPECT_EQ(vm->selectedTemplateID(), QStringLiteral("document"));
    // All three files had a suggested name before the click; the new choice takes each back to
    // pending.
    for (const FileItem& file : vm->files()) EXPECT_TRUE(file.status.is(Kind::pending));
    // The popover stays; the highlight, the preview and the button follow at once.
    EXPECT_TRUE(picker->isPresented());
    // The same pointer means the content was updated and not rebuilt, which is also what keeps
    // `document` usable below.
    EXPECT_EQ(picker->popoverContent(), content);
    EXPECT_TRUE(document->isSelected());
    EXPECT_FALSE(content->defaultRow()->isSelected());
    EXPECT_EQ(content->exampleText(), QStringLiteral("2025-12-17 - Annual report"));
    EXPECT_EQ(picker->buttonLabel(), QStringLiteral("Document"));
    EXPECT_EQ(texts(*picker).at(1), QStringLiteral("Document"));

    // Back to no template.
    QTest::mouseClick(content->defaultRow(), Qt::LeftButton, {}, QPoint(3, 3));
    // No template is an empty optional, not a special id. The click near the row's corner was
    // enough to choose it.
    EXPECT_EQ(vm->selectedTemplateID(), std::nullopt);
    EXPECT_TRUE(content->defaultRow()->isSelected());
    EXPECT_EQ(content->exampleText(), kInvoiceExample);
    // Pressing the button again closes it.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
    EXPECT_FALSE(picker->isPresented());
}

TEST_F(TemplatePickerTest, EditOpensTheSettingsOnTheTemplatesTab) {
    // Starts on another tab, so that the switch to the templates tab can be seen.
    Defaults::standard().setString(SettingsKey::settingsSelectedTab, QStringLiteral("folders"));
    // Both values are captured while the signal is being delivered. Checking them afterwards would
    // not show that the tab was stored and the popover closed before the settings opened.
    QString tabWhenOpened;
    bool closedWhenOpened = false;
    // The sender is shared and outlives the test, so the connection is tied to this object.
    // Declared after the captured variables, it is destroyed before them and ends the connection
    // in time.
    QObject guard;
    QObject::connect(
        &AppUIState::shared(), &AppUIState::showingSettingsChanged, &guard, [&](bool showing) {
            // Closing the settings at the end of the test emits the signal too; only the opening
            // counts.
            if (!showing) return;
            tabWhenOpened = Defaults::standard().string(SettingsKey::settingsSelectedTab);
            closedWhenOpened = !picker->isPresented();
        });
    TemplatePickerPopover* content = open();
    QAbstractButton* edit = content->editButton();
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("Edit"));
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    EXPECT_TRUE(AppUIState::shared().showingSettings());
    EXPECT_EQ(tabWhenOpened, QStringLiteral("templates"));
    EXPECT_TRUE(closedWhenOpened);
    // The card is gone altogether, not merely hidden.
    EXPECT_EQ(picker->popover()->card(), nullptr);
    AppUIState::shared().setShowingSettings(false);
}

TEST_F(TemplatePickerTest, FollowsTheStoreAndFallsBackWhenTheChosenTemplateIsDeleted) {
    const QString bills = store->add({TemplateField::date, TemplateField::vendor});
    // Edits are made on a copy, so the store learns of them only through update(). The dereference
    // relies on the id having just been added.
    NameTemplate named = *templateWithID(store->templates(), bills);
    named.name = QStringLiteral("Bills");
    store->update(named);
    // Never given a name, so it is listed as "Untitled".
    const QString untitled = store->add({TemplateField::title});
    // A built-in with a name of its own is still listed under its built-in name.
    NameTemplate invoice = store->templates().first();
    invoice.name = QStringLiteral("My invoices");
    store->update(invoice);

    vm->setSelectedTemplateID(bills);
    EXPECT_EQ(texts(*picker).at(1), QStringLiteral("Bills"));
    TemplatePickerPopover* content = open();
    EXPECT_EQ(names(content->templateRows()),
              (QStringList{QStringLiteral("Invoice"), QStringLiteral("Receipt"),
                           QStringLiteral("Document"), QStringLiteral("Contract"),
                           QStringLiteral("Bills"), QStringLiteral("Untitled")}));
    // User templates follow the four built-ins, so index 4 is the first of them.
    EXPECT_TRUE(content->templateRows()[4]->isSelected());
    // With only date and vendor as fields the example has two parts, where the default one has
    // three.
    EXPECT_EQ(content->exampleText(), QStringLiteral("2025-12-17 - Squarespace"));
    // Measured with six rows, to compare once the deletion has left five.
    const int heightBefore = picker->popover()->card()->height();

    store->deleteTemplate(bills);
    EXPECT_EQ(names(content->templateRows()),
              (QStringList{QStringLiteral("Invoice"), QStringLiteral("Receipt"),
                           QStringLiteral("Document"), QStringLiteral("Contract"),
                           QStringLiteral("Untitled")}));
    // The selection still names the old id: no row is highlighted, not even the default.
    EXPECT_EQ(vm->selectedTemplateID(), bills);
    EXPECT_FALSE(content->defaultRow()->isSelected());
    for (PopoverPickerRow* row : content->templateRows()) EXPECT_FALSE(row->isSelected());
    // The button falls back to "Default" although the selection is not empty, unlike the
    // highlight, which goes by the selected id alone.
    EXPECT_EQ(texts(*picker).at(1), QStringLiteral("Default"));
    EXPECT_EQ(content->exampleText(), kInvoiceExample);
    // The bubble shrinks with its rows and still hangs above the button.
    PopoverCard* window = picker->popover()->card();
    // The card may take its new height only after the event loop has run, so this is polled, and
    // the position is checked afterwards.
    ASSERT_EVENTUALLY(window->height() < heightBefore);
    EXPECT_LE(window->geometry().bottom(), picker->mapTo(picker->window(), QPoint(0, 0)).y());

    // A rename in the store shows at once too.
    vm->setSelectedTemplateID(untitled);
    NameTemplate renamed = *templateWithID(store->templates(), untitled);
    renamed.name = QStringLiteral("Reports");
    store->update(renamed);
    EXPECT_EQ(texts(*picker).at(1), QStringLiteral("Reports"));
    EXPECT_EQ(content->templateRows().last()->name(), QStringLiteral("Reports"));
    EXPECT_TRUE(content->templateRows().last()->isSelected());
}

TEST_F(TemplatePickerTest, PreviewFollowsTheFilenameLanguage) {
    vm->setSelectedTemplateID(QStringLiteral("document"));
    TemplatePickerPopover* content = open();
    struct Case {
        FilenameLanguageOption option;
        const char* example;
    };
    const Case cases[] = {
        {FilenameLanguageOption::fixed(FilenameLanguage::auto_), "2025-12-17 - Annual report"},
        {FilenameLanguageOption::fixed(FilenameLanguage::dutch), "2025-12-17 - Jaaroverzicht"},
        {FilenameLanguageOption::fixed(FilenameLanguage::spanish), "2025-12-17 - Informe anual"},
        {FilenameLanguageOption::fixed(FilenameLanguage::english), "2025-12-17 - Annual report"},
    };
    for (const Case& c : cases) {
        // The popover stays open, so each step must refresh the existing example. Neighbouring
        // cases have different texts, so a preview that stayed the same would fail: the first and
        // last, which share one, are not adjacent.
        vm->setFilenameLanguageOption(c.option);
        EXPECT_EQ(content->exampleText(), QString::fromUtf8(c.example));
        // Unwrapping is valid because each case is a fixed language. The system option has none
        // and is checked apart below.
        EXPECT_EQ(picker->filenameLanguage(), *c.option.fixedLanguage());
    }
    vm->setFilenameLanguageOption(FilenameLanguageOption::system());
    // The expected values are computed and not written out, so they follow whatever the system
    // default is.
    EXPECT_EQ(picker->filenameLanguage(), systemDefault());
    EXPECT_EQ(content->exampleText(),
              exampleFilename(systemDefault(), {TemplateField::date, TemplateField::title}));
}

TEST_F(TemplatePickerTest, DisabledWhileABatchRuns) {
    vm->add({dir.write(QStringLiteral("a.txt"), "This is the text of a small test letter.")},
            RenamerViewModel::Feedback::show);
    // Nothing has been released yet, so the one call stays at the gate and the batch is sure to be
    // running below.
    vm->suggestAll();
    ASSERT_TRUE(vm->isSuggesting());
    EXPECT_FALSE(picker->isEnabled());
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
    EXPECT_FALSE(picker->isPresented());
    // A disabled widget gets no clicks, so the method is also called directly: it has to refuse by
    // itself.
    picker->togglePopover();
    EXPECT_FALSE(picker->isPresented());
    // Without this the wait below would run into its 30 second limit.
    suggester->releaseAll();
    ASSERT_TRUE(test::processEventsUntil([&] { return !vm->isSuggesting(); }));
    EXPECT_TRUE(picker->isEnabled());
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
    EXPECT_TRUE(picker->isPresented());
}

TEST_F(TemplatePickerTest, TextsFollowTheInterfaceLanguage) {
    TemplatePickerPopover* content = open();
    // Changed while the popover is open and checked without running the event loop, so the texts
    // must have changed by the time setString() returns.
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("nl"));
    EXPECT_EQ(texts(*picker), (QStringList{QStringLiteral("Sjabloon:"), QStringLiteral("Standaard"),
                                           QStringLiteral("[chevron.down]")}));
    EXPECT_EQ(picker->toolTip(), QStringLiteral("Kies sjabloon"));
    EXPECT_EQ(content->defaultRow()->name(), QStringLiteral("Standaardinstellingen"));
    EXPECT_EQ(content->editButton()->accessibleName(), QStringLiteral("Bewerk"));
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("en"));
    EXPECT_EQ(content->defaultRow()->name(), QStringLiteral("Default settings"));
}

TEST_F(TemplatePickerTest, Screenshots) {
    vm->setSelectedTemplateID(QStringLiteral("contract"));
    TemplatePickerPopover* content = open();
    ASSERT_NE(content, nullptr);
    PopoverCard* window = picker->popover()->card();
    ASSERT_EVENTUALLY(window->isVisible());
    // Fails only when a PNG cannot be written; the pictures are for looking at and are compared
    // with nothing.
    EXPECT_TRUE(test::saveScreenshots(*window, QStringLiteral("template_picker_popover")));
    EXPECT_TRUE(test::saveScreenshots(*picker, QStringLiteral("template_picker_button")));
}

// In the main window's bottom bar, over the window's own view model.
TEST(TemplatePickerInTheMainWindowTest, ChoosesTheBatchTemplateAndOpensTheTemplateSettings) {
    test::freshDefaults();
    AppUIState::shared().setShowingSettings(false);
    // Ungated, so suggestions come back without a release. The reader ignores the path and returns
    // a fixed text, so what the files contain does not matter.
    ContentView view(std::make_shared<test::FakeNameSuggester>(false), [](const QString&) {
        return Extraction::content(FileContent::text(QStringLiteral("The text of a letter")));
    });
    view.resize(1080, 720);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    test::TempDir dir;
    RenamerViewModel& vm = view.viewModel();
    vm.add({dir.write(QStringLiteral("a.txt"), "a"), dir.write(QStringLiteral("b.txt"), "b")},
           RenamerViewModel::Feedback::show);
    vm.suggestAll();
    ASSERT_TRUE(test::processEventsUntil([&] { return !vm.isSuggesting(); }));
    // Precondition: without a suggested name, the return to pending checked below would prove
    // nothing.
    ASSERT_TRUE(vm.files()[0].status.is(Kind::suggested));

    auto* picker = view.bottomBar()->findChild<TemplatePicker*>();
    ASSERT_NE(picker, nullptr);
    ASSERT_EVENTUALLY(picker->isVisible());
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
    TemplatePickerPopover* content = picker->popoverContent();
    ASSERT_NE(content, nullptr);
    // Above the picker, which sits at the bottom of the window.
    EXPECT_LE(picker->popover()->card()->geometry().bottom(),
              picker->mapTo(picker->window(), QPoint()).y());
    EXPECT_TRUE(
        test::saveScreenshots(*view.bottomBar(), QStringLiteral("template_picker_bottom_bar")));
    PopoverPickerRow* receipt = content->templateRows()[1];
    QTest::mouseClick(receipt, Qt::LeftButton, {}, receipt->rect().center());
    EXPECT_EQ(vm.selectedTemplateID(), QStringLiteral("receipt"));
    for (const FileItem& file : vm.files()) EXPECT_TRUE(file.status.is(Kind::pending));

    // Choosing a template left the popover open, so its edit button can be clicked straight away.
    QTest::mouseClick(content->editButton(), Qt::LeftButton, {},
                      content->editButton()->rect().center());
    EXPECT_FALSE(picker->isPresented());
    EXPECT_EQ(Defaults::standard().string(SettingsKey::settingsSelectedTab),
              QStringLiteral("templates"));
    EXPECT_NE(view.settingsSheet(), nullptr);
    // Resets the shared state, which would otherwise stay set for later tests.
    AppUIState::shared().setShowingSettings(false);
}

}  // namespace
}  // namespace orvik
