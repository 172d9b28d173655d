#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "platform/defaults.h"

namespace orvik {

// The history of every rename, oldest first, kept under "renameLog" in the settings store
// and written after each change. Main thread only.
class RenameLog final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RenameLog)

public:
    struct Entry {
        QString fromPath;  // clean path before the rename
        QString toPath;    // clean path after it
        QDateTime date;
        std::optional<QDateTime> undoneAt;  // set once reverted

        // toPath, "@" and the date as seconds since 2001-01-01 UTC (shortest round-trip
        // decimal); how rows and revert name an entry. Never stored.
        QString id() const;

        bool operator==(const Entry& other) const = default;
    };

    // Renamed location, restored location.
    using RevertCallback = std::function<void(const QString& renamed, const QString& restored)>;

    static constexpr qsizetype kMaxEntries = 1000;

    // The log over the standard settings store, made on first use (made anew should the
    // standard store be replaced, as tests do).
    static RenameLog& shared();

    explicit RenameLog(Defaults& defaults, QObject* parent = nullptr);
    // Writes what a batch left unsaved.
    ~RenameLog() override;

    // Observed through entriesChanged.
    const QList<Entry>& entries() const { return entries_; }
    // Replaces the entries (the history window's "Clear History" empties them) without
    // saving; call save() after.
    void setEntries(const QList<Entry>& entries);

    // Appends a rename from `oldPath` to `newPath`, keeps the newest 1000, saves (at the
    // end of the batch while one is open).
    void record(const QString& oldPath, const QString& newPath);
    void save();
    // Saves now what a batch has recorded so far; nothing when all is saved.
    void flush();

    // While one lives, records are kept in memory and the history is written once, when
    // the outermost batch ends (a rename of many files writes it once instead of once per
    // file). Its end comes before the action returns to the event loop, so every rename
    // shown is stored; call flush() before anything that runs an event loop meanwhile.
    class SaveBatch {
    public:
        explicit SaveBatch(RenameLog& log);
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        QPointer<RenameLog> log_;
    };

    // Reverts the entry with this id: absent on success or when there is nothing to do,
    // else the message for the user.
    std::optional<QString> revert(const QString& id);
    // Reverts the newest entry that stands.
    std::optional<QString> revertLast();

    // Renames the file at `path` back to `base` in its folder, with one folder-access retry
    // after a no-permission error: only a regular file, reached without following a link.
    // Returns the restored path; throws like FileRenamer::rename.
    QString renameBack(const QString& path, const QString& base);

    const RevertCallback& onRevert() const { return onRevert_; }
    void setOnRevert(RevertCallback callback);

    // The JSON form of the stored history, and its reader (absent when the data does not
    // decode as a whole).
    static QByteArray encode(const QList<Entry>& entries);
    static std::optional<QList<Entry>> decode(const QByteArray& data);

signals:
    void entriesChanged();
    void onRevertChanged();

private:
    QPointer<Defaults> defaults_;
    QList<Entry> entries_;
    RevertCallback onRevert_;
    std::optional<QByteArray> unreadable_;  // undecodable stored data, kept aside on save
    bool unreadableStored_ = false;         // anything undecodable: the file is kept aside on save
    int batches_ = 0;
    bool unsaved_ = false;
};

}  // namespace orvik
