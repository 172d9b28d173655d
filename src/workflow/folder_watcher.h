#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

class QSocketNotifier;
class QTimer;

namespace orvik {

// Watches one folder's own entries and reports the supported files that appear in it, in
// one batch once the changes have been quiet for 800 ms, and no later than 3 s after the
// first change not yet scanned, so that a steady stream is reported as it comes. A folder
// that goes away (deleted, moved, replaced) is waited for at its path and watched again
// once a folder is there. Main thread only.
class FolderWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderWatcher)
    Q_PROPERTY(bool isPaused READ isPaused WRITE setPaused NOTIFY isPausedChanged)
    Q_PROPERTY(bool isWatching READ isWatching NOTIFY isWatchingChanged)

public:
    using NewFilesCallback = std::function<void(const QStringList& paths)>;

    static constexpr std::chrono::milliseconds debounceInterval{800};
    static constexpr std::chrono::milliseconds longestWait{3000};

    explicit FolderWatcher(QObject* parent = nullptr);
    ~FolderWatcher() override;

    // Watches `folder` from now on; with `includeExisting` the files already there are
    // reported by a first scan too. A folder that cannot be watched leaves it stopped.
    void start(const QString& folder, bool includeExisting);
    // Stops watching and forgets everything.
    void stop();
    // (Re)schedules one scan 800 ms from now, or sooner when the first change not yet
    // scanned came nearly `longestWait` ago.
    void scheduleScan();
    // Reports the listed files not seen before, sorted by name.
    void scan();

    // The folder's supported top-level files, hidden ones skipped, symbolic links
    // resolved, in listing order; empty when it cannot be listed.
    static QStringList listFiles(const QString& folder);

    bool isPaused() const { return paused_; }
    // Resuming while watching schedules a scan, so files that came meanwhile are reported.
    void setPaused(bool paused);
    bool isWatching() const { return watching_; }
    const std::optional<QString>& folder() const { return folder_; }
    bool hasSource() const { return source_ != nullptr; }
    bool hasPendingScan() const;
    const QSet<QString>& knownFiles() const { return knownFiles_; }
    // A file the application itself named (a rename, a revert): when it lies in the
    // watched folder it counts as seen, so it never comes back as an arrival.
    void markSeen(const QString& path);
    // Whether the folder is at its path and watched, rather than waited for.
    bool isFolderPresent() const { return folderWatch_ >= 0; }

    const NewFilesCallback& onNewFiles() const { return onNewFiles_; }
    void setOnNewFiles(NewFilesCallback callback);

signals:
    void isPausedChanged();
    void isWatchingChanged();
    void folderChanged();
    void knownFilesChanged();
    void onNewFilesChanged();

private:
    void readEvents();
    bool watchFolder();
    void dropFolderWatch();
    void dropAncestorWatch();
    void waitForFolder();
    void closeSource();
    void setWatching(bool watching);

    bool paused_ = false;
    bool watching_ = false;
    NewFilesCallback onNewFiles_;
    std::optional<QString> folder_;
    int inotifyFd_ = -1;
    int folderWatch_ = -1;
    int ancestorWatch_ = -1;
    QString ancestor_;
    // The folder as listFiles names what is in it.
    QString canonicalFolder_;
    std::optional<std::chrono::steady_clock::time_point> firstUnscannedChange_;
    QSocketNotifier* source_ = nullptr;
    QTimer* pendingScan_ = nullptr;
    QSet<QString> knownFiles_;
};

}  // namespace orvik
