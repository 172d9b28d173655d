// Starts the built application the way `scripts/run` does, on a virtual display with a
// fresh home, and talks to it only as a window manager would: finds its window, takes a
// picture of it and asks it to close.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "fixtures/x_connection.h"
#include "ui/shared/palette.h"

namespace orvik {
namespace {

using test::XConnection;

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

TEST(LaunchTest, TheBuiltApplicationOpensItsWindowOnAFreshHomeAndQuitsWhenClosed) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString info = home.filePath(QStringLiteral("display"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    // The display and its key, written once the server is up, then the application.
    const QString startup = QStringLiteral(
        "printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > \"$0.part\" && mv \"$0.part\" \"$0\" "
        "&& exec \"$1\"");
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral("xvfb-run"),
              {QStringLiteral("-a"), QStringLiteral("-s"),
               QStringLiteral("-screen 0 1280x800x24 -nolisten tcp"),
               // A session bus of its own, as a desktop session has, ending with the app.
               QStringLiteral("dbus-run-session"), QStringLiteral("--"), QStringLiteral("sh"),
               QStringLiteral("-c"), startup, info, QStringLiteral(ORVIK_BINARY)});
    ASSERT_TRUE(app.waitForStarted()) << "xvfb-run is needed (package xvfb)";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(info) || app.state() == QProcess::NotRunning; }, 30000));
    ASSERT_TRUE(QFile::exists(info)) << "the virtual display did not start";
    const QStringList lines = readAll(info).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    qputenv("XAUTHORITY", lines[1].toLocal8Bit());
    XConnection x(lines[0].toLocal8Bit());
    ASSERT_TRUE(x.ok());

    // The window is there once it is mapped with its title and shows the onboarding's
    // background (a fresh home has not been through it).
    std::optional<xcb_window_t> window;
    QImage picture;
    const bool painted = QTest::qWaitFor(
        [&] {
            if (app.state() == QProcess::NotRunning) return true;
            if (!window) window = x.windowTitled("Orvik");
            if (!window) return false;
            picture = x.picture(*window);
            return !picture.isNull() &&
                   QColor(picture.pixel(picture.width() / 2, 40)) == Palette::windowBackground;
        },
        30000);
    ASSERT_TRUE(painted && window) << "no painted window titled Orvik";
    ASSERT_EQ(app.state(), QProcess::Running);
    EXPECT_EQ(picture.size(), QSize(1080, 720));
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(picture.save(shots + QStringLiteral("/launch_first_start@1x.png")));

    x.askToClose(*window);
    ASSERT_TRUE(app.waitForFinished(30000)) << "the application did not quit";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    // Closing before finishing the onboarding stores nothing about it.
    EXPECT_FALSE(readAll(home.filePath(QStringLiteral("config/orvik/orvik.conf")))
                     .contains(QStringLiteral("hasCompletedOnboarding")));
}

}  // namespace
}  // namespace orvik
