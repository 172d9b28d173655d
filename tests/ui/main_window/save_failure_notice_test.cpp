/*
 * Runs the main window over a settings store whose folder refuses writes, and follows the notice
 * from its appearance to its disappearance. A RefusedFolder makes the store fail, a rename or a
 * changed setting causes the write, and giveBack() lets writes through again. The title depends on
 * what could not be saved, the rename history or other settings, and the detail gives the system's
 * reason. A second Defaults on the same path then shows what really reached the disk.
 */
#include "ui/main_window/save_failure_notice.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include "eventually.h"
#include "fixtures/refused_folder.h"
#include "platform/defaults.h"
#include "platform/file_system_error.h"
#include "platform/settings_keys.h"
#include "test_support.h"
#include "ui/main_window/content_view.h"
#include "ui/main_window/file_list/bottom_bar.h"
#include "ui/main_window/section_reveal.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/ui_test_support.h"
#include "workflow/fake_name_suggester.h"
#include "workflow/rename_log.h"

namespace orvik {
namespace {

// Stands in for reading the files: the text is made from the path alone, so scan.pdf need not be a
// real PDF.
Extraction readAsText(const QString& path) {
    return Extraction::content(FileContent::text(QStringLiteral("The text of ") + path));
}

// The main window over a settings store in a folder of its own, which the test makes
// refuse writes.
class SaveFailureNoticeTest : public ::testing::Test {
protected:
    // The standard store is moved to the test's folder before the window is built, so the window
    // works on it from the start.
    void SetUp() override {
        settingsFolder_ = dir_.filePath(QStringLiteral("config"));
        settingsPath_ = settingsFolder_ + QStringLiteral("/orvik.conf");
        Defaults::resetStandard(settingsPath_);
        view_ = std::make_unique<ContentView>(std::make_shared<test::FakeNameSuggester>(false),
                                              &readAsText);
        view_->resize(1080, 720);
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    }
    void TearDown() override {
        // The window goes first, while the store it was working with is still the standard one.
        view_.reset();
        test::freshDefaults();
    }

    SaveFailureNotice* notice() const { return view_->saveFailureNotice(); }
    SectionReveal* reveal() const { return qobject_cast<SectionReveal*>(notice()->parentWidget()); }
    // Visible alone is not enough, as the notice is already visible while its section is still
    // opening; progress 1.0 means that it is fully open.
    bool noticeShown() const { return notice()->isVisible() && reveal()->progress() == 1.0; }
    bool noticeGone() const { return !notice()->isVisible(); }

