#include "workflow/folder_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>

#include "extraction/content_extractor.h"
#include "platform/file_system_error.h"
#include "workflow/logging.h"
#include "workflow/name_bytes.h"
#include "workflow/path_parts.h"

namespace orvik {

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent) {}

FolderWatcher::~FolderWatcher() {
    delete pendingScan_;
    closeSource();
}

void FolderWatcher::start(const QString& folder, bool includeExisting) {
    stop();
    // Text decoded from a folder name that is not UTF-8 would name another folder.
    if (NameBytes::resolve(folder) != NameBytes::TextPath::exact) return;

    // inotify holds no descriptor of the folder itself, so its volume can still be
    // unmounted. Only changes of the folder's own entries count.
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return;
    const uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
    if (::inotify_add_watch(fd, QFile::encodeName(folder).constData(), mask) < 0) {
        qCWarning(workflowLog).noquote() << "the watch folder cannot be watched:"
                                         << FileSystemError(errno).localizedDescription();
        ::close(fd);
        return;
    }

    folder_ = folder;
    emit folderChanged();
    // Without includeExisting, what is there now counts as seen.
    knownFiles_.clear();
    if (!includeExisting)
        for (const QString& path : listFiles(folder)) knownFiles_.insert(path);
    emit knownFilesChanged();

    inotifyFd_ = fd;
    // A child of the watcher: it goes with it, so a discarded watcher is never called.
    source_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(source_, &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
    setWatching(true);

    if (includeExisting) scheduleScan();
}

void FolderWatcher::stop() {
    delete pendingScan_;
    pendingScan_ = nullptr;
    closeSource();
    folder_.reset();
    emit folderChanged();
    knownFiles_.clear();
    emit knownFilesChanged();
    setWatching(false);
    if (paused_) {
        paused_ = false;
        emit isPausedChanged();
    }
}

void FolderWatcher::closeSource() {
    delete source_;
    source_ = nullptr;
    if (inotifyFd_ >= 0) ::close(inotifyFd_);
    inotifyFd_ = -1;
}

void FolderWatcher::readEvents() {
    // Drain the queue; what changed does not matter, only that something did.
    alignas(inotify_event) char buffer[4096];
    while (::read(inotifyFd_, buffer, sizeof buffer) > 0) {
    }
    if (paused_) return;
    scheduleScan();
}

void FolderWatcher::scheduleScan() {
    delete pendingScan_;
    pendingScan_ = new QTimer(this);
    pendingScan_->setSingleShot(true);
    pendingScan_->setTimerType(Qt::PreciseTimer);
    pendingScan_->setInterval(debounceInterval);
    connect(pendingScan_, &QTimer::timeout, this, [this] {
        pendingScan_->deleteLater();
        pendingScan_ = nullptr;
        scan();
    });
    pendingScan_->start();
}

bool FolderWatcher::hasPendingScan() const { return pendingScan_ != nullptr; }

void FolderWatcher::scan() {
    if (!folder_ || paused_) return;
    const QStringList listed = listFiles(*folder_);
    QStringList fresh;
    for (const QString& path : listed)
        if (!knownFiles_.contains(path)) fresh.append(path);
    const qsizetype before = knownFiles_.size();
    for (const QString& path : listed) knownFiles_.insert(path);
    if (knownFiles_.size() != before) emit knownFilesChanged();
    if (fresh.isEmpty() || !onNewFiles_) return;
    // Plain text order of the names: "file10" before "file2", capitals before small
    // letters, characters by their code points (UTF-16 units would put emoji before the
    // last letters of the basic plane).
    std::stable_sort(fresh.begin(), fresh.end(), [](const QString& a, const QString& b) {
        const QList<uint> x = PathParts::lastComponent(a).toUcs4();
        const QList<uint> y = PathParts::lastComponent(b).toUcs4();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    });
    // Copied: the callback may replace itself or stop the watcher.
    const NewFilesCallback callback = onNewFiles_;
    qCDebug(workflowLog) << "the watcher delivers" << fresh.size() << "new files";
    callback(fresh);
}

QStringList FolderWatcher::listFiles(const QString& folder) {
    const QSet<QString> supported = ContentExtractor::supportedExtensions();
    QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList out;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (!supported.contains(PathParts::extension(path).toLower())) continue;
        const QString real = QFileInfo(path).canonicalFilePath();
        out.append(real.isEmpty() ? path : real);
    }
    return out;
}

void FolderWatcher::setPaused(bool paused) {
    if (paused_ != paused) {
        paused_ = paused;
        emit isPausedChanged();
    }
    if (!paused_ && source_) scheduleScan();
}

void FolderWatcher::setOnNewFiles(NewFilesCallback callback) {
    onNewFiles_ = std::move(callback);
    emit onNewFilesChanged();
}

void FolderWatcher::setWatching(bool watching) {
    if (watching_ == watching) return;
    watching_ = watching;
    emit isWatchingChanged();
}

}  // namespace orvik
