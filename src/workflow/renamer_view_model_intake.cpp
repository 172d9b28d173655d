// RenamerViewModel, the intake: the files and folders handed over become rows.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <array>
#include <cstring>

#include "extraction/content_extractor.h"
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

}  // namespace

void RenamerViewModel::add(const QStringList& urls, bool showFeedback) {
    ensureHistoryIndex();
    QList<FileItem> added;
    QSet<QString> addedURLs;
    auto consider = [&](const QString& url) {
        if (auto item = makeItem(url, addedURLs)) {
            addedURLs.insert(url);
            added.append(std::move(*item));
        }
    };
    for (const QString& url : urls) {
        // Without a sandbox, what the user hands over is reachable as it is: there is no
        // access to start.
        const QFileInfo info(url);
        if (!info.exists()) continue;
        if (info.isDir()) {
            // Hidden items are neither listed nor entered; symbolic links to folders are
            // not followed; pipes, sockets and devices are left out. The items' paths
            // grow from the clean folder path, free of "." and doubled slashes.
            QDirIterator it(QDir::cleanPath(url), QDir::AllEntries | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) consider(it.next());
        } else if (info.isFile()) {
            // Not a pipe, socket or device, whatever its name: reading one could block a
            // worker for good.
            consider(url);
        }
    }
    const bool any = !added.isEmpty();
    appendItems(std::move(added));
    if (any) {
        setDropFeedback(std::nullopt);
    } else if (showFeedback) {
        setDropFeedback(DropFeedback::nothingRenameable);
    }
}

bool RenamerViewModel::addFile(const QString& url) {
    ensureHistoryIndex();
    auto item = makeItem(url, {});
    if (!item) return false;
    appendItems({std::move(*item)});
    return true;
}

std::optional<FileItem> RenamerViewModel::makeItem(const QString& url,
                                                   const QSet<QString>& pendingURLs) {
    // The union is built anew on every call: take it once.
    static const QSet<QString> supported = ContentExtractor::supportedExtensions();
    const QString ext = PathParts::extension(url).toLower();
    if (ext.isEmpty() || !supported.contains(ext)) return std::nullopt;
    if (urlCounts_.contains(url) || pendingURLs.contains(url)) return std::nullopt;

    FileItem item;
    item.id = newItemID();
    item.url = url;
    const QFileInfo info(url);
    item.byteSize = info.isFile() ? info.size() : 0;
    item.status =
        historyProduced(url) ? FileItem::Status::alreadyRenamed() : FileItem::Status::pending();
    return item;
}

void RenamerViewModel::appendItems(QList<FileItem> items) {
    if (items.isEmpty()) return;
    const int first = int(files_.size());
    const int last = first + int(items.size()) - 1;
    emit filesAboutToBeInserted(first, last);
    files_.reserve(files_.size() + items.size());
    for (FileItem& item : items) {
        rowOfID_.insert(item.id, int(files_.size()));
        countIn(item, +1);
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