    // Two files listed and named, then Rename All pressed as the user presses it.
    void renameTwoFiles() {
        const QString files = dir_.filePath(QStringLiteral("files"));
        QDir().mkpath(files);
        QList<QUrl> urls;
        // The files exist on disk because they are going to be renamed there. They lie in files,
        // beside the config folder, so refusing the settings does not stop the renaming.
        for (const char* name : {"scan.pdf", "notes.txt"}) {
            QFile file(files + u'/' + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("text");
            urls << QUrl::fromLocalFile(file.fileName());
        }
        view_->handleDroppedURLs(urls);
        auto* bar = qobject_cast<BottomBar*>(view_->bottomBar());
        // The same button is pressed twice with different meanings: first for the suggestions,
        // then for Rename All. The second press has to wait for the action to change and the
        // button to be enabled, or it would not rename.
        ASSERT_EVENTUALLY(bar->actionButton()->isVisible() && bar->actionButton()->isEnabled());
        QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
        ASSERT_EVENTUALLY(bar->action() == BottomBar::Action::renameAll &&
                          bar->actionButton()->isEnabled());
        QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
        // The statuses are read straight after the click, so the renaming is finished by then. A
        // failed ASSERT only leaves this helper; the calling test goes on.
        for (const FileItem& item : view_->viewModel().files())
            ASSERT_TRUE(item.status.is(FileItem::Status::Kind::renamed));
    }

    // Declared before the window, so the folder is removed after it.
    test::TempDir dir_;
    QString settingsFolder_;
    QString settingsPath_;
    std::unique_ptr<ContentView> view_;
};

TEST_F(SaveFailureNoticeTest,
       AHistoryThatCannotBeWrittenIsSaidWithTheReasonUntilAWriteGoesThrough) {
    EXPECT_TRUE(noticeGone());
    // With a plain file where the folder was, a path below it fails with ENOTDIR, which is the
    // reason expected in the detail further down.
    test::RefusedFolder refused(settingsFolder_, test::RefusedFolder::Way::replacedByAFile);
    ASSERT_TRUE(refused.refusing());
    renameTwoFiles();

    ASSERT_EVENTUALLY(noticeShown());
    EXPECT_EQ(notice()->titleLabel()->text(),
              QStringLiteral("The rename history could not be saved."));
    EXPECT_EQ(notice()->detailLabel()->text(), FileSystemError(ENOTDIR).localizedDescription());
    EXPECT_TRUE(notice()->detailLabel()->isVisible());
    // In the look of the drop notice, across the window under the top bar.
    EXPECT_EQ(notice()->width(), view_->width());
    EXPECT_TRUE(test::near(test::grabbed(*notice()).pixelColor(2, 2), Palette::surfaceHover));
    EXPECT_TRUE(test::saveScreenshots(*view_, QStringLiteral("main-window-save-failure")));

    // The language is a setting too: it cannot be written either, but it applies, and the
    // history is still what the notice names.
    const struct {
        const char* language;
        const char* title;
    } languages[] = {
        {"nl", "De hernoemgeschiedenis kon niet worden bewaard."},
        {"es", "No se pudo guardar el historial de cambios de nombre."},
        {"en", "The rename history could not be saved."},
    };
    // English comes last on purpose: it is the value expected in the store at the end, though it
    // was set while writing was impossible.
    for (const auto& language : languages) {
        Defaults::standard().setString(SettingsKey::uiLanguage, QLatin1String(language.language));
        EXPECT_EVENTUALLY_EQ(notice()->titleLabel()->text(), QString::fromUtf8(language.title));
        EXPECT_TRUE(noticeShown());
    }

    // Space comes back; nothing else changes, and the next attempt writes it all.
    Defaults::standard().setRetryInterval(std::chrono::milliseconds(20));
    // No setting is changed after this, so only the retry, now due every 20 milliseconds, can
    // write the store and close the notice.
    refused.giveBack();
    EXPECT_EVENTUALLY(noticeGone());
    // A store of its own on the same path, so the values come from the file and not from the
    // memory of the standard store.
    Defaults stored(settingsPath_);
    const std::optional<QByteArray> history = stored.data(SettingsKey::renameLog);
    ASSERT_TRUE(history.has_value());
    const std::optional<QList<RenameLog::Entry>> entries = RenameLog::decode(*history);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 2);
    // The entries keep the order in which the files were added, and the extension stays: scan.pdf
    // became Named scan.pdf.
    EXPECT_TRUE(entries->at(0).toPath.endsWith(QStringLiteral("/Named scan.pdf")));
    EXPECT_TRUE(entries->at(1).toPath.endsWith(QStringLiteral("/Named notes.txt")));
    EXPECT_EQ(stored.string(SettingsKey::uiLanguage), QStringLiteral("en"));
}

TEST_F(SaveFailureNoticeTest, OtherSettingsThatCannotBeWrittenAreSaidAsSettings) {
    test::RefusedFolder refused(settingsFolder_, test::RefusedFolder::Way::locked);
    // Locking may have no effect, for example for a user whom permission bits do not bind. Nothing
    // would fail to save then, so the test is skipped.
    if (!refused.refusing()) GTEST_SKIP() << "cannot lock a folder here";
    Defaults::standard().setFlag(SettingsKey::writeFinderTags, true);
    ASSERT_EVENTUALLY(noticeShown());
    EXPECT_EQ(notice()->titleLabel()->text(), QStringLiteral("Your settings could not be saved."));
    // The reason for a locked folder is asked from the helper, unlike the fixed ENOTDIR of the
    // test above.
    EXPECT_EQ(notice()->detailLabel()->text(),
              FileSystemError(refused.refusal()).localizedDescription());
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("es"));
    EXPECT_EVENTUALLY_EQ(notice()->titleLabel()->text(),
                         QStringLiteral("No se pudieron guardar tus ajustes."));
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("nl"));
    EXPECT_EVENTUALLY_EQ(notice()->titleLabel()->text(),
                         QStringLiteral("Je instellingen konden niet worden bewaard."));

    // The next change after the folder takes writes again writes everything.
    refused.giveBack();
    // Here the retry interval is left as it is; the new change itself causes the write.
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("en"));
    EXPECT_EVENTUALLY(noticeGone());
    // This flag was set while the folder was locked, so finding it in the file shows that the
    // write carried the earlier changes too.
    EXPECT_TRUE(Defaults(settingsPath_).flag(SettingsKey::writeFinderTags));
}

}  // namespace
}  // namespace orvik
