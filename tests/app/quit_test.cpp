// Quitting while a file is still being read: the process ends without waiting for the
// read, and what was recorded and set before quitting is on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"
#include "workflow/rename_log.h"

namespace orvik {
namespace {

TEST(QuitTest, QuittingWhileAReadIsInFlightStoresFirstAndDoesNotWaitForTheRead) {
    const test::TempDir dir;
    const QString settings = dir.filePath(QStringLiteral("config/orvik.conf"));
    const QString file = dir.write(QStringLiteral("slow.pdf"), QByteArray("%PDF-1.7\n"));

    QProcess harness;
    harness.setProcessChannelMode(QProcess::ForwardedChannels);
    harness.start(QStringLiteral(ORVIK_QUIT_HARNESS), {settings, file});
    ASSERT_TRUE(harness.waitForStarted());
    // The read takes ten minutes; waiting for it would outlast this watchdog by far.
    ASSERT_TRUE(harness.waitForFinished(30000)) << "quitting waited for the read";
    EXPECT_EQ(harness.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(harness.exitCode(), 0);

    Defaults stored(settings);
    EXPECT_EQ(stored.string(SettingsKey::uiLanguage), QStringLiteral("nl"));
    RenameLog history(stored);
    ASSERT_EQ(history.entries().size(), 1);
    EXPECT_EQ(history.entries()[0].toPath, file + QStringLiteral(".renamed"));
}

}  // namespace
}  // namespace orvik
