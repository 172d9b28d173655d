#include "platform/defaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "platform/file_system_error.h"
#include "platform/logging.h"
#include "platform/write_check.h"

namespace orvik {
namespace {

// Guards the pointer to the shared store; the contents of a store are guarded by its own mutex.
std::mutex standardMutex;
std::unique_ptr<Defaults> standardStore;

// A name beside the file that nothing has yet.
QString asideName(const QString& path) {
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".unreadable-") + stamp;
    // Names taken within the same second get a number: the second file ends in -2, the third in
    // -3.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".unreadable-") + stamp + QStringLiteral("-") +
                 QString::number(n);
    return target;
}

// Keeps the unreadable file beside itself so that nothing the user had is lost, and
// returns where it went.
QString keepAside(const QString& path) {
    const QString target = asideName(path);
    // An empty result means that the rename failed and the file is still in its place.
    return QFile::rename(path, target) ? target : QString();
}

// Whether writing back what `settings` read reproduces `original` exactly: the same
// values, written the way the store writes them, into a scratch file.
bool writesBackAs(const QSettings& settings, const QByteArray& original) {
    const QTemporaryDir scratch;
    if (!scratch.isValid()) return false;
    const QString path = scratch.filePath(QStringLiteral("copy.conf"));
    {
        // The inner scope destroys this object before the file is read, so nothing is left to be
        // written when the bytes are compared.
        QSettings copy(path, QSettings::IniFormat);
        for (const QString& key : settings.allKeys()) copy.setValue(key, settings.value(key));
        copy.sync();
        if (copy.status() != QSettings::NoError) return false;
    }
    QFile written(path);
    // Equal values are not enough: a comment, another order of keys or another notation also makes
    // the bytes differ, and a rewrite would lose it.
    return written.open(QIODevice::ReadOnly) && written.readAll() == original;
}

// A process killed between creating the settings lock and writing its id into it
// leaves an empty lock that the next save would wait 30 s on. A living writer fills
// its lock at once, and even if one raced us here, saves replace the file atomically.
void clearAbandonedLock(const QString& path) {
    const QFileInfo lock(path + QStringLiteral(".lock"));
    // Only an empty lock is removed; one with content is left to its owner.
    if (lock.exists() && lock.size() == 0) QFile::remove(lock.filePath());
}

// About how many bytes `value` takes in the file, for asking whether that much still fits.
qint64 approximateSize(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QByteArray:
            return value.toByteArray().size();
        case QMetaType::QVariantMap: {
            qint64 size = 0;
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                size += it.key().size() + approximateSize(it.value());
            return size;
        }
        default:
            return value.toString().toUtf8().size();
    }
}

// The system's text for why writing `size` bytes at `path` fails now.
QString refusalText(const QString& path, qint64 size) {
    const int refusal = writeRefusal(path, size);
    return refusal ? FileSystemError(refusal).localizedDescription() : QString();
}

}  // namespace

QString Defaults::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/orvik/orvik.conf");
}

// The shared store outlives the application; what waits is written while the
// application still stands, when it ends without quitting as well.
void Defaults::writeStandardBeforeTheApplicationEnds() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        qAddPostRoutine([] {
            Defaults* store = nullptr;
            {
                // Not held while writing: whoever hears of it may ask for the store.
                std::lock_guard lock(standardMutex);
                store = standardStore.get();
            }
            if (!store) return;
            store->retry();
            if (store->writeFailed())
                qCWarning(platformLog) << "the application ends with"
                                       << store->unwrittenKeys().size() << "settings not written";
        });
    });
}

Defaults& Defaults::standard() {
    std::lock_guard lock(standardMutex);
    if (!standardStore) standardStore = std::make_unique<Defaults>(defaultFilePath());
    writeStandardBeforeTheApplicationEnds();
    return *standardStore;
}

void Defaults::resetStandard(const QString& filePath) {
    std::lock_guard lock(standardMutex);
    standardStore = std::make_unique<Defaults>(filePath);
    writeStandardBeforeTheApplicationEnds();
}

