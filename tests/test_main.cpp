#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/defaults.h"
#include "test_support.h"

int main(int argc, char** argv) {
    // Widgets are made without a display, and nothing the tests do may touch the
    // user's real settings or files.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tempHome;
    const QString home = tempHome.path();
    orvik::test::setTestHome(home);
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvik"));
    orvik::Defaults::resetStandard(home + QStringLiteral("/config/orvik/orvik.conf"));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
