// The log a bug report carries: with every category on, one run shows its steps; by
// default only warnings show; and nothing logged names a file or holds its text.

#include "workflow/logging.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLoggingCategory>
#include <mutex>

#include "eventually.h"
#include "extraction/logging.h"
#include "fake_name_suggester.h"
#include "fixtures/refused_folder.h"
#include "platform/defaults.h"
#include "platform/logging.h"
#include "suggestion/logging.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "workflow/content_view_actions.h"
#include "workflow/folder_watcher.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

// Owns both strings as copies, since the category and context that Qt hands to a message handler
// are not ours to keep after it returns.
struct Line {
    QString category;
    QString text;
};

// Takes every message the process logs while it lives, with all of Orvik's categories on.
class LogCapture {
public:
    // The rules decide which categories pass, so a capture made with "orvik.*.debug=true" switches
    // on the debug level alone. The old handler is kept so that the destructor can put it back.
    explicit LogCapture(const QString& rules) {
        QLoggingCategory::setFilterRules(rules);
        previous_ = qInstallMessageHandler(&capture);
    }
    // Restoring the handler comes first, so that no later message is routed here while the rules
    // are reset. The list is static and outlives the object, so it is emptied for the next
    // capture.
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
        std::lock_guard lock(mutex_);
        lines_.clear();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Returns a copy taken under the lock, so a caller can walk it while worker threads go on
    // logging.
    QList<Line> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // The category must match exactly but the text only by its start, which leaves room for
    // details at the end of a message.
    bool has(const char* category, const char* start) const {
        for (const Line& line : lines())
            if (line.category == QLatin1String(category) &&
                line.text.startsWith(QLatin1String(start)))
                return true;
        return false;
    }

private:
    // Suggestions fail on worker threads.
    static void capture(QtMsgType, const QMessageLogContext& context, const QString& text) {
        std::lock_guard lock(mutex_);
        lines_.append({QString::fromLatin1(context.category), text});
    }

    // Static because a Qt message handler is a plain function pointer with no room for an object.
    // Two captures alive at once would therefore share one list.
    static inline std::mutex mutex_;
    static inline QList<Line> lines_;
    QtMessageHandler previous_ = nullptr;
};

TEST(LoggingTest, OneRunShowsTheBatchARenameAWatcherDeliveryAndAFailedStoreWrite) {
    test::freshDefaults();
    const test::TempDir dir;
    const QString settingsFolder = dir.filePath(QStringLiteral("config"));
    const QString watched = dir.filePath(QStringLiteral("Inbox"));
    QDir().mkpath(watched);
    const QString secretText = QStringLiteral("Invoice 4711 from Acme");
    // Made before the store, so that the "settings store opened" message checked below is caught.
    const LogCapture log(QStringLiteral("orvik.*=true"));

    auto store = std::make_unique<Defaults>(settingsFolder + QStringLiteral("/orvik.conf"));
    RenameLog history(*store);
    TemplateStore templates(*store);
    // Made with false, the fake answers without waiting for a release, and this test never gives
    // one.
    auto suggester = std::make_shared<test::FakeNameSuggester>(false);
    RenamerViewModel vm(suggester, templates, history, [&](const QString&) {
        return Extraction::content(FileContent::text(secretText));
    });
    // The main window's wiring: what the watcher delivers is listed and named at once.
    FolderWatcher watcher;
    watcher.setOnNewFiles([&](const QStringList& paths) {
        vm.add(ContentViewActions::newFileURLs(vm, paths), RenamerViewModel::Feedback::none);
        vm.suggestAll();
    });
    watcher.start(watched, false);
    // Written after the watcher has started, so that it counts as a new file.
    dir.write(QStringLiteral("Inbox/scan-0042.pdf"), "%PDF-1.4");
    // Waiting for the file count alone would stop too early: the row is there before its
    // suggestion is back.
    ASSERT_EVENTUALLY(vm.fileCount() == 1 && !vm.isSuggesting());
    ASSERT_TRUE(vm.files().at(0).isRenamable());

    {
        // The history cannot be written when the file has been renamed.
        test::RefusedFolder refused(settingsFolder, test::RefusedFolder::Way::replacedByAFile);
        // Only the settings folder is replaced. The scan lies in another folder, so the rename
        // succeeds while saving its record fails, which is the "Not a directory" message expected
        // below.
        ASSERT_TRUE(refused.refusing());
        ContentViewActions::renameAllAction(vm);
        ASSERT_TRUE(vm.files().at(0).status.is(FileItem::Status::Kind::renamed));
        EXPECT_TRUE(store->writeFailed());
    }
    watcher.stop();

    EXPECT_TRUE(log.has("orvik.workflow", "the watcher delivers 1 new files"));
    EXPECT_TRUE(log.has("orvik.workflow", "suggestion run starts"));
    EXPECT_TRUE(log.has("orvik.workflow", "suggestion batch of 1 files"));
    EXPECT_TRUE(log.has("orvik.workflow", "suggestion run ends"));
    EXPECT_TRUE(log.has("orvik.workflow", "rename all starts"));
    EXPECT_TRUE(log.has("orvik.workflow", "renamed file"));
    EXPECT_TRUE(log.has("orvik.workflow", "rename all ends"));
    EXPECT_TRUE(log.has("orvik.platform", "settings not written (renameLog): Not a directory"));
    EXPECT_TRUE(log.has("orvik.platform", "settings store opened"));
    // Neither the file's name (before or after), the folder, nor what was read.
    for (const Line& line : log.lines()) {
        SCOPED_TRACE(line.text.toStdString());
        EXPECT_FALSE(line.text.contains(QStringLiteral("scan-0042")));
        EXPECT_FALSE(line.text.contains(QStringLiteral("Inbox")));
        EXPECT_FALSE(line.text.contains(dir.path()));
        EXPECT_FALSE(line.text.contains(QStringLiteral("4711")));
    }
}

TEST(LoggingTest, ByDefaultWarningsShowAndDebugMessagesDoNot) {
    // Rules from this environment variable override the ones set in code, so neither the defaults
    // nor the capture's rules could be relied on.
    if (!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) GTEST_SKIP() << "rules set outside";
    for (const QLoggingCategory* category :
         {&platformLog(), &extractionLog(), &suggestionLog(), &workflowLog()}) {
        SCOPED_TRACE(category->categoryName());
        EXPECT_TRUE(category->isWarningEnabled());
        EXPECT_TRUE(category->isCriticalEnabled());
        EXPECT_FALSE(category->isInfoEnabled());
        EXPECT_FALSE(category->isDebugEnabled());
    }
    // The capture comes after the loop, because its rules would change the very defaults that the
    // loop checks.
    const LogCapture log(QStringLiteral("orvik.*.debug=true"));
    EXPECT_TRUE(workflowLog().isDebugEnabled());
    EXPECT_TRUE(platformLog().isDebugEnabled());
}

}  // namespace
}  // namespace orvik
