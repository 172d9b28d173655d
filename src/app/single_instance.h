#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QLockFile;
class QWidget;

namespace orvik {

// One Orvik per user session: two would write the same settings and lose each other's
// history, templates and grants. The first launch owns the session bus name
// com.orvik.Orvik and serves a small object there; a later launch asks it to bring its
// window to the front and ends. Where there is no session bus, a lock file in the
// runtime folder stands in: a later launch ends without the handover, and the lock of a
// process that is gone (a crash) is taken over.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)
    Q_CLASSINFO("D-Bus Interface", "com.orvik.Orvik")

public:
    static constexpr const char* kServiceName = "com.orvik.Orvik";
    static constexpr const char* kObjectPath = "/com/orvik/Orvik";
    static constexpr const char* kLockName = "com.orvik.Orvik.lock";

    enum class Claim {
        first,       // this process is the one: it goes on and starts
        handedOver,  // another one runs (and was asked to the front): end with status 0
        unanswered,  // another one holds the name but did not answer: end, it may still write
    };

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Decides once, before any window or setting is made.
    Claim claim();
    // Where the lock lives when there is no session bus.
    static QString lockPath();

    // The window a later launch brings to the front.
    void setWindow(QWidget* window) { window_ = window; }

public slots:
    // Called over the bus by a later launch: the window comes to the front.
    Q_SCRIPTABLE void Activate();

signals:
    // After the window was shown, raised and asked to be activated.
    void activated();

private:
    Claim claimLock();

    std::unique_ptr<QLockFile> lock_;
    QPointer<QWidget> window_;
};

}  // namespace orvik
