// One Orvik per session, shown with the built application: a second launch hands over to
// the first, which comes to the front, and ends with status 0; a first one that crashed
// does not keep the next from starting. Each check has a session bus and a runtime folder
// of its own, so that test programs running side by side never hand over to each other.
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "fixtures/session_bus.h"
#include "fixtures/x_connection.h"

namespace orvik {
namespace {

using test::SessionBus;
using test::XConnection;

constexpr int kWaitMs = 30000;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A virtual display kept up until the object goes: xvfb-run holding a shell that waits
// on its input.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const QString& info) {
        holder_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder_.start(QStringLiteral("xvfb-run"),
                      {QStringLiteral("-a"), QStringLiteral("-s"),
                       QStringLiteral("-screen 0 1280x800x24 -nolisten tcp -noreset"),
                       QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > "
                                      "\"$0.part\" && mv \"$0.part\" \"$0\" && exec cat"),
                       info});
        if (!holder_.waitForStarted() ||
            !QTest::qWaitFor(
                [&] { return QFile::exists(info) || holder_.state() == QProcess::NotRunning; },
                kWaitMs))
            return;
        const QList<QByteArray> lines = readAll(info).split('\n');
        if (lines.size() >= 2) {
            display = lines[0];
            authority = lines[1];
        }
    }
    ~VirtualDisplay() {
        holder_.closeWriteChannel();
        if (!holder_.waitForFinished(10000)) {
            holder_.kill();
            holder_.waitForFinished();
        }
    }
    QByteArray display;
    QByteArray authority;

private:
    QProcess holder_;
};

// Stands in for a window manager as far as activation goes: it says it handles
// _NET_ACTIVE_WINDOW, so a client asks it to activate a window by a message to the
// root, which this sees.
class ActivationWatcher {
public:
    explicit ActivationWatcher(const XConnection& x) : x_(x) {
        xcb_connection_t* c = x.get();
        const xcb_window_t root = x.root();
        check_ = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, check_, root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t supported[] = {x.atom("_NET_ACTIVE_WINDOW"),
                                        x.atom("_NET_SUPPORTING_WM_CHECK")};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, x.atom("_NET_SUPPORTED"), XCB_ATOM_ATOM,
                            32, 2, supported);
        for (xcb_window_t window : {root, check_})
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window,
                                x.atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 32, 1,
                                &check_);
        // Qt sends the request to the root for its structure events.
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &events);
        xcb_flush(c);
    }

    // The windows asked to be activated since the last call.
    QList<xcb_window_t> requests() {
        QList<xcb_window_t> windows;
        const xcb_atom_t active = x_.atom("_NET_ACTIVE_WINDOW");
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_.get())) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == active) windows.append(message->window);
            }
            free(event);
        }
        return windows;
    }

private:
    const XConnection& x_;
    xcb_window_t check_;
};

// The top-level windows from bottom to top.
QList<xcb_window_t> stacking(const XConnection& x) {
    QList<xcb_window_t> windows;
    auto* tree = xcb_query_tree_reply(x.get(), xcb_query_tree(x.get(), x.root()), nullptr);
    if (!tree) return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) windows.append(children[i]);
    free(tree);
    return windows;
}

// A plain mapped window of the test's own, over everything.
xcb_window_t coverAll(const XConnection& x) {
    const xcb_window_t window = xcb_generate_id(x.get());
    xcb_create_window(x.get(), XCB_COPY_FROM_PARENT, window, x.root(), 0, 0, 1280, 800, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(x.get(), window);
    xcb_flush(x.get());
    return window;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    QProcessEnvironment appEnvironment(const SessionBus& bus) const {
        QProcessEnvironment environment = bus.environment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                           home.filePath(QStringLiteral("cache")));
        return environment;
    }
    static void start(QProcess& app, const QProcessEnvironment& environment) {
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(ORVIK_BINARY), {});
        ASSERT_TRUE(app.waitForStarted());
    }
    static void end(QProcess& app) {
        if (app.state() == QProcess::NotRunning) return;
        app.terminate();
        if (!app.waitForFinished(10000)) {
            app.kill();
            app.waitForFinished();
        }
    }

    QTemporaryDir home;
};

