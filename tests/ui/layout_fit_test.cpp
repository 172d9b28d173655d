// Every view of the window in every interface language, at the window's default and its
// minimum size: no visible control lies outside the card, section or window that holds
// it, and every button has room for its whole text. The longest translations (Spanish,
// mostly) are what this guards against.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include "eventually.h"
#include "settings/settings_test_support.h"
#include "ui/history/history_view.h"
#include "ui/layout_faults.h"
#include "ui/main_window/content_view.h"
#include "ui/settings/about_pane.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/template_editor_section.h"
#include "ui/settings/templates_pane.h"
#include "ui/shared/app_ui_state.h"
#include "ui/shared/compatible_popover.h"
#include "ui/shared/option_picker.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/styled_button.h"
#include "ui/template_picker/template_picker.h"
#include "ui/template_picker/template_picker_popover.h"
#include "ui/ui_test_support.h"
#include "workflow/fake_name_suggester.h"
#include "workflow/rename_log.h"

namespace orvik {
namespace {

// Runs once for each language code in the suite below. The window is built in SetUp() at its own
// size; the test bodies set sizeName, resize, wait for the new size and then call
// checkEverything(), which reads sizeName for its screenshot names.
class LayoutFitTest : public ::testing::TestWithParam<const char*> {
protected:
    // The order matters: settings are reset first, then the language is set, and the window is
    // constructed last, so its widgets are created and laid out with the parameter's texts.
    void SetUp() override {
        test::freshSettings();
        test::setInterfaceLanguage(QString::fromLatin1(GetParam()));
        for (int i = 0; i < 3; ++i) {
            const QString path = home.filePath(QStringLiteral("scan-%1.pdf").arg(i));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4");
            files << path;
        }
        // Gives the history sheet a row to lay out. Neither path exists on disk: the files created
        // above are scan-0.pdf to scan-2.pdf, and the log is handed just the two names.
        RenameLog::shared().record(home.filePath(QStringLiteral("scan.pdf")),
                                   home.filePath(QStringLiteral("2025-03-01 Invoice.pdf")));
        window = std::make_unique<ContentView>(
            std::make_shared<test::FakeNameSuggester>(false), [](const QString& path) {
                // The extracted text is made from the path, so the eight bytes written above are
                // enough and no real document is parsed.
                return Extraction::content(FileContent::text(QStringLiteral("Text of ") + path));
            });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // AppUIState and the language setting outlive the window. A fatal assertion half way through
    // checkEverything() can leave a sheet's flag raised, and the next test's window would then
    // start with that sheet.
    void TearDown() override {
        AppUIState::shared().setShowingSettings(false);
        AppUIState::shared().setShowingHistory(false);
        window.reset();
        test::setInterfaceLanguage(QStringLiteral("system"));
    }

    // Checks the window and every popup of it as they are now.
    void check(const QString& what) {
        // Qt lays widgets out through posted events. Without this the geometry measured would be
        // the one from before the latest text or size change.
        QCoreApplication::processEvents();
        QStringList faults = test::layoutFaults(window.get());
        // layoutFaults() skips widgets that belong to another window, so an open popover gets a
        // pass of its own, with itself as the outer bound. The expectation is not fatal: one run
        // reports the faults of several views.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window.get() && top->isVisible()) faults << test::layoutFaults(top);
        EXPECT_TRUE(faults.isEmpty())
            << GetParam() << ", " << window->width() << "×" << window->height() << ", "
            << what.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }

    // Opens and checks every picker's popover inside `within`.
    void checkPopovers(QWidget* within, const QString& what) {
        // Popovers are opened one at a time, and the walk waits for the closing too. Otherwise the
        // next check would still measure the previous popover, as check() looks at each visible
        // top-level widget.
        for (OptionPickerBase* picker : within->findChildren<OptionPickerBase*>()) {
            if (!picker->isVisible()) continue;
            picker->togglePopover();
            ASSERT_TRUE(test::eventually([&] { return picker->isPresented(); }));
            check(what + QStringLiteral(", popover of ") + test::describe(picker));
            picker->togglePopover();
            ASSERT_TRUE(test::eventually([&] { return !picker->isPresented(); }));
        }
        for (TemplatePicker* picker : within->findChildren<TemplatePicker*>()) {
            if (!picker->isVisible()) continue;
            picker->togglePopover();
            ASSERT_TRUE(test::eventually([&] { return picker->isPresented(); }));
            check(what + QStringLiteral(", template picker"));
            picker->togglePopover();
            ASSERT_TRUE(test::eventually([&] { return !picker->isPresented(); }));
        }
    }

    void checkEverything() {
        check(QStringLiteral("empty window"));
        checkPopovers(window.get(), QStringLiteral("empty window"));
        window->viewModel().add(files, RenamerViewModel::Feedback::none);
        // The bottom bar is the sign that the list has replaced the empty state. Checking earlier
        // would measure the empty window a second time.
        ASSERT_TRUE(test::eventually([&] { return window->bottomBar()->isVisible(); }));
        check(QStringLiteral("window with files"));
        EXPECT_TRUE(test::saveScreenshots(
            *window, QStringLiteral("layout-%1-%2-window").arg(sizeName, GetParam())));
        checkPopovers(window.get(), QStringLiteral("window with files"));

        for (const QString& tab : SettingsView::tabIDs()) {
            // The tab is stored before the sheet is opened, so that the new settings view comes up
            // on it.
            Defaults::standard().setString(SettingsKey::settingsSelectedTab, tab);
            window->showSettings();
            Sheet* sheet = window->settingsSheet();
            ASSERT_NE(sheet, nullptr);
            auto* settings = qobject_cast<SettingsView*>(sheet->content());
            ASSERT_NE(settings, nullptr);
            check(QStringLiteral("settings, ") + tab);
            EXPECT_TRUE(test::saveScreenshots(
                *window,
                QStringLiteral("layout-%1-%2-settings-%3").arg(sizeName, GetParam(), tab)));
            checkPopovers(settings, QStringLiteral("settings, ") + tab);
            // The cast is null for panes of another type, so this block runs just where the
            // templates pane is the one shown.
            if (auto* pane = qobject_cast<TemplatesPane*>(settings->detail())) {
                pane->editTemplate(TemplateStore::shared().templates().first().id);
                check(QStringLiteral("settings, template editor"));
                ASSERT_NE(pane->editor(), nullptr);
                CompatiblePopover* fields = pane->editor()->addFieldPopover();
                fields->setPresented(true);
                ASSERT_TRUE(test::eventually([&] { return fields->isPresented(); }));
                check(QStringLiteral("settings, template editor, field popover"));
                fields->setPresented(false);
            }
            if (auto* about = qobject_cast<AboutPane*>(settings->detail())) {
                // Both sheets open over the settings sheet. The top one is dismissed before the
                // next turn, so topSheet() then returns the sheet just opened and not its
                // predecessor.
                for (auto open : {&AboutPane::showProviderSheet, &AboutPane::showFormats}) {
                    (about->*open)();
                    Sheet* top = SheetHost::of(window.get())->topSheet();
                    ASSERT_NE(top, sheet);
                    check(QStringLiteral("settings, sheet over About"));
                    EXPECT_TRUE(test::saveScreenshots(
                        *window, QStringLiteral("layout-%1-%2-over-about-%3")
                                     .arg(sizeName, GetParam(),
                                          open == &AboutPane::showFormats
                                              ? QStringLiteral("formats")
                                              : QStringLiteral("provider-key"))));
                    top->dismiss();
                }
            }
            sheet->dismiss();
            // The next turn calls showSettings() again. Waiting until the old sheet is gone makes
            // sure that settingsSheet() returns a new one, built for the next tab.
            ASSERT_TRUE(test::eventually([&] { return !window->settingsSheet(); }));
        }

        window->showHistory();
        ASSERT_NE(window->historySheet(), nullptr);
        check(QStringLiteral("history"));
        auto* history = qobject_cast<HistoryView*>(window->historySheet()->content());
        ASSERT_NE(history, nullptr);
        history->clearButton()->click();
        ASSERT_TRUE(test::eventually([&] { return history->confirmation() != nullptr; }));
        check(QStringLiteral("history, clear confirmation"));
        history->confirmation()->dismiss();
        window->historySheet()->dismiss();
        ASSERT_TRUE(test::eventually([&] { return !window->historySheet(); }));

        window->showFormats();
        ASSERT_NE(window->formatsSheet(), nullptr);
        check(QStringLiteral("supported formats"));
        window->formatsSheet()->dismiss();
    }

    // Members are destroyed in reverse order, so the window, declared last, would go before the
    // folder that holds its files.
    test::TempDir home;
    // Part of the screenshot names: "minimum" with the parameter "es" gives
    // "layout-minimum-es-window".
    QString sizeName;
    QStringList files;
    std::unique_ptr<ContentView> window;
};

TEST_P(LayoutFitTest, EveryViewFitsAtTheDefaultSize) {
    sizeName = QStringLiteral("default");
    window->resize(1080, 720);
    ASSERT_TRUE(test::eventually([&] { return window->size() == QSize(1080, 720); }));
    checkEverything();
}

TEST_P(LayoutFitTest, EveryViewFitsAtTheMinimumSize) {
    sizeName = QStringLiteral("minimum");
    // The minimum the window sets for itself, so the resize is not clamped. The wait below matters
    // because a window system may apply the size later.
    window->resize(760, 520);
    ASSERT_TRUE(test::eventually([&] { return window->size() == QSize(760, 520); }));
    checkEverything();
}

// Three languages and two sizes make six tests. The generator uses the language code as the
// suffix, as in EveryViewFitsAtTheMinimumSize/es.
INSTANTIATE_TEST_SUITE_P(Languages, LayoutFitTest, ::testing::Values("en", "nl", "es"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace orvik
