// From starting the orvik process to the first painted frame of its main window (the
// onboarding already done), and the memory the process holds at rest once it shows. The
// application runs on a virtual display started once for all runs; each run has a fresh
// home.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <optional>

#include "bench_support.h"
#include "fixtures/x_connection.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "ui/shared/palette.h"

namespace {

using namespace orvik;

// One virtual display for the whole program; it ends when its standard input closes.
struct Display {
    QProcess server;
    QTemporaryDir dir;
    // These three hold what a client needs to join the display and its session bus; an empty name
    // means there is no display.
    QByteArray name;
    QByteArray authority;
    QByteArray bus;

    // The script writes to a .part file and then renames it, so the file at info exists only once
    // it is complete. It gets that path as $0, the first word after the sh -c text. Its final read
    // blocks until standard input closes, which keeps the bus and the display alive.
    bool start() {
        const QString info = dir.filePath(QStringLiteral("display"));
        server.start(QStringLiteral("xvfb-run"),
                     {QStringLiteral("-a"), QStringLiteral("-s"),
                      QStringLiteral("-screen 0 1280x800x24 -nolisten tcp"),
                      // A desktop session has a session bus.
                      QStringLiteral("dbus-run-session"), QStringLiteral("--"),
                      QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("printf '%s\\n%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" "
                                     "\"$DBUS_SESSION_BUS_ADDRESS\" > \"$0.part\" && "
                                     "mv \"$0.part\" \"$0\" && read _"),
                      info});
        if (!server.waitForStarted()) return false;
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(info) && waited.elapsed() < 30000) QThread::msleep(5);
        QFile file(info);
        if (!file.open(QIODevice::ReadOnly)) return false;
        // Three lines that each end in a newline split into four pieces, the last one empty.
        const QList<QByteArray> lines = file.readAll().split('\n');
        if (lines.size() < 3) return false;
        name = lines[0];
        authority = lines[1];
        bus = lines[2];
        return true;
    }
    ~Display() {
        server.closeWriteChannel();
        if (!server.waitForFinished(10000)) server.kill();
    }
};

// Started on first use and shared by later calls. A failed start is not tried again: it leaves the
// name empty, which the benchmark tests. The object is never deleted; when the program exits, its
// end of the pipe closes and the shell's read returns.
Display& display() {
    static Display* shared = [] {
        auto* made = new Display;
        if (!made->start()) made->name.clear();
        return made;
    }();
    return *shared;
}

qint64 residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // From "VmRSS:   102400 kB" the six-character label and the padding are dropped, and the part
    // before the space gives 102400.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    Display& x11 = display();
    if (x11.name.isEmpty()) {
        state.SkipWithError("no virtual display (xvfb-run)");
        return;
    }
    // Set in this process too, and before connecting, because X client code finds its credentials
    // through this variable.
    qputenv("XAUTHORITY", x11.authority);
    test::XConnection x(x11.name);
    double residentMiB = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        {
            // The file lies in the folder passed below as XDG_CONFIG_HOME, so the flag belongs to
            // this run's home alone. The block ends the object's life before the application
            // starts.
            Defaults defaults(home.filePath(QStringLiteral("config/orvik/orvik.conf")));
            defaults.setFlag(SettingsKey::hasCompletedOnboarding, true);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Either variable, if inherited, could steer Qt to a platform other than X11, and no
        // window would appear on the virtual display.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(x11.name));
        environment.insert(QStringLiteral("XAUTHORITY"), QString::fromLocal8Bit(x11.authority));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QString::fromLocal8Bit(x11.bus));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                           home.filePath(QStringLiteral("cache")));
        // Declared after home, so it is destroyed first: the process has ended before its folder
        // is removed.
        QProcess app;
        app.setProcessEnvironment(environment);
        // Started from the desktop, the application runs in the home folder.
        app.setWorkingDirectory(home.path());
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);

        const auto started = std::chrono::steady_clock::now();
        app.start(QStringLiteral(ORVIK_BINARY), {});
        // Painted once the top bar and the drop zone show their colours.
        std::optional<xcb_window_t> window;
        bool painted = false;
        // The loop adds no sleep of its own, which would round the measured time up. The window is
        // looked up until found and then kept; after 30 seconds the run counts as failed.
        while (!painted && app.state() != QProcess::NotRunning) {
            if (std::chrono::steady_clock::now() - started > std::chrono::seconds(30)) break;
            if (!window) window = x.windowTitled("Orvik");
            if (!window) continue;
            const QImage bar = x.picture(*window, QRect(400, 30, 1, 1));
            const QImage zone = x.picture(*window, QRect(540, 200, 1, 1));
            // A null picture means not painted yet, and must be ruled out before pixel() reads
            // from it. Both spots have to match, so a half-drawn window does not stop the clock.
            painted = !bar.isNull() && !zone.isNull() &&
                      QColor(bar.pixel(0, 0)) == Palette::windowBackground &&
                      QColor(zone.pixel(0, 0)) == Palette::surface;
        }
        const auto shown = std::chrono::steady_clock::now();
        if (!painted) {
            state.SkipWithError("the main window was not painted");
            app.kill();
            app.waitForFinished();
            return;
        }
        // With manual time only this span is reported, so preparing the home, the second of rest
        // and the shutdown cost nothing.
        state.SetIterationTime(std::chrono::duration<double>(shown - started).count());

        // At rest: a second after it shows, nothing to do.
        QThread::msleep(1000);
        // Keeps the highest of all runs: 102400 KiB counts as 100 MiB. A failed reading of -1 can
        // never win, as the maximum starts at 0.
        residentMiB = std::max(residentMiB, residentKiB(app.processId()) / 1024.0);
        x.askToClose(*window);
        if (!app.waitForFinished(10000)) app.kill();
    }
    state.counters["rss_at_rest_MiB"] = residentMiB;
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return orvik::bench::run(argc, argv, orvik::bench::App::headless);
}
