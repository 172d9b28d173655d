#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/settings_keys.h"

class QSettings;

namespace orvik {

// The user-defaults store: typed values by key in an INI file under the XDG config
// folder (~/.config/orvik/orvik.conf). Reads are safe from any thread; writes come
// from the main thread and announce themselves through `changed(key)`.
class Defaults final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Defaults)

public:
    using DataDictionary = QMap<QString, QByteArray>;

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

    // Writes pending changes to disk now (they are also written on every set).
    void sync();

    // True when the file could not be read when the store opened it: the defaults are
    // then in force and the unreadable file has been kept aside (see `keptAsidePath`).
    bool hadUnreadableFile() const { return !keptAsidePath_.isEmpty(); }
    QString keptAsidePath() const { return keptAsidePath_; }
    QString filePath() const { return filePath_; }

    // Keeps the file as it stands in a file beside it, byte for byte, so that a value a
    // reader cannot make sense of survives the writes that follow, whatever form its
    // damage takes; a reader calls it before it writes over such a value. The store keeps
    // the file as it was when opened by itself, before its first write, when what it read
    // would not be written back as it stood (a key twice, lines it skipped, a value it
    // could not load). Returns the copy's path (the earlier one when the bytes are the
    // same), "" when there is no file or the copy could not be made.
    QString keepFileAside();

signals:
    void changed(const QString& key);

private:
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void announce(const QString& key);

    QString keepAsideLocked(const QByteArray& bytes);

    QString filePath_;
    QString keptAsidePath_;
    QByteArray original_;           // the file's bytes when it was opened
    bool writesBackAsRead_ = true;  // a write would keep all of it that is not changed
    QByteArray lastKept_;           // and where they went
    QString lastKeptAt_;
    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace orvik
