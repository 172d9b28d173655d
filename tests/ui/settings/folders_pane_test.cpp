#include "ui/settings/folders_pane.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTest>

#include "eventually.h"
#include "folder_dialog_support.h"
#include "settings_test_support.h"
#include "ui/settings/elided_label.h"
#include "ui/settings/folder_chooser.h"
#include "ui/settings/labeled_row.h"

namespace orvik {
namespace {

class FoldersPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshSettings();
        parent = home.filePath(QStringLiteral("Documents"));
        for (const char* name : {"zeta", "Alpha", "beta"})
            QDir().mkpath(parent + u'/' + QLatin1String(name));
    }
    // The interface language outlives a test: the chooser test, for one, ends with "es" still set.
    void TearDown() override { test::setInterfaceLanguage(QStringLiteral("system")); }

    // The window owns the pane, and a second call replaces the window. A pane returned earlier is
    // deleted with it, so its pointer must not be used after the next openPane or window.reset().
    FoldersPane* openPane() {
        window = std::make_unique<test::TestWindow>();
        auto* pane = new FoldersPane(window->widget.get());
        pane->resize(600, 700);
        pane->show();
        return pane;
    }
    QString folder(const char* name) const { return parent + u'/' + QLatin1String(name); }
    // Titles come in row order, so comparing this list checks the sorting as well as the names.
    static QStringList shownNames(FoldersPane* pane) {
        QStringList out;
        for (LabeledRow* row : pane->folderRows()) out << row->titleLabel()->text();
        return out;
    }
    // Reads the settings behind the pane's back; the dictionary's keys are the folder paths. A
    // missing entry and an empty dictionary both give an empty list.
    static QStringList storedPaths() {
        return Defaults::standard()
            .dataDictionary(SettingsKey::folderBookmarks)
            .value_or(Defaults::DataDictionary())
            .keys();
    }

    // Members are destroyed in reverse order, so the window and its pane go before the temporary
    // home they show folders from.
    test::TempDir home;
    QString parent;
    std::unique_ptr<test::TestWindow> window;
};

TEST_F(FoldersPaneTest, WithNothingGrantedItSaysSoAndOffersAddFolderAndTheFinderRequest) {
    FoldersPane* pane = openPane();
    EXPECT_FALSE(pane->finderGranted());
    ASSERT_NE(pane->grantButton(), nullptr);
    // Heard with its row: what it grants.
    EXPECT_EQ(pane->grantButton()->accessibleName(),
              QStringLiteral("Grant access, Grant access to entire Finder (so all files)"));
    EXPECT_TRUE(pane->folderRows().isEmpty());
    const QStringList texts = test::visibleTexts(pane);
    EXPECT_TRUE(texts.contains(QStringLiteral("No folders allowed yet.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Add Folder…")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Full access")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Or allow specific folders")));
}

TEST_F(FoldersPaneTest, AskingForFinderControlHereIsRefusedAndTheButtonStays) {
    FoldersPane* pane = openPane();
    // The QPointer becomes null once the old button is deleted. A raw pointer could equal that of
    // a new button allocated at the same address, and the wait below would then never end in
    // success.
    QPointer<StyledButton> before = pane->grantButton();
    QTest::mouseClick(before, Qt::LeftButton);
    // The answer comes back later, on the main thread; there is no Finder, so: denied.
    EXPECT_EVENTUALLY(pane->grantButton() != before.data());
    EXPECT_FALSE(pane->finderGranted());
    ASSERT_NE(pane->grantButton(), nullptr);
    EXPECT_TRUE(pane->grantButton()->isVisibleTo(pane));
}

TEST_F(FoldersPaneTest, GrantsAddedInTheChooserAreListedSortedIgnoringCaseAndSurviveARestart) {
    FoldersPane* pane = openPane();
    QTest::mouseClick(pane->addButton(), Qt::LeftButton);
    QFileDialog* chooser = pane->chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(chooser->testOption(QFileDialog::ShowDirsOnly));
    // The names are pasted as "zeta" "Alpha" "beta", out of order, so the sorted rows below cannot
    // simply echo the order of entry. The rows are checked without a wait: confirming must add
    // them within the click.
    test::chooseFolders(chooser, parent, {"zeta", "Alpha", "beta"});
    EXPECT_EQ(shownNames(pane), (QStringList{"Alpha", "beta", "zeta"}));
    EXPECT_EQ(pane->folders(), (QStringList{folder("Alpha"), folder("beta"), folder("zeta")}));
    ASSERT_EQ(pane->folderRows().size(), 3);
    auto* path = qobject_cast<ElidedLabel*>(pane->folderRows()[0]->subtitleWidget());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->text(), folder("Alpha"));
    // The chooser goes away later than the rows appear. Without this wait, chooser() in the next
    // round could still return the dialog that was just confirmed.
    EXPECT_EVENTUALLY(!pane->chooser());

    // A folder already granted keeps its one row.
    QTest::mouseClick(pane->addButton(), Qt::LeftButton);
    test::chooseFolders(pane->chooser(), parent, {"beta"});
    EXPECT_EQ(shownNames(pane), (QStringList{"Alpha", "beta", "zeta"}));

    // Another start of the application finds them in the settings file.
    const QString file = Defaults::standard().filePath();
    // The order matters: the file path is read while the old settings are still in place, the pane
    // is destroyed before they are replaced, and FolderAccess is reset so that the new pane cannot
    // rely on what it held.
    window.reset();
    Defaults::resetStandard(file);
    FolderAccess::resetForTesting();
    FoldersPane* again = openPane();
    EXPECT_EQ(shownNames(again), (QStringList{"Alpha", "beta", "zeta"}));
}