Defaults::Defaults(const QString& filePath, QObject* parent)
    : QObject(parent), filePath_(filePath), retryTimer_(new QTimer(this)) {
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    clearAbandonedLock(filePath);
    settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    if (settings_->status() != QSettings::NoError) {
        // Never let the next write replace a file we could not read.
        settings_.reset();
        keptAsidePath_ = keepAside(filePath);
        settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    }
    settings_->setFallbacksEnabled(false);
    if (keptAsidePath_.isEmpty()) {
        QFile file(filePath);
        if (file.open(QIODevice::ReadOnly)) original_ = file.readAll();
        copyOwed_ = !original_.isEmpty() && !writesBackAs(*settings_, original_);
        if (!copyOwed_) original_.clear();
    } else {
        qCWarning(platformLog) << "the settings file could not be read and was kept aside";
    }
    qCDebug(platformLog) << "settings store opened with" << settings_->allKeys().size() << "keys";

    retryTimer_->setInterval(kRetryInterval);
    connect(retryTimer_, &QTimer::timeout, this, &Defaults::retry);
    // What still waits is written before the application ends.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Defaults::retry);
}

void Defaults::keepFileAsideBeforeWriting() {
    std::lock_guard lock(mutex_);
    // A copy still owed is of the same file: nothing has been written to it since.
    if (copyOwed_) return;
    copyOwed_ = true;
    QFile file(filePath_);
    // What cannot be read now is read again when the copy is made.
    original_ = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The caller must hold mutex_. An empty result also covers empty input, for which no copy is
// written.
QString Defaults::keepAsideLocked(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QString();
    // The same content is not copied twice in a row; the path of the earlier copy is given again.
    if (!lastKeptAt_.isEmpty() && bytes == lastKept_) return lastKeptAt_;
    const QString target = asideName(filePath_);
    QFile copy(target);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        copy.write(bytes) != bytes.size() || !copy.flush()) {
        copy.close();
        copy.remove();
        return QString();
    }
    copy.close();
    lastKept_ = bytes;
    lastKeptAt_ = target;
    return target;
}

Defaults::~Defaults() {
    std::lock_guard lock(mutex_);
    if (!QCoreApplication::instance()) {
        // The shared store ends after the application, when the rest of Qt's settings
        // machinery (and the log) may be gone: the object at hand writes what it can.
        if (!copyOwed_ || unwritten_.isEmpty()) {
            applyUnwrittenLocked();
            settings_->sync();
        }
        return;
    }
    writeLocked();
    if (failed_)
        qCWarning(platformLog).nospace().noquote()
            << "settings store closed with " << unwritten_.size() << " changes not written ("
            << unwritten_.keys().join(u", ") << "): " << reason_;
    else
        qCDebug(platformLog) << "settings store closed";
}

QVariant Defaults::value(const QString& key) const {
    std::lock_guard lock(mutex_);
    const auto waiting = unwritten_.constFind(key);
    if (waiting != unwritten_.cend()) return *waiting;
    return settings_->value(key);
}

void Defaults::setValue(const QString& key, const QVariant& value) {
    bool failureChanged = false;
    {
        std::lock_guard lock(mutex_);
        const QStringList keysBefore = failed_ ? unwritten_.keys() : QStringList();
        unwritten_.insert(key, value);
        failureChanged = writeLocked() || (failed_ && unwritten_.keys() != keysBefore);
    }
    announce(key);
    if (failureChanged) emit writeFailureChanged();
}

bool Defaults::writeLocked() {
    const bool failedBefore = failed_;
    const QString reasonBefore = reason_;
    if (tryWriteLocked()) {
        unwritten_.clear();
        failed_ = false;
        reason_.clear();
        retryTimer_->stop();
        if (failedBefore) qCInfo(platformLog) << "settings written again";
    } else {
        qint64 size = QFileInfo(filePath_).size() + original_.size();
        for (const QVariant& value : std::as_const(unwritten_)) size += approximateSize(value);
        failed_ = true;
        reason_ = refusalText(filePath_, size);
        if (!retryTimer_->isActive()) retryTimer_->start();
        if (!failedBefore || reason_ != reasonBefore)
            qCWarning(platformLog).nospace().noquote()
                << "settings not written (" << unwritten_.keys().join(u", ") << "): " << reason_;
    }
    return failed_ != failedBefore || reason_ != reasonBefore;
}

