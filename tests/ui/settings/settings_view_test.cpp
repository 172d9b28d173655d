/*
 * Drives a shown SettingsView with mouse clicks, accessibility actions and direct writes to the
 * settings, then checks the pane, the highlighted row and the stored tab id. Each test gets fresh
 * settings and a template store built on them before it opens a view. The stored tab id links the
 * two sides: a click on a row writes it, and a write from elsewhere moves the view. The last two
 * tests turn to layout, measuring row heights and reading pixels from a grabbed image.
 */
#include "ui/settings/settings_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "eventually.h"
#include "settings_test_support.h"
#include "ui/settings/about_pane.h"
#include "ui/settings/folders_pane.h"
#include "ui/settings/form_section.h"
#include "ui/settings/grouped_form.h"
#include "ui/settings/language_pane.h"
#include "ui/settings/settings_links.h"
#include "ui/settings/settings_sidebar_row.h"
#include "ui/settings/tags_pane.h"
#include "ui/settings/templates_pane.h"
#include "ui/settings/watch_pane.h"
#include "ui/shared/palette.h"
#include "ui/shared/sheet_close_button.h"
#include "url_catcher.h"

namespace orvik {
namespace {

class SettingsViewTest : public ::testing::Test {
protected:
    // freshSettings comes first because the template store is built on the Defaults object of the
    // moment, and freshSettings replaces that object. The path is kept so that the restart test
    // can open the same file again.
    void SetUp() override {
        test::freshSettings();
        settingsFile = Defaults::standard().filePath();
        templates = std::make_unique<TemplateStore>(Defaults::standard());
    }

    // A tab id that a test wants at opening has to be stored before this call, as the view picks
    // its first pane from it.
    std::unique_ptr<SettingsView> openView() {
        auto view = std::make_unique<SettingsView>(*templates, keys);
        view->show();
        return view;
    }
    // Which pane class is shown.
    static QString paneKind(const SettingsView& view) {
        return QString::fromLatin1(view.detail()->metaObject()->className());
    }
    // Row i is paired with tab id i, so both lists must keep the same order. A list is returned so
    // that a test can tell no highlighted row, one row and several apart.
    static QStringList highlighted(const SettingsView& view) {
        QStringList out;
        const QList<SettingsSidebarRow*> rows = view.tabRows();
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i]->isSelected()) out << SettingsView::tabIDs()[i];
        return out;
    }

    QString settingsFile;
    std::unique_ptr<TemplateStore> templates;
    APIKeyStore keys;
};

TEST_F(SettingsViewTest, AFirstOpeningShowsTheLanguagePaneWithItsRowHighlighted) {
    auto view = openView();
    EXPECT_EQ(view->size(), QSize(800, 720));
    EXPECT_EQ(paneKind(*view), QStringLiteral("orvik::LanguagePane"));
    EXPECT_EQ(highlighted(*view), QStringList{QStringLiteral("language")});
    QStringList titles;
    for (SettingsSidebarRow* row : view->tabRows()) titles << row->text();
    EXPECT_EQ(titles,
              (QStringList{"Language", "Templates", "Folders", "Tags", "Watch Folder", "About"}));
    EXPECT_EQ(view->documentationRow()->text(), QStringLiteral("Documentation"));
    // Nothing is stored until a tab is chosen.
    EXPECT_FALSE(Defaults::standard().contains(SettingsKey::settingsSelectedTab.key));
}

TEST_F(SettingsViewTest, EachTabIsShownStoredAndRememberedAcrossARestart) {
    const QString kinds[] = {"orvik::LanguagePane", "orvik::TemplatesPane", "orvik::FoldersPane",
                             "orvik::TagsPane",     "orvik::WatchPane",     "orvik::AboutPane"};
    // Backwards, so that every click changes the tab.
    for (int i = int(SettingsView::tabIDs().size()) - 1; i >= 0; --i) {
        // On the first pass i is 5 and nothing is stored, so the view opens on Language and the
        // click moves it to About. The next view opens on About and the click on row 4 moves it to
        // Watch Folder, and so on down to row 0.
        const QString id = SettingsView::tabIDs()[i];
        SCOPED_TRACE(id.toStdString());
        {
            auto view = openView();
            QTest::mouseClick(view->tabRows()[i], Qt::LeftButton);
            EXPECT_EQ(Defaults::standard().string(SettingsKey::settingsSelectedTab), id);
            EXPECT_EQ(paneKind(*view), kinds[i]);
            EXPECT_EQ(highlighted(*view), QStringList{id});
            EXPECT_EQ(view->size(), QSize(800, 720));
        }
        // The application starts again: the settings are read from the file anew.
        Defaults::resetStandard(settingsFile);
        QCoreApplication::processEvents();
        // The old template store was built on the replaced settings, so a new one is needed before
        // the view opens again.
        templates = std::make_unique<TemplateStore>(Defaults::standard());
        auto reopened = openView();
        EXPECT_EQ(paneKind(*reopened), kinds[i]);
        EXPECT_EQ(highlighted(*reopened), QStringList{id});
    }
}

