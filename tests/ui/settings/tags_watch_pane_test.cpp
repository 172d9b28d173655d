/*
 * Opens the tags pane and the watch pane in an active window, works their switches and buttons,
 * and reads the results from the settings, the folder grants and the panes themselves. Each test
 * starts with fresh settings and a real folder inside a temporary directory. The watch tests turn
 * on three linked things, the watch flag, the stored path and the folder chooser: switching on
 * with no path stored opens the chooser, and removing the path switches the flag off.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTest>

#include "eventually.h"
#include "folder_dialog_support.h"
#include "settings_test_support.h"
#include "ui/settings/elided_label.h"
#include "ui/settings/switch_toggle.h"
#include "ui/settings/tags_pane.h"
#include "ui/settings/watch_pane.h"

namespace orvik {
namespace {

class TagsWatchPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshSettings();
        folder = home.filePath(QStringLiteral("Scans"));
        QDir().mkpath(folder);
    }

    // A second call destroys the earlier window together with its pane, so pointers taken from the
    // first call must not be used after it.
    template <typename Pane>
    Pane* open() {
        window = std::make_unique<test::TestWindow>();
        auto* pane = new Pane(window->widget.get());
        pane->resize(600, 400);
        // A child added to a window that is already shown stays hidden until it is shown itself.
        pane->show();
        return pane;
    }
    static bool flag(const FlagSetting& setting) { return Defaults::standard().flag(setting); }
    // The fallback "-" tells a path that was never stored from one stored empty.
    static QString path() {
        return Defaults::standard().string(SettingsKey::watchFolderPath.key, QStringLiteral("-"));
    }
    // Clicks the switch itself.
    static void flip(SwitchToggle* toggle) {
        // The toggle carries its text too, so the centre of the whole widget need not lie on the
        // switch.
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->switchRect().center());
    }

    // Declared before the window, so the directory outlives the pane that may show a path in it.
    test::TempDir home;
    QString folder;
    std::unique_ptr<test::TestWindow> window;
};

TEST_F(TagsWatchPaneTest, AFreshInstallationHasEverythingOff) {
    TagsPane* tags = open<TagsPane>();
    EXPECT_FALSE(tags->tagsSwitch()->isChecked());
    EXPECT_EQ(tags->tagsSwitch()->text(), QStringLiteral("Add Finder tags to renamed files"));
    WatchPane* watch = open<WatchPane>();
    EXPECT_FALSE(watch->watchSwitch()->isChecked());
    EXPECT_FALSE(watch->includeExistingSwitch()->isChecked());
    EXPECT_FALSE(watch->pathLabel()->isVisibleTo(watch));
    EXPECT_FALSE(watch->removeButton()->isVisibleTo(watch));
    EXPECT_TRUE(watch->chooseButton()->isVisibleTo(watch));
    EXPECT_EQ(watch->chooser(), nullptr);
}

TEST_F(TagsWatchPaneTest, EachSwitchWritesItsSettingAtOnceAndFollowsItBack) {
    TagsPane* tags = open<TagsPane>();
    flip(tags->tagsSwitch());
    EXPECT_TRUE(flag(SettingsKey::writeFinderTags));
    // Space, as from the keyboard.
    tags->tagsSwitch()->setFocus();
    QTest::keyClick(tags->tagsSwitch(), Qt::Key_Space);
    EXPECT_FALSE(flag(SettingsKey::writeFinderTags));
    // Written past the switch; the check that follows runs without a turn of the event loop, so
    // the switch has to follow at once.
    Defaults::standard().setFlag(SettingsKey::writeFinderTags, true);
    EXPECT_TRUE(tags->tagsSwitch()->isChecked());

    Defaults::standard().setString(SettingsKey::watchFolderPath, folder);
    WatchPane* watch = open<WatchPane>();
    flip(watch->includeExistingSwitch());
    EXPECT_TRUE(flag(SettingsKey::watchFolderIncludeExisting));
    flip(watch->watchSwitch());
    EXPECT_TRUE(flag(SettingsKey::watchFolderEnabled));
    // A folder is set: no chooser.
    EXPECT_EQ(watch->chooser(), nullptr);
    flip(watch->watchSwitch());
    EXPECT_FALSE(flag(SettingsKey::watchFolderEnabled));
}

TEST_F(TagsWatchPaneTest, WatchingOnWithoutAFolderAsksForOneOnceAndCancelLeavesItOn) {
    WatchPane* watch = open<WatchPane>();
    flip(watch->watchSwitch());
    EXPECT_TRUE(flag(SettingsKey::watchFolderEnabled));
    // The guarded pointer lets the test see the chooser destroyed after the cancel.
    QPointer<QFileDialog> chooser = watch->chooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(window->widget->findChildren<QFileDialog*>().size(), 1);
    test::cancel(chooser);
    EXPECT_EVENTUALLY(chooser.isNull());
    EXPECT_TRUE(watch->watchSwitch()->isChecked());
    EXPECT_TRUE(flag(SettingsKey::watchFolderEnabled));
    // Still the fallback: cancelling stores no path, not even an empty one.
    EXPECT_EQ(path(), QStringLiteral("-"));

    // Off never asks.
    flip(watch->watchSwitch());
    EXPECT_EQ(watch->chooser(), nullptr);
    // On again, still without a folder: asks again; choosing stores the folder and its grant.
    flip(watch->watchSwitch());
    ASSERT_NE(watch->chooser(), nullptr);
    test::chooseFolders(watch->chooser(), home.path(), {QStringLiteral("Scans")});
    EXPECT_EQ(path(), folder);
    EXPECT_TRUE(FolderAccess::storedBookmarks().contains(folder));
    EXPECT_TRUE(watch->pathLabel()->isVisibleTo(watch));
    EXPECT_EQ(watch->pathLabel()->text(), folder);
}

TEST_F(TagsWatchPaneTest, ChoosingAFolderWhileOffStoresItAndItsGrantButLeavesWatchingOff) {
    WatchPane* watch = open<WatchPane>();
    QTest::mouseClick(watch->chooseButton(), Qt::LeftButton);
    ASSERT_NE(watch->chooser(), nullptr);
    // A second press brings the same chooser forward.
    QTest::mouseClick(watch->chooseButton(), Qt::LeftButton);
    EXPECT_EQ(window->widget->findChildren<QFileDialog*>().size(), 1);
    test::chooseFolders(watch->chooser(), home.path(), {QStringLiteral("Scans")});
    EXPECT_EQ(path(), folder);
    EXPECT_FALSE(flag(SettingsKey::watchFolderEnabled));
    EXPECT_TRUE(FolderAccess::storedBookmarks().contains(folder));
}

TEST_F(TagsWatchPaneTest, RemoveEmptiesThePathSwitchesWatchingOffAndAsksNothing) {
    FolderAccess::addFolder(folder);
    Defaults::standard().setString(SettingsKey::watchFolderPath, folder);
    Defaults::standard().setFlag(SettingsKey::watchFolderEnabled, true);
    WatchPane* watch = open<WatchPane>();
    ASSERT_TRUE(watch->removeButton()->isVisibleTo(watch));
    QTest::mouseClick(watch->removeButton(), Qt::LeftButton);
    // Empty and not "-": the key stays in the settings with an empty value.
    EXPECT_EQ(path(), QString());
    EXPECT_FALSE(flag(SettingsKey::watchFolderEnabled));
    EXPECT_FALSE(watch->watchSwitch()->isChecked());
    EXPECT_EQ(watch->chooser(), nullptr);
    EXPECT_FALSE(watch->removeButton()->isVisibleTo(watch));
    // The grant stays.
    EXPECT_TRUE(FolderAccess::storedBookmarks().contains(folder));
}

TEST_F(TagsWatchPaneTest, ALongWatchedPathIsShownOnOneLineWithItsMiddleElided) {
    QString deep = folder;
    // Ten parts of 20 characters, from deeper-and-deeper-0 to deeper-and-deeper-9, make the path
    // too long for a pane 600 wide. The folders are not created, as the test needs just the text.
    for (int i = 0; i < 10; ++i) deep += QStringLiteral("/deeper-and-deeper-%1").arg(i);
    Defaults::standard().setString(SettingsKey::watchFolderPath, deep);
    WatchPane* watch = open<WatchPane>();
    QCoreApplication::processEvents();
    const QString shown = watch->pathLabel()->shownText();
    EXPECT_TRUE(shown.contains(QStringLiteral("…")));
    // Eliding in the middle keeps the last folder readable, and the accessible name still gives
    // the whole path.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("deeper-9")));
    EXPECT_LT(watch->pathLabel()->width(), watch->width());
    EXPECT_EQ(watch->pathLabel()->accessibleName(), deep);
}

}  // namespace
}  // namespace orvik
