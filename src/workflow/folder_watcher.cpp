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

namespace {

// The folder's own entries, and its going away: deleted, moved, or its volume unmounted
// (IN_IGNORED and IN_UNMOUNT come unasked).
constexpr uint32_t kFolderMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                 IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
// While the folder is away: a name appearing in the nearest folder above it that exists.
constexpr uint32_t kAncestorMask =
    IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The nearest folder above `path` that exists now ("/" at the last).
QString nearestExistingAncestor(const QString& path) {
    QString folder = PathParts::folder(QDir::cleanPath(path));
    while (!folder.isEmpty() && folder != u"/" && !QFileInfo(folder).isDir())
        folder = PathParts::folder(folder);
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

}  // namespace

void FolderWatcher::start(const QString& folder, bool includeExisting) {
    stop();
    // Text decoded from a folder name that is not UTF-8 would name another folder.
    if (NameBytes::resolve(folder) != NameBytes::TextPath::exact) return;

    // inotify holds no descriptor of the folder itself, so its volume can still be
    // unmounted. Only changes of the folder's own entries count.
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return;
    inotifyFd_ = fd;
    folder_ = folder;
    if (!watchFolder()) {
        qCWarning(workflowLog) << "the watch folder cannot be watched";
        folder_.reset();
        closeSource();
        return;
    }

    emit folderChanged();
    // Without includeExisting, what is there now counts as seen.
    knownFiles_.clear();
    if (!includeExisting)
        for (const QString& path : listFiles(folder)) knownFiles_.insert(path);
    emit knownFilesChanged();

    // A child of the watcher: it goes with it, so a discarded watcher is never called.
    source_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(source_, &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
    setWatching(true);

    if (includeExisting) scheduleScan();
}

void FolderWatcher::stop() {
    delete pendingScan_;
    pendingScan_ = nullptr;
    firstUnscannedChange_.reset();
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
    folderWatch_ = -1;
    ancestorWatch_ = -1;
    ancestor_.clear();
    canonicalFolder_.clear();
}

bool FolderWatcher::watchFolder() {
    // Follows a link: a folder replaced by a link to one is watched through it.
    const int watch =
        ::inotify_add_watch(inotifyFd_, QFile::encodeName(*folder_).constData(), kFolderMask);
    if (watch < 0) return false;
    folderWatch_ = watch;
    const QString canonical = QFileInfo(*folder_).canonicalFilePath();
    canonicalFolder_ = canonical.isEmpty() ? QDir::cleanPath(*folder_) : canonical;
    return true;
}

void FolderWatcher::dropFolderWatch() {
    if (folderWatch_ >= 0) ::inotify_rm_watch(inotifyFd_, folderWatch_);
    folderWatch_ = -1;
}

void FolderWatcher::dropAncestorWatch() {
    if (ancestorWatch_ >= 0) ::inotify_rm_watch(inotifyFd_, ancestorWatch_);
    ancestorWatch_ = -1;
    ancestor_.clear();
}

void FolderWatcher::waitForFolder() {
    // The folder's parents may be going and coming too: a few rounds, each watching the
    // nearest one there, then looking again for the folder made meanwhile.
    for (int round = 0; round < 8; ++round) {
        if (watchFolder()) {
            dropAncestorWatch();
            // What came while it was away, or with it, is reported as any arrival.
            if (!paused_) scheduleScan();
            return;
        }
        const QString ancestor = nearestExistingAncestor(*folder_);
        if (ancestorWatch_ < 0 || ancestor != ancestor_) {
            dropAncestorWatch();
            const int watch = ::inotify_add_watch(
                inotifyFd_, QFile::encodeName(ancestor).constData(), kAncestorMask);
            if (watch < 0) continue;
            ancestorWatch_ = watch;
            ancestor_ = ancestor;
        }
        if (!watchFolder()) return;  // the ancestor's events call again
        dropAncestorWatch();
        if (!paused_) scheduleScan();
        return;
    }
}

void FolderWatcher::readEvents() {
    alignas(inotify_event) char buffer[4096];
    bool changed = false, folderGone = false, ancestorChanged = false, ancestorGone = false;
    ssize_t length;
    while ((length = ::read(inotifyFd_, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true;  // events were lost: look at what is there
            } else if (event->wd == folderWatch_ && folderWatch_ >= 0) {
                if (event->mask & kGone)
                    folderGone = true;
                else
                    changed = true;
            } else if (event->wd == ancestorWatch_ && ancestorWatch_ >= 0) {
                ancestorChanged = true;
                if (event->mask & kGone) ancestorGone = true;
            }
        }
    }
    if (folderGone) dropFolderWatch();
    if (folderWatch_ < 0 && (folderGone || ancestorChanged)) {
        if (ancestorGone) dropAncestorWatch();
        waitForFolder();
        return;
    }
    if (changed && !paused_) scheduleScan();
}

void FolderWatcher::scheduleScan() {
    // Each change pushes the scan back, but never past `longestWait` after the first
    // change not yet scanned: a steady stream must not hold every file back.
    const auto now = std::chrono::steady_clock::now();
    if (!firstUnscannedChange_) firstUnscannedChange_ = now;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*firstUnscannedChange_ + longestWait - now);
    const auto wait = std::clamp(left, std::chrono::milliseconds(0), debounceInterval);
    delete pendingScan_;
    pendingScan_ = new QTimer(this);
    pendingScan_->setSingleShot(true);
    pendingScan_->setTimerType(Qt::PreciseTimer);
    pendingScan_->setInterval(wait);
    connect(pendingScan_, &QTimer::timeout, this, [this] {
        pendingScan_->deleteLater();
        pendingScan_ = nullptr;
        scan();
    });
    pendingScan_->start();
}

bool FolderWatcher::hasPendingScan() const { return pendingScan_ != nullptr; }

void FolderWatcher::scan() {
    firstUnscannedChange_.reset();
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

void FolderWatcher::markSeen(const QString& path) {
    if (!folder_ || canonicalFolder_.isEmpty()) return;
    const QString parent = PathParts::folder(path);
    if (parent != canonicalFolder_ && parent != QDir::cleanPath(*folder_)) return;
    const QString seen = PathParts::join(canonicalFolder_, PathParts::lastComponent(path), {});
    if (knownFiles_.contains(seen)) return;
    knownFiles_.insert(seen);
    emit knownFilesChanged();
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