TEST_F(SettingsViewTest, AnUnknownStoredTabShowsLanguageWithNoRowHighlightedUntilOneIsClicked) {
    // It differs from the real id in its capital letter alone, so ids are compared with case.
    Defaults::standard().setString(SettingsKey::settingsSelectedTab, QStringLiteral("Templates"));
    auto view = openView();
    EXPECT_EQ(paneKind(*view), QStringLiteral("orvik::LanguagePane"));
    EXPECT_TRUE(highlighted(*view).isEmpty());
    QTest::mouseClick(view->tabRows()[3], Qt::LeftButton);
    EXPECT_EQ(Defaults::standard().string(SettingsKey::settingsSelectedTab),
              QStringLiteral("tags"));
    EXPECT_EQ(highlighted(*view), QStringList{QStringLiteral("tags")});
    // Clicking the highlighted row keeps it highlighted.
    QTest::mouseClick(view->tabRows()[3], Qt::LeftButton);
    EXPECT_EQ(highlighted(*view), QStringList{QStringLiteral("tags")});
    // Written elsewhere while open (the template picker's Edit does so): followed, also
    // back to an unknown id.
    Defaults::standard().setString(SettingsKey::settingsSelectedTab, QStringLiteral("templates"));
    // Checked with no turn of the event loop in between, so the view has to follow the write at
    // once.
    EXPECT_EQ(paneKind(*view), QStringLiteral("orvik::TemplatesPane"));
    Defaults::standard().setString(SettingsKey::settingsSelectedTab, QStringLiteral("nothing"));
    EXPECT_EQ(paneKind(*view), QStringLiteral("orvik::LanguagePane"));
    EXPECT_TRUE(highlighted(*view).isEmpty());
}

TEST_F(SettingsViewTest, AChangeOfTabBuildsThePaneAnewAndDropsTheOldOne) {
    Defaults::standard().setString(SettingsKey::settingsSelectedTab, QStringLiteral("templates"));
    auto view = openView();
    auto* pane = qobject_cast<TemplatesPane*>(view->detail());
    ASSERT_NE(pane, nullptr);
    pane->editTemplate(QStringLiteral("invoice"));
    ASSERT_NE(pane->editor(), nullptr);
    // The guarded pointer turns null when the pane is destroyed, so the deletion can be seen
    // without touching a dead object.
    QPointer<SettingsPane> old = view->detail();
    // Row 1 is already selected, so the way to a new pane leads through another tab and back.
    QTest::mouseClick(view->tabRows()[0], Qt::LeftButton);
    QTest::mouseClick(view->tabRows()[1], Qt::LeftButton);
    EXPECT_EVENTUALLY(old.isNull());
    auto* fresh = qobject_cast<TemplatesPane*>(view->detail());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->editor(), nullptr);
    EXPECT_FALSE(fresh->editingID());
}

TEST_F(SettingsViewTest, DocumentationOpensItsAddressAndTheCloseButtonAsksToDismiss) {
    test::UrlCatcher urls;
    auto view = openView();
    QSignalSpy dismiss(view.get(), &SettingsView::dismissRequested);
    QTest::mouseClick(view->documentationRow(), Qt::LeftButton);
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened.first(), QUrl(SettingsLinks::documentationURL()));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(dismiss.count(), 0);

    SheetCloseButton* close = view->closeButton();
    EXPECT_EQ(close->toolTip(), QStringLiteral("Done"));
    // A square of 26 points, 10 from the top and right edges: its left side is at 800 - 10 - 26 =
    // 764.
    EXPECT_EQ(close->geometry(), QRect(800 - 10 - 26, 10, 26, 26));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(dismiss.count(), 1);
}