TEST_F(SingleInstanceTest, ASecondLaunchBringsTheFirstsWindowToTheFrontAndEndsWithZero) {
    SessionBus bus;
    ASSERT_TRUE(bus.ok()) << "dbus-daemon is needed (package dbus)";
    VirtualDisplay display(home.filePath(QStringLiteral("display")));
    ASSERT_FALSE(display.display.isEmpty()) << "xvfb-run is needed (package xvfb)";
    qputenv("XAUTHORITY", display.authority);
    XConnection x(display.display);
    ASSERT_TRUE(x.ok());
    ActivationWatcher activations(x);

    QProcessEnvironment environment = appEnvironment(bus);
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display.display));
    environment.insert(QStringLiteral("XAUTHORITY"), QString::fromLocal8Bit(display.authority));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    QProcess first;
    start(first, environment);
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!window) window = x.windowTitled("Orvik");
            return (window && bus.hasOwner(QString::fromLatin1(SingleInstance::kServiceName))) ||
                   first.state() == QProcess::NotRunning;
        },
        kWaitMs));
    ASSERT_EQ(first.state(), QProcess::Running);
    ASSERT_TRUE(window);

    // Another window over it, and whatever its start asked for is past.
    const xcb_window_t cover = coverAll(x);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stacking(x).endsWith(cover); }, kWaitMs));
    QTest::qWait(200);
    activations.requests();

    QProcess second;
    start(second, environment);
    ASSERT_TRUE(second.waitForFinished(kWaitMs)) << "the second launch did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // It made no window of its own.
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first's window was raised over the cover and asked to be activated.
    QList<xcb_window_t> asked;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            asked += activations.requests();
            return asked.contains(*window);
        },
        kWaitMs));
    const QList<xcb_window_t> order = stacking(x);
    EXPECT_GT(order.indexOf(*window), order.indexOf(cover));

    // A first one that crashed leaves no claim: the bus takes its name back.
    first.kill();
    first.waitForFinished();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !bus.hasOwner(QString::fromLatin1(SingleInstance::kServiceName)); }, kWaitMs));
    QProcess next;
    start(next, environment);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return bus.hasOwner(QString::fromLatin1(SingleInstance::kServiceName)) ||
                   next.state() == QProcess::NotRunning;
        },
        kWaitMs));
    EXPECT_EQ(next.state(), QProcess::Running);
    end(next);
}

// No session bus at all: the lock in the runtime folder stands in.
TEST_F(SingleInstanceTest, WithoutASessionBusTheLockDecidesAndACrashedHoldersLockIsTakenOver) {
    SessionBus bus;  // for its runtime folder only: the application is given no bus
    QProcessEnvironment environment = appEnvironment(bus);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/orvik-test-bus"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString lock = environment.value(QStringLiteral("XDG_RUNTIME_DIR")) + u'/' +
                         QString::fromLatin1(SingleInstance::kLockName);
    const auto holder = [&] { return readAll(lock).split('\n').value(0).toLongLong(); };

    QProcess first;
    start(first, environment);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return holder() == first.processId() || first.state() == QProcess::NotRunning; },
        kWaitMs));
    ASSERT_EQ(first.state(), QProcess::Running);

    QProcess second;
    start(second, environment);
    ASSERT_TRUE(second.waitForFinished(kWaitMs)) << "the second launch did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(holder(), first.processId());

    // A crash leaves the lock file behind; the next start takes it over and runs.
    first.kill();
    first.waitForFinished();
    ASSERT_TRUE(QFile::exists(lock));
    QProcess next;
    start(next, environment);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return holder() == next.processId() || next.state() == QProcess::NotRunning; },
        kWaitMs));
    EXPECT_EQ(next.state(), QProcess::Running);
    end(next);
}

}  // namespace
}  // namespace orvik
