#include "ui/main_window/content_view.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QSignalSpy>
#include <QTest>

#include "platform/defaults.h"
#include "test_support.h"
#include "ui/app_ui_state.h"
#include "ui/chrome_icon_button.h"
#include "ui/main_window/top_bar.h"
#include "ui/sheet_host.h"
#include "workflow/fake_name_suggester.h"
#include "workflow/folder_access.h"

namespace orvik {
namespace {

Extraction readAsText(const QString& path) {
    return Extraction::content(FileContent::text(QStringLiteral("The text of ") + path));
}

class ContentViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshDefaults();
        FolderAccess::resetForTesting();
        AppUIState::shared().setShowingHistory(false);
        AppUIState::shared().setShowingSettings(false);
        suggester_ = std::make_shared<test::FakeNameSuggester>(false);
    }
    void TearDown() override {
        view_.reset();
        AppUIState::shared().setShowingHistory(false);
        AppUIState::shared().setShowingSettings(false);
        FolderAccess::setFolderChooser({});
    }

    ContentView& show(QSize size = {1080, 720}) {
        view_ = std::make_unique<ContentView>(suggester_, &readAsText);
        view_->resize(size);
        view_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        return *view_;
    }

    std::shared_ptr<test::FakeNameSuggester> suggester_;
    std::unique_ptr<ContentView> view_;
};

TEST_F(ContentViewTest, TheWindowRefusesToShrinkBelowItsMinimum) {
    ContentView& view = show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Orvik"));
    view.resize(500, 300);
    QTRY_COMPARE(view.size(), QSize(760, 520));
    // Everything the window holds fits at its minimum.
    const QSize needed = view.layout()->minimumSize();
    EXPECT_LE(needed.width(), 760);
    EXPECT_LE(needed.height(), 520);
}

TEST_F(ContentViewTest, TheFlagsPresentAndCloseTheSheets) {
    ContentView& view = show();
    SheetHost* host = SheetHost::of(&view);

    // The History button raises the flag, which presents the history sheet.
    auto* topBar = qobject_cast<TopBar*>(view.topBar());
    ASSERT_NE(topBar, nullptr);
    QTest::mouseClick(topBar->historyButton(), Qt::LeftButton);
    EXPECT_TRUE(AppUIState::shared().showingHistory());
    ASSERT_NE(view.historySheet(), nullptr);
    EXPECT_EQ(host->topSheet(), view.historySheet());

    // Escape closes it and lowers the flag.
    QTest::keyClick(host->topSheet(), Qt::Key_Escape);
    EXPECT_FALSE(AppUIState::shared().showingHistory());
    EXPECT_EQ(view.historySheet(), nullptr);

    // A flag lowered elsewhere closes its sheet.
    AppUIState::shared().setShowingSettings(true);
    ASSERT_NE(view.settingsSheet(), nullptr);
    QPointer<Sheet> settings = view.settingsSheet();
    AppUIState::shared().setShowingSettings(false);
    EXPECT_EQ(view.settingsSheet(), nullptr);
    EXPECT_FALSE(settings->isOpen());
    QTRY_VERIFY(settings.isNull());

    view.setShowingFormats(true);
    ASSERT_NE(view.formatsSheet(), nullptr);
    view.formatsSheet()->dismiss();
    EXPECT_FALSE(view.showingFormats());
}

}  // namespace
}  // namespace orvik