TEST_F(SettingsViewTest, AssistiveToolsFindEachTabByItsTitleAndSwitchTabsWithIt) {
    auto view = openView();
    for (qsizetype i = 0; i < view->tabRows().size(); ++i) {
        SettingsSidebarRow* row = view->tabRows()[i];
        QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->text(QAccessible::Name), row->text());
        EXPECT_EQ(tab->role(), QAccessible::RadioButton);
        ASSERT_NE(tab->actionInterface(), nullptr);
        const QStringList actions = tab->actionInterface()->actionNames();
        ASSERT_FALSE(actions.isEmpty());
        // On the first pass Language is already selected, and its action must leave it so; the
        // later passes each change the tab.
        tab->actionInterface()->doAction(actions.first());
        EXPECT_EVENTUALLY(view->selectedTab() == SettingsView::tabIDs()[i]);
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(view->tabRows()[i])->state().checked);
    }
    QAccessibleInterface* docs = QAccessible::queryAccessibleInterface(view->documentationRow());
    EXPECT_EQ(docs->text(QAccessible::Name), QStringLiteral("Documentation"));
    EXPECT_EQ(docs->role(), QAccessible::Button);
    QAccessibleInterface* close = QAccessible::queryAccessibleInterface(view->closeButton());
    EXPECT_EQ(close->text(QAccessible::Name), QStringLiteral("Done"));
}

TEST_F(SettingsViewTest, EveryRowOfEveryPaneGetsTheHeightItsContentNeeds) {
    // A granted folder and a watch path are stored first, so that panes showing them have those
    // rows to measure; the templates pane gets an open editor below for the same reason.
    FolderAccess::addFolder(test::testHome());
    Defaults::standard().setString(SettingsKey::watchFolderPath, test::testHome());
    for (const QString& id : SettingsView::tabIDs()) {
        SCOPED_TRACE(id.toStdString());
        Defaults::standard().setString(SettingsKey::settingsSelectedTab, id);
        auto view = openView();
        if (auto* pane = qobject_cast<TemplatesPane*>(view->detail()))
            pane->editTemplate(QStringLiteral("invoice"));
        QCoreApplication::processEvents();
        for (FormSection* section : view->detail()->form()->sections()) {
            for (QWidget* row : section->rows()) {
                if (!row->isVisibleTo(view.get())) continue;
                // A row whose text wraps needs a height that depends on its width, so it is asked
                // at the width it really has; the others state a fixed minimum.
                const int needed = row->hasHeightForWidth() ? row->heightForWidth(row->width())
                                                            : row->minimumSizeHint().height();
                EXPECT_GE(row->height(), needed) << row->metaObject()->className();
                // Not covered by the check above: a widget without a layout may give a minimum
                // height of -1, which even a height of 0 would meet.
                EXPECT_GT(row->height(), 0);
            }
        }
    }
}

TEST_F(SettingsViewTest, TheSidebarLooksAsDrawn) {
    auto view = openView();
    QCoreApplication::processEvents();
    const QImage image = view->grab().toImage();
    // Sidebar, divider and detail colours.
    EXPECT_EQ(image.pixelColor(100, 400), Palette::surfaceHover);
    // The sidebar takes x 0 to 199, made of the 180 points of a row and 10 on each side, so the
    // divider is at 200.
    EXPECT_EQ(image.pixelColor(200, 400), Palette::border);
    EXPECT_EQ(image.pixelColor(500, 700), Palette::surface);
    // The selected row is filled with the accent, 10 points in from the sidebar's edges.
    SettingsSidebarRow* language = view->tabRows()[0];
    EXPECT_EQ(language->geometry().left(), 10);
    EXPECT_EQ(language->width(), 180);
    // At 160 in the row, which is 170 in the view; mapTo turns the row's own position into one in
    // the grabbed image.
    const QPoint inside = language->mapTo(view.get(), QPoint(language->width() - 20, 4));
    EXPECT_EQ(image.pixelColor(inside), Palette::accent);
    const QPoint other = view->tabRows()[1]->mapTo(view.get(), QPoint(150, 6));
    EXPECT_EQ(image.pixelColor(other), Palette::surfaceHover);
    // The rows sit 2 points apart, and the documentation row at the bottom.
    EXPECT_EQ(view->tabRows()[1]->geometry().top() - language->geometry().bottom() - 1, 2);
    // QRect::bottom() is top + height - 1, so a row that ends 10 points above the edge of the 720
    // high view has its bottom at 709.
    EXPECT_EQ(view->documentationRow()->geometry().bottom(), 720 - 10 - 1);
}

}  // namespace
}  // namespace orvik

// The address catcher's meta-object, made by the build.
#include "moc_url_catcher.cpp"