bool Defaults::tryWriteLocked() {
    // A write would drop what was read differently from how it stands: without a copy
    // kept, nothing is written.
    if (copyOwed_ && !unwritten_.isEmpty()) {
        if (original_.isEmpty()) {
            QFile file(filePath_);
            if (file.open(QIODevice::ReadOnly))
                original_ = file.readAll();
            else if (file.exists())
                return false;
        }
        if (!original_.isEmpty() && keepAsideLocked(original_).isEmpty()) return false;
        copyOwed_ = false;
        original_.clear();
    }
    // QSettings keeps the first error it met for good: after one, only a fresh object can
    // tell whether the next write went through.
    if (settings_->status() != QSettings::NoError) {
        settings_.reset();
        settings_ = std::make_unique<QSettings>(filePath_, QSettings::IniFormat);
        settings_->setFallbacksEnabled(false);
        // Never written over a file it could not read.
        if (settings_->status() != QSettings::NoError) return false;
    }
    applyUnwrittenLocked();
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

void Defaults::applyUnwrittenLocked() {
    for (auto it = unwritten_.cbegin(); it != unwritten_.cend(); ++it) {
        if (it.value().isValid())
            settings_->setValue(it.key(), it.value());
        else
            settings_->remove(it.key());
    }
}

bool Defaults::sync() {
    bool failureChanged = false;
    bool written = false;
    {
        std::lock_guard lock(mutex_);
        failureChanged = writeLocked();
        written = !failed_;
    }
    if (failureChanged) emit writeFailureChanged();
    return written;
}

void Defaults::retry() {
    if (writeFailed()) sync();
}

bool Defaults::writeFailed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

QStringList Defaults::unwrittenKeys() const {
    std::lock_guard lock(mutex_);
    return failed_ ? unwritten_.keys() : QStringList();
}

QString Defaults::writeFailureReason() const {
    std::lock_guard lock(mutex_);
    return reason_;
}

void Defaults::setRetryInterval(std::chrono::milliseconds interval) {
    retryTimer_->setInterval(interval);
}

// Makes sure that changed() is emitted in the thread this object belongs to. From another thread
// the call is queued and runs once that thread's event loop gets to it.
void Defaults::announce(const QString& key) {
    if (QThread::currentThread() == thread())
        emit changed(key);
    else
        QMetaObject::invokeMethod(
            this, [this, key] { emit changed(key); }, Qt::QueuedConnection);
}

bool Defaults::contains(const QString& key) const {
    std::lock_guard lock(mutex_);
    const auto waiting = unwritten_.constFind(key);
    if (waiting != unwritten_.cend()) return waiting->isValid();
    return settings_->contains(key);
}

// Tells a missing or unconvertible value, which gives none, from an empty string that was stored.
std::optional<QString> Defaults::string(const QString& key) const {
    const QVariant v = value(key);
    if (!v.isValid() || !v.canConvert<QString>()) return std::nullopt;
    return v.toString();
}

QString Defaults::string(const QString& key, const QString& fallback) const {
    return string(key).value_or(fallback);
}

bool Defaults::flag(const QString& key, bool fallback) const {
    const QVariant v = value(key);
    if (!v.isValid()) return fallback;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    // INI stores flags as text.
    const QString s = v.toString().trimmed().toLower();
    if (s == u"true" || s == u"1" || s == u"yes") return true;
    if (s == u"false" || s == u"0" || s == u"no") return false;
    return fallback;
}

std::optional<QByteArray> Defaults::data(const QString& key) const {
    const QVariant v = value(key);
    // The stored type must be exactly a byte array; text is not converted.
    if (v.typeId() != QMetaType::QByteArray) return std::nullopt;
    return v.toByteArray();
}

std::optional<Defaults::DataDictionary> Defaults::dataDictionary(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QVariantMap) return std::nullopt;
    DataDictionary out;
    const QVariantMap map = v.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // Items of another type are left out: a map with one byte array and one string gives a
        // dictionary with one item here, and none at all from strictDataDictionary().
        if (it.value().typeId() != QMetaType::QByteArray) continue;
        out.insert(it.key(), it.value().toByteArray());
    }
    return out;
}

// For callers that would rather have nothing than a part of the dictionary.
std::optional<Defaults::DataDictionary> Defaults::strictDataDictionary(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = v.toMap();
    for (const QVariant& item : map)
        if (item.typeId() != QMetaType::QByteArray) return std::nullopt;
    return dataDictionary(key);
}

void Defaults::setString(const QString& key, const QString& value) { setValue(key, value); }
void Defaults::setFlag(const QString& key, bool value) { setValue(key, value); }
void Defaults::setData(const QString& key, const QByteArray& value) { setValue(key, value); }

// Stored as a QVariantMap, the type both dictionary getters insist on.
void Defaults::setDataDictionary(const QString& key, const DataDictionary& value) {
    QVariantMap map;
    for (auto it = value.cbegin(); it != value.cend(); ++it) map.insert(it.key(), it.value());
    setValue(key, map);
}

// The invalid value makes setValue() remove the key, so the copy before the first write and the
// announcement apply to removals too.
void Defaults::remove(const QString& key) { setValue(key, QVariant()); }

}  // namespace orvik
