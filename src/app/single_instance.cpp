#include "app/single_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#include "app/logging.h"

namespace orvik {
namespace {

constexpr int kAnswerTimeoutMs = 10000;

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QString::fromLatin1(kLockName));
}

SingleInstance::Claim SingleInstance::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return claimLock();

    const QString name = QString::fromLatin1(kServiceName);
    // The object first, so that a launch that finds the name finds it served. Calls are
    // answered from the event loop, once the window is there.
    bus.registerObject(QString::fromLatin1(kObjectPath), this,
                       QDBusConnection::ExportScriptableSlots);
    // The bus gives a name to one connection only, and takes it back when that process
    // ends however it ends: no stale claim is left behind.
    if (bus.registerService(name)) return Claim::first;
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    if (!bus.interface() || !bus.interface()->isServiceRegistered(name).value())
        return claimLock();  // refused for another reason: the lock decides

    QDBusMessage call = QDBusMessage::createMethodCall(name, QString::fromLatin1(kObjectPath),
                                                       QString::fromLatin1(kServiceName),
                                                       QStringLiteral("Activate"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, kAnswerTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) return Claim::handedOver;
    qCWarning(appLog) << "Orvik is running already but did not answer:"
                           << reply.errorMessage();
    return Claim::unanswered;
}

SingleInstance::Claim SingleInstance::claimLock() {
    auto lock = std::make_unique<QLockFile>(lockPath());
    // Never stale by age: only when the process that wrote it is gone.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return Claim::first;
    }
    if (lock->error() == QLockFile::LockFailedError) return Claim::handedOver;
    // A runtime folder that cannot be written does not keep Orvik from starting.
    qCWarning(appLog) << "The instance lock could not be made:" << lockPath();
    return Claim::first;
}

void SingleInstance::Activate() {
    if (QWidget* window = window_.data()) {
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        window->raise();
        window->activateWindow();
    }
    emit activated();
}

}  // namespace orvik
