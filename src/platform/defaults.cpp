/*
 * Keeps the application's settings in one INI file, with every access to the QSettings object
 * behind a mutex after construction. The typed getters read through value() and the setters and
 * remove() write through setValue(), which saves at once and then announces the key. Much of the
 * rest protects what the user already had: a file that cannot be read is moved aside on opening,
 * and one that would not be written back byte for byte is copied before the first write.
 */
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

}  // namespace

QString Defaults::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/orvik/orvik.conf");
}

// Opens the store on first use. The reference stays valid until resetStandard() puts another store
// in its place.
Defaults& Defaults::standard() {
    std::lock_guard lock(standardMutex);
    if (!standardStore) standardStore = std::make_unique<Defaults>(defaultFilePath());
    return *standardStore;
}

// Destroys the previous store, so references taken from standard() earlier must not be used
// afterwards.
void Defaults::resetStandard(const QString& filePath) {
    std::lock_guard lock(standardMutex);
    standardStore = std::make_unique<Defaults>(filePath);
}

Defaults::Defaults(const QString& filePath, QObject* parent)
    : QObject(parent), filePath_(filePath) {
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    // Must come before QSettings is opened, since a leftover lock would hold up its saves.
    clearAbandonedLock(filePath);
    settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    if (settings_->status() != QSettings::NoError) {
        // Never let the next write replace a file we could not read.
        settings_.reset();
        // The settings object was dropped first, so nothing still works on the file while it is
        // renamed.
        keptAsidePath_ = keepAside(filePath);
        settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    }
    settings_->setFallbacksEnabled(false);
    if (keptAsidePath_.isEmpty()) {
        QFile file(filePath);
        if (file.open(QIODevice::ReadOnly)) original_ = file.readAll();
        // Decides whether the first write must keep a copy. An empty or new file has nothing to
        // lose, and one moved aside needs no check.
        writesBackAsRead_ = original_.isEmpty() || writesBackAs(*settings_, original_);
    }
}

// Copies the file as it stands after a sync and leaves the original in place, unlike keepAside(),
// which moves it. An empty result means that no copy was made.
QString Defaults::keepFileAside() {
    std::lock_guard lock(mutex_);
    settings_->sync();
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return keepAsideLocked(file.readAll());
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
    settings_->sync();
}

// All typed getters come through here. The lock covers just the lookup, and a missing key gives an
// invalid QVariant.
QVariant Defaults::value(const QString& key) const {
    std::lock_guard lock(mutex_);
    return settings_->value(key);
}

// An invalid value removes the key. The announcement comes after the lock is released, so a
// receiver that reads the store again does not run under the mutex. It is sent even if the value
// is unchanged, but not when the write was refused.
void Defaults::setValue(const QString& key, const QVariant& value) {
    {
        std::lock_guard lock(mutex_);
        // The first write would drop what was read differently from how it stands: without
        // a copy kept, nothing is written.
        if (!writesBackAsRead_) {
            if (keepAsideLocked(original_).isEmpty()) return;
            // One copy is enough: later writes skip this step, and the bytes kept since opening
            // are freed.
            writesBackAsRead_ = true;
            original_.clear();
        }
        if (value.isValid())
            settings_->setValue(key, value);
        else
            settings_->remove(key);
        settings_->sync();
    }
    announce(key);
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

// Also takes in changes other processes made to the file; changed() is not emitted for them.
void Defaults::sync() {
    std::lock_guard lock(mutex_);
    settings_->sync();
}

}  // namespace orvik
