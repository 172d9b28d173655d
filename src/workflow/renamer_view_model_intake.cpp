// RenamerViewModel, the intake: the files and folders handed over become rows.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "extraction/content_extractor.h"
#include "platform/ui_language_bundle.h"
#include "workflow/name_bytes.h"
#include "workflow/path_parts.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

// A random (version 4) UUID. QUuid::createUuid asks the kernel for every one, which
// would make the intake of a large folder wait on a system call per file; the global
// generator is seeded securely once.
QUuid newItemID() {
    std::array<quint32, 4> words;
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    std::array<char, 16> bytes;
    std::memcpy(bytes.data(), words.data(), bytes.size());
    bytes[6] = char((bytes[6] & 0x0F) | 0x40);
    bytes[8] = char((bytes[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// The supported extensions as the bytes of a name, lower-case.
const QSet<QByteArray>& supportedExtensionBytes() {
    static const QSet<QByteArray> set = [] {
        QSet<QByteArray> bytes;
        for (const QString& extension : ContentExtractor::supportedExtensions())
            bytes.insert(extension.toLatin1());
        return bytes;
    }();
    return set;
}

// Whether the extension of the name `name` (the text after its last dot, unless that
// dot leads or ends the name) is supported, whatever its case. Every supported extension
// is ASCII, and no other character lower-cases into one of them, so the bytes tell.
bool hasSupportedExtension(std::string_view name) {
    constexpr std::size_t kLongest = 8;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return false;
    const std::string_view extension = name.substr(dot + 1);
    if (extension.size() > kLongest) return false;
    char lower[kLongest];
    for (std::size_t i = 0; i < extension.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(extension[i]);
        if (c >= 0x80) return false;
        lower[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
    }
    return supportedExtensionBytes().contains(
        QByteArray::fromRawData(lower, qsizetype(extension.size())));
}

// `folder`/`name` in one allocation; `exact` is cleared when the name does not come back as
// its bytes.
QString childPath(const QString& folder, std::string_view name, bool& exact) {
    const bool ascii = std::all_of(name.cbegin(), name.cend(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    QString path;
    path.reserve(folder.size() + 1 + qsizetype(name.size()));
    path.append(folder);
    if (!folder.endsWith(u'/')) path.append(u'/');
    if (ascii) {
        path.append(QLatin1String(name.data(), qsizetype(name.size())));
    } else {
        path.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
        if (!NameBytes::roundTrips(name)) exact = false;
    }
    return path;
}

// The bytes of `name` in the folder `folder` (its bytes, else its exact text).
QByteArray childBytes(const QString& folder, const QByteArray& folderBytes, std::string_view name) {
    QByteArray bytes = folderBytes.isEmpty() ? QFile::encodeName(folder) : folderBytes;
    if (!bytes.endsWith('/')) bytes += '/';
    bytes.append(name.data(), qsizetype(name.size()));
    return bytes;
}

QString refusal(NameBytes::TextPath why) {
    if (why == NameBytes::TextPath::readsAlike)
        return localized(QT_TRANSLATE_NOOP3(
            "Orvik",
            "The name cannot be told apart from another that is not valid UTF-8, so the file "
            "is neither read nor renamed.",
            "Failure of a listed file whose name reads the same as a name beside it that is "
            "not valid UTF-8"));
    return localized(QT_TRANSLATE_NOOP3(
        "Orvik",
        "The name of this file or of its folder is not valid UTF-8, so the file is neither "
        "read nor renamed.",
        "Failure of a listed file whose name, or a folder's name in its path, is not valid "
        "UTF-8"));
}

// Walks `root` depth first, each folder's items in the order the folder lists them and a
// folder's contents right after the folder itself, as a recursive directory iterator
// does: hidden items are neither listed nor entered, symbolic links are listed (unless
// broken) but not entered, pipes, sockets and devices are left out. `visit` gets the
// path and size (0 unless a regular file) of each item whose extension is supported,
// and the path's bytes when the path as text does not give them back (a name in it is not
// UTF-8; else empty); others cost no string at all. One stat per such item, relative to
// its open folder, as find(1) does.
template <typename Visit>
void walkFolder(const QString& root, Visit&& visit) {
    struct Open {
        DIR* dir;
        QString path;
        QByteArray bytes;                      // only when `path` does not give them back
        std::optional<FileIdentity> identity;  // of the folder, without a file
    };
    const int rootFd =
        ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) return;
    DIR* rootDir = ::fdopendir(rootFd);
    if (!rootDir) {
        ::close(rootFd);
        return;
    }
    std::vector<Open> stack;
    stack.push_back({rootDir, root, {}, FileIdentity::ofFolder(rootFd)});
    auto statOf = [](int folder, const char* name, int flags) -> std::optional<struct stat> {
        struct stat st;
        if (::fstatat(folder, name, &st, flags) != 0) return std::nullopt;
        return st;
    };
    auto sizeOf = [](const struct stat& st) {
        return S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
    };
    while (!stack.empty()) {
        DIR* dir = stack.back().dir;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            ::closedir(dir);
            stack.pop_back();
            continue;
        }
        // Hidden, and "." and "..".
        if (entry->d_name[0] == '.') continue;
        const int folder = ::dirfd(dir);
        const std::string_view name(entry->d_name);
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = IFTODT(st.st_mode);
        }
        const bool wanted = hasSupportedExtension(name);
        const Open& parent = stack.back();
        // `file`: the stat of a regular file met as such, to know it by when renaming.
        auto visitChild = [&](qint64 size, const struct stat* file) {
            bool exact = parent.bytes.isEmpty();
            QString path = childPath(parent.path, name, exact);
            std::optional<FileIdentity> identity = parent.identity;
            if (identity && file && S_ISREG(file->st_mode)) {
                identity->device = quint64(file->st_dev);
                identity->inode = quint64(file->st_ino);
            }
            visit(std::move(path), size,
                  exact ? QByteArray() : childBytes(parent.path, parent.bytes, name),
                  std::move(identity));
        };
        switch (type) {
            case DT_REG:
                if (wanted)
                    if (const auto st = statOf(folder, entry->d_name, AT_SYMLINK_NOFOLLOW))
                        visitChild(sizeOf(*st), &*st);
                break;
            case DT_LNK:
                // Listed as what it points to; a broken one is left out.
                if (const auto st = statOf(folder, entry->d_name, 0); st && wanted)
                    visitChild(sizeOf(*st), nullptr);
                break;
            case DT_DIR: {
                if (wanted) visitChild(0, nullptr);
                bool exact = parent.bytes.isEmpty();
                QString path = childPath(parent.path, name, exact);
                QByteArray bytes =
                    exact ? QByteArray() : childBytes(parent.path, parent.bytes, name);
                const int fd = ::openat(folder, entry->d_name,
                                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (fd < 0) break;
                if (DIR* sub = ::fdopendir(fd)) {
                    stack.push_back(
                        {sub, std::move(path), std::move(bytes), FileIdentity::ofFolder(fd)});
                } else {
                    ::close(fd);
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace

void RenamerViewModel::add(const QStringList& urls, Feedback feedback) {
    ensureHistoryIndex();
    QList<FileItem> added;
    for (const QString& url : urls) {
        // A relative path (a drop's "file:name.pdf") would be taken from the working
        // folder, which is nothing the user chose: it counts as unreadable.
        if (!QDir::isAbsolutePath(url)) continue;
        // Text that may have been decoded from a name that is not UTF-8 is never opened:
        // it may name another file.
        if (const NameBytes::TextPath named = NameBytes::resolve(url);
            named != NameBytes::TextPath::exact) {
            if (auto item = makeRefusedItem(url, QFile::encodeName(url), 0, refusal(named)))
                added.append(std::move(*item));
            continue;
        }
        // Without a sandbox, what the user hands over is reachable as it is: there is no
        // access to start.
        // One stat tells both kinds, and neither for a missing path (exists() would cost a
        // call of its own).
        const QFileInfo info(url);
        if (info.isDir()) {
            // The items' paths grow from the clean folder path, free of "." and doubled
            // slashes.
            walkFolder(QDir::cleanPath(url), [&](QString path, qint64 size, QByteArray bytes,
                                                 std::optional<FileIdentity> identity) {
                std::optional<FileItem> item =
                    bytes.isEmpty()
                        ? makeWalkedItem(std::move(path), size, std::move(identity))
                        : makeRefusedItem(path, bytes, size, refusal(NameBytes::TextPath::notUtf8));
                if (item) added.append(std::move(*item));
            });
        } else if (info.isFile()) {
            // Not a pipe, socket or device, whatever its name: reading one could block a
            // worker for good.
            if (auto item = makeItem(url, info)) added.append(std::move(*item));
        }
    }
    const bool any = !added.isEmpty();
    appendItems(std::move(added));
    if (any) {
        setDropFeedback(std::nullopt);
    } else if (feedback == Feedback::show) {
        setDropFeedback(DropFeedback::nothingRenameable);
    }
}

bool RenamerViewModel::addFile(const QString& url) {
    ensureHistoryIndex();
    const NameBytes::TextPath named = NameBytes::resolve(url);
    auto item = named == NameBytes::TextPath::exact
                    ? makeItem(url, QFileInfo(url))
                    : makeRefusedItem(url, QFile::encodeName(url), 0, refusal(named));
    if (!item) return false;
    appendItems({std::move(*item)});
    return true;
}

bool RenamerViewModel::claimURL(const QString& url) {
    // One lookup: the url is counted in unless it is listed already.
    const qsizetype before = urlCounts_.size();
    int& count = urlCounts_[url];
    if (urlCounts_.size() == before) return false;
    count = 1;
    return true;
}

std::optional<FileItem> RenamerViewModel::makeItem(const QString& url, const QFileInfo& info) {
    // The union is built anew on every call: take it once.
    static const QSet<QString> supported = ContentExtractor::supportedExtensions();
    const QString ext = PathParts::extension(url).toLower();
    if (ext.isEmpty() || !supported.contains(ext)) return std::nullopt;
    if (!claimURL(url)) return std::nullopt;

    FileItem item;
    item.id = newItemID();
    item.url = url;
    item.byteSize = info.isFile() ? info.size() : 0;
    item.identity = FileIdentity::of(url);
    item.status =
        historyProduced(url) ? FileItem::Status::alreadyRenamed() : FileItem::Status::pending();
    return item;
}

std::optional<FileItem> RenamerViewModel::makeWalkedItem(QString path, qint64 byteSize,
                                                         std::optional<FileIdentity> identity) {
    if (!claimURL(path)) return std::nullopt;
    FileItem item;
    item.id = newItemID();
    item.byteSize = byteSize;
    item.identity = std::move(identity);
    const bool produced =
        !historyPaths_.isEmpty() &&
        (historyPaths_.contains(path) || historyNames_.contains(PathParts::lastComponent(path)));
    item.status = produced ? FileItem::Status::alreadyRenamed() : FileItem::Status::pending();
    item.url = std::move(path);
    return item;
}

std::optional<FileItem> RenamerViewModel::makeRefusedItem(const QString& path,
                                                          const QByteArray& bytes, qint64 byteSize,
                                                          QString message) {
    const qsizetype name = bytes.lastIndexOf('/') + 1;
    if (!hasSupportedExtension(
            std::string_view(bytes.constData() + name, size_t(bytes.size() - name))))
        return std::nullopt;
    // Its url may be another file's: it claims none, and is listed once by its bytes.
    if (refusedPaths_.contains(bytes)) return std::nullopt;
    refusedPaths_.insert(bytes);
    FileItem item;
    item.id = newItemID();
    item.url = path;
    item.urlIsExact = false;
    item.byteSize = byteSize;
    item.status = FileItem::Status::failed(std::move(message));
    return item;
}

void RenamerViewModel::appendItems(QList<FileItem> items) {
    if (items.isEmpty()) return;
    const int first = int(files_.size());
    const int last = first + int(items.size()) - 1;
    emit filesAboutToBeInserted(first, last);
    // Grown at least twofold: room for exactly these items would copy the whole list on
    // every one of many small drops.
    const qsizetype needed = files_.size() + items.size();
    if (needed > files_.capacity()) files_.reserve(std::max(needed, 2 * files_.capacity()));
    rowOfID_.reserve(needed);
    for (FileItem& item : items) {
        rowOfID_.insert(item.id, int(files_.size()));
        // The url was counted in when the item was made.
        countFigures(item, +1);
        files_.append(std::move(item));
    }
    emit filesInserted(first, last);
    emit countsChanged();
}

void RenamerViewModel::ensureHistoryIndex() {
    if (historyIndexValid_) return;
    historyPaths_.clear();
    historyNames_.clear();
    for (const RenameLog::Entry& entry : renameLog_.entries()) {
        if (entry.undoneAt) continue;
        historyPaths_.insert(entry.toPath);
        historyNames_.insert(PathParts::lastComponent(entry.toPath));
    }
    historyIndexValid_ = true;
}

bool RenamerViewModel::historyProduced(const QString& url) const {
    return historyPaths_.contains(QDir::cleanPath(url)) ||
           historyNames_.contains(PathParts::lastComponent(url));
}

}  // namespace orvik