TEST_F(FoldersPaneTest, RemoveTakesTheRowAndTheStoredGrantAwayAtOnce) {
    for (const char* name : {"Alpha", "beta"}) FolderAccess::addFolder(folder(name));
    FoldersPane* pane = openPane();
    ASSERT_EQ(pane->folderRows().size(), 2);
    auto* remove = qobject_cast<QAbstractButton*>(pane->folderRows()[0]->control());
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Remove, Alpha"));
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(shownNames(pane), QStringList{"beta"});
    EXPECT_EQ(storedPaths(), QStringList{folder("beta")});
    QTest::mouseClick(qobject_cast<QAbstractButton*>(pane->folderRows()[0]->control()),
                      Qt::LeftButton);
    EXPECT_TRUE(storedPaths().isEmpty());
    EXPECT_TRUE(test::visibleTexts(pane).contains(QStringLiteral("No folders allowed yet.")));
}

TEST_F(FoldersPaneTest, GrantsMadeElsewhereShowWhenThePaneComesOnScreenAgain) {
    FoldersPane* pane = openPane();
    FolderAccess::addFolder(folder("zeta"));
    // Pins that the visible pane stays as it was after the grant; the list is read again when the
    // pane is shown, hence the hide and show that follow.
    EXPECT_TRUE(pane->folderRows().isEmpty());
    pane->hide();
    pane->show();
    EXPECT_EQ(shownNames(pane), QStringList{"zeta"});
}

TEST_F(FoldersPaneTest, ACancelledChooserChangesNothing) {
    FoldersPane* pane = openPane();
    QTest::mouseClick(pane->addButton(), Qt::LeftButton);
    test::cancel(pane->chooser());
    EXPECT_TRUE(pane->folderRows().isEmpty());
    // Asks for the key itself, since storedPaths would also be empty if cancelling had written an
    // empty dictionary.
    EXPECT_FALSE(Defaults::standard().contains(SettingsKey::folderBookmarks.key));
}

TEST_F(FoldersPaneTest, TheChooserOpensInDownloadsAndSpeaksTheInterfaceLanguage) {
    // Has to live through the whole loop: its destructor puts HOME back, and the choosers would
    // then no longer find this Downloads folder.
    test::DownloadsFolder downloads;
    struct Case {
        const char* language;
        const char* message;
        const char* allow;
    };
    const Case cases[] = {
        {"en", "Choose a folder to let Orvik rename the files inside it.", "Allow"},
        {"nl", "Kies een map waarin Orvik de bestanden mag hernoemen.", "Sta toe"},
        {"es", "Elige una carpeta para que Orvik pueda renombrar los archivos que contiene.",
         "Permitir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        test::setInterfaceLanguage(QString::fromLatin1(c.language));
        // The language is set before the pane is built, and each turn gets a new window, so no
        // chooser from the previous language is left over.
        FoldersPane* pane = openPane();
        QTest::mouseClick(pane->addButton(), Qt::LeftButton);
        QFileDialog* chooser = pane->chooser();
        ASSERT_NE(chooser, nullptr);
        // Canonical paths resolve symbolic links, so a temporary home reached through a link still
        // compares equal.
        EXPECT_EQ(QDir(chooser->directory()).canonicalPath(),
                  QDir(downloads.path()).canonicalPath());
        EXPECT_EQ(chooser->windowTitle(), QString::fromUtf8(c.message));
        EXPECT_EQ(test::confirmLabel(chooser), QString::fromUtf8(c.allow));
        test::cancel(chooser);
    }
}

TEST_F(FoldersPaneTest, ALongPathStaysOnOneLineWithItsMiddleElided) {
    QString deep = parent;
    // Twelve levels add 338 characters to the path (ten of 28 and two of 29, slashes included),
    // far more than a pane 600 pixels wide can show on one line.
    for (int i = 0; i < 12; ++i) deep += QStringLiteral("/a-rather-long-folder-name-%1").arg(i);
    QDir().mkpath(deep);
    FolderAccess::addFolder(deep);
    FoldersPane* pane = openPane();
    ASSERT_EQ(pane->folderRows().size(), 1);
    EXPECT_EQ(pane->folderRows()[0]->titleLabel()->text(),
              QStringLiteral("a-rather-long-folder-name-11"));
    auto* path = qobject_cast<ElidedLabel*>(pane->folderRows()[0]->subtitleWidget());
    // Lets pending layout run, so the label has its real width before the elided text is read.
    QCoreApplication::processEvents();
    const QString shown = path->shownText();
    EXPECT_TRUE(shown.contains(QStringLiteral("…")));
    EXPECT_TRUE(shown.startsWith(deep.left(8)));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("name-11")));
    // Two lines would need about twice the font height; the extra 1 only leaves room for rounding.
    EXPECT_LE(path->height(), path->fontMetrics().height() + 1);
    EXPECT_EQ(path->accessibleName(), deep);
}

TEST(FoldersPaneSort, IgnoresCaseAndKeepsTheWholePath) {
    EXPECT_EQ(FoldersPane::sortedFolders({"/x/zeta", "/x/Alpha", "/x/beta"}),
              (QStringList{"/x/Alpha", "/x/beta", "/x/zeta"}));
    // Comparing only the last names would put "/b/a" first, as "a" comes before "z". Comparing
    // whole paths puts "/A/z" first.
    EXPECT_EQ(FoldersPane::sortedFolders({"/b/a", "/A/z"}), (QStringList{"/A/z", "/b/a"}));
}

}  // namespace
}  // namespace orvik
