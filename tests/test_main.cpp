#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/defaults.h"
#include "test_support.h"

// One main, built three ways: the tests of platform through workflow run on a
// QCoreApplication, which is what shows those layers need no display; test programs
// whose fixtures lay out text with Qt's painter get a QGuiApplication; ui and app tests
// a QApplication.
#if defined(ORVIK_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(ORVIK_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
    // Windows are made without a display, and nothing the tests do may touch the
    // user's real settings or files.
#ifdef ORVIK_TEST_PLATFORM
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", ORVIK_TEST_PLATFORM);
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // A child this program starts (a death test's re-run, a test on a bus of its own)
    // may end without cleaning up, so its home goes inside this one and leaves with it.
    const QString parentHome = qEnvironmentVariable("ORVIK_TEST_PARENT_HOME");
    QTemporaryDir tempHome(parentHome.isEmpty()
                               ? QDir::tempPath() + QStringLiteral("/orvik-test-XXXXXX")
                               : parentHome + QStringLiteral("/child-XXXXXX"));
    const QString home = tempHome.path();
    if (parentHome.isEmpty()) qputenv("ORVIK_TEST_PARENT_HOME", home.toLocal8Bit());
    orvik::test::setTestHome(home);
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);

    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Orvik"));
    orvik::Defaults::resetStandard(home + QStringLiteral("/config/orvik/orvik.conf"));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
