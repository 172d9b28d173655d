#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/settings_keys.h"

class QSettings;
class QTimer;

namespace orvik {

// The user-defaults store: typed values by key in an INI file under the XDG config
// folder (~/.config/orvik/orvik.conf). Reads are safe from any thread; writes come
// from the main thread and announce themselves through `changed(key)`.
//
// Every write is checked. What could not be written stays in memory (reads see it) and is
// written again with each later change, every few seconds while writing keeps failing, and
// when the application quits; meanwhile `writeFailed` holds, with the system's reason.
class Defaults final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Defaults)
    Q_PROPERTY(bool writeFailed READ writeFailed NOTIFY writeFailureChanged)
    Q_PROPERTY(QString writeFailureReason READ writeFailureReason NOTIFY writeFailureChanged)

public:
    using DataDictionary = QMap<QString, QByteArray>;

    static constexpr std::chrono::milliseconds kRetryInterval{5000};

    // The shared store of the process.
    static Defaults& standard();

    // Points the shared store at `filePath` (tests use a file in a temporary home).
    static void resetStandard(const QString& filePath);

    // The file the standard store uses when nothing else was set.
    static QString defaultFilePath();

    explicit Defaults(const QString& filePath, QObject* parent = nullptr);
    ~Defaults() override;

    std::optional<QString> string(const QString& key) const;
    QString string(const QString& key, const QString& fallback) const;
    bool flag(const QString& key, bool fallback = false) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<DataDictionary> dataDictionary(const QString& key) const;
    // Absent also when any value of the dictionary is not data.
    std::optional<DataDictionary> strictDataDictionary(const QString& key) const;
    bool contains(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setFlag(const QString& key, bool value);
    void setData(const QString& key, const QByteArray& value);
    void setDataDictionary(const QString& key, const DataDictionary& value);
    void remove(const QString& key);

    // The same through the registry of settings keys: a text or flag that is not stored
    // reads as the setting's default.
    QString string(const TextSetting& setting) const {
        return string(setting.key, setting.fallback);
    }
    bool flag(const FlagSetting& setting) const { return flag(setting.key, setting.fallback); }
    std::optional<QByteArray> data(const DataSetting& setting) const { return data(setting.key); }
    std::optional<DataDictionary> dataDictionary(const DataDictionarySetting& setting) const {
        return dataDictionary(setting.key);
    }
    std::optional<DataDictionary> strictDataDictionary(const DataDictionarySetting& setting) const {
        return strictDataDictionary(setting.key);
    }
    void setString(const TextSetting& setting, const QString& value) {
        setString(setting.key, value);
    }
    void setFlag(const FlagSetting& setting, bool value) { setFlag(setting.key, value); }
    void setData(const DataSetting& setting, const QByteArray& value) {
        setData(setting.key, value);
    }
    void setDataDictionary(const DataDictionarySetting& setting, const DataDictionary& value) {
        setDataDictionary(setting.key, value);
    }

    // Writes what is not yet on disk now (every set writes too). True when all of it is.
    bool sync();

    // Whether the last write failed: the values of `unwrittenKeys` are then only in memory.
    bool writeFailed() const;
    QStringList unwrittenKeys() const;
    // The system's text for why it failed ("" when it could not be found out).
    QString writeFailureReason() const;
    // Tests shorten the wait between two attempts.
    void setRetryInterval(std::chrono::milliseconds interval);

    // True when the file could not be read when the store opened it: the defaults are
    // then in force and the unreadable file has been kept aside (see `keptAsidePath`).
    bool hadUnreadableFile() const { return !keptAsidePath_.isEmpty(); }
    QString keptAsidePath() const { return keptAsidePath_; }
    QString filePath() const { return filePath_; }

    // Keeps the file as it stands now in a file beside it, byte for byte, before anything
    // more is written to it, so that a value a reader cannot make sense of survives the
    // writes that follow, whatever form its damage takes; a reader calls it before it
    // writes over such a value. Until that copy is made nothing is written: the writes
    // wait in memory like any that fail. The store does the same by itself with the file
    // as it was when opened, when what it read would not be written back as it stood (a
    // key twice, lines it skipped, a value it could not load). A copy of the same bytes
    // as the last one is not made twice.
    void keepFileAsideBeforeWriting();

signals:
    void changed(const QString& key);
    void writeFailureChanged();

private:
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void announce(const QString& key);

    // Tries to write what is unwritten; true when the failure state or its reason changed.
    bool writeLocked();
    bool tryWriteLocked();
    void applyUnwrittenLocked();
    void retry();
    static void writeStandardBeforeTheApplicationEnds();
    QString keepAsideLocked(const QByteArray& bytes);

    QString filePath_;
    QString keptAsidePath_;
    QByteArray original_;    // the bytes to keep aside before the next write
    bool copyOwed_ = false;  // a write would not keep all of the file that is not changed
    QByteArray lastKept_;    // and where they went
    QString lastKeptAt_;
    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
    QMap<QString, QVariant> unwritten_;  // not yet on disk; an invalid value is a removal
    bool failed_ = false;
    QString reason_;
    QTimer* retryTimer_;
};

}  // namespace orvik
