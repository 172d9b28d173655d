#include "workflow/renamer_view_model.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <array>
#include <cstring>
#include <mutex>

#include "extraction/content_extractor.h"
#include "extraction/extract_content.h"
#include "extraction/ui_language_bundle.h"
#include "platform/defaults.h"
#include "platform/file_system_error.h"
#include "platform/script_runner.h"
#include "platform/settings_keys.h"
#include "suggestion/name_suggestion_error.h"
#include "suggestion/name_suggestion_service.h"
#include "suggestion/template_store.h"
#include "workflow/file_renamer.h"
#include "workflow/finder_renamer.h"
#include "workflow/finder_tags.h"
#include "workflow/folder_access.h"
#include "workflow/path_parts.h"
#include "workflow/rename_log.h"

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

// The one way back from a child task to the view model. A task that finishes after the
// view model is gone finds no target and drops its result; the lock keeps the target
// alive while the result is posted.
struct RenamerViewModel::ResultChannel {
    std::mutex mutex;
    RenamerViewModel* target = nullptr;

    void deliver(SuggestionResult result) {
        std::lock_guard lock(mutex);
        if (!target) return;
        RenamerViewModel* receiver = target;
        QMetaObject::invokeMethod(
            receiver, [receiver, result = std::move(result)] { receiver->applyResult(result); },
            Qt::QueuedConnection);
    }
};

RenamerViewModel::RenamerViewModel(std::shared_ptr<NameSuggestionService> suggester,
                                   TemplateStore& templateStore, RenameLog& renameLog,
                                   Extractor extractor, QObject* parent)
    : QObject(parent),
      suggester_(std::move(suggester)),
      templateStore_(templateStore),
      renameLog_(renameLog),
      extractor_(extractor ? std::move(extractor) : Extractor(&extractContent)),
      channel_(std::make_shared<ResultChannel>()),
      finderPermission_(&FinderPermission::determine),
      scriptRunner_(&ScriptRunner::standard()) {
    channel_->target = this;
    pool_.setMaxThreadCount(kMaxInFlight);
    connect(&renameLog_, &RenameLog::entriesChanged, this, [this] { historyIndexValid_ = false; });
}

RenamerViewModel::~RenamerViewModel() {
    std::lock_guard lock(channel_->mutex);
    channel_->target = nullptr;
}

void RenamerViewModel::setDropFeedback(std::optional<DropFeedback> feedback) {
    if (dropFeedback_ == feedback) return;
    dropFeedback_ = feedback;
    emit dropFeedbackChanged();
}

void RenamerViewModel::setFilenameLanguageOption(FilenameLanguageOption option) {
    if (filenameLanguageOption_ == option) return;
    filenameLanguageOption_ = option;
    emit filenameLanguageOptionChanged();
    resetSuggestions();
}

void RenamerViewModel::setSelectedTemplateID(std::optional<QString> id) {
    if (selectedTemplateID_ == id) return;
    selectedTemplateID_ = std::move(id);
    emit selectedTemplateIDChanged();
    resetSuggestions();
}

std::optional<NameTemplate> RenamerViewModel::selectedTemplate() const {
    if (!selectedTemplateID_) return std::nullopt;
    return templateWithID(templateStore_.templates(), *selectedTemplateID_);
}

void RenamerViewModel::resetSuggestions() {
    for (int i = 0; i < files_.size(); ++i) {
        if (!files_[i].status.is(FileItem::Status::Kind::suggested)) continue;
        changeFile(i, [](FileItem& f) {
            f.status = FileItem::Status::pending();
            f.suggestedName.clear();
            f.suggestedTags.clear();
        });
    }
}

// MARK: intake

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

void RenamerViewModel::clear() {
    if (!files_.isEmpty()) {
        emit filesAboutToBeCleared();
        files_.clear();
        rowOfID_.clear();
        urlCounts_.clear();
        pendingCount_ = 0;
        processingCount_ = 0;
        totalByteSize_ = 0;
        emit filesCleared();
        emit countsChanged();
    }
    setDropFeedback(std::nullopt);
    if (lastSuggestSeconds_) {
        lastSuggestSeconds_.reset();
        emit lastSuggestSecondsChanged();
    }
}

std::optional<int> RenamerViewModel::indexOfID(const QUuid& id) const {
    const auto it = rowOfID_.constFind(id);
    if (it == rowOfID_.constEnd()) return std::nullopt;
    return *it;
}

std::optional<int> RenamerViewModel::indexOfURL(const QString& url) const {
    if (!urlCounts_.contains(url)) return std::nullopt;
    for (int i = 0; i < files_.size(); ++i) {
        if (files_[i].url == url) return i;
    }
    return std::nullopt;
}

void RenamerViewModel::setSuggestedName(int index, const QString& name) {
    if (index < 0 || index >= files_.size() || files_[index].suggestedName == name) return;
    changeFile(index, [&](FileItem& f) { f.suggestedName = name; });
}

void RenamerViewModel::setFile(int index, const FileItem& item) {
    if (index < 0 || index >= files_.size() || files_[index] == item) return;
    changeFile(index, [&](FileItem& f) {
        const QUuid id = f.id;
        f = item;
        f.id = id;
    });
}

void RenamerViewModel::countIn(const FileItem& item, int sign) {
    if (item.status.is(FileItem::Status::Kind::pending)) pendingCount_ += sign;
    if (item.status.is(FileItem::Status::Kind::processing)) processingCount_ += sign;
    totalByteSize_ += sign * item.byteSize;
    auto it = urlCounts_.find(item.url);
    if (sign > 0) {
        if (it == urlCounts_.end()) {
            urlCounts_.insert(item.url, 1);
        } else {
            ++*it;
        }
    } else if (it != urlCounts_.end() && --*it == 0) {
        urlCounts_.erase(it);
    }
}

void RenamerViewModel::changeFile(int index, const std::function<void(FileItem&)>& change) {
    FileItem& item = files_[index];
    const int pending = pendingCount_;
    const int processing = processingCount_;
    const qint64 bytes = totalByteSize_;
    countIn(item, -1);
    change(item);
    countIn(item, +1);
    emit fileChanged(index);
    if (pending != pendingCount_ || processing != processingCount_ || bytes != totalByteSize_) {
        emit countsChanged();
    }
}

// MARK: suggestion batch

void RenamerViewModel::suggestAll() {
    if (isSuggesting_) return;
    isSuggesting_ = true;
    emit isSuggestingChanged();
    runClock_.start();
    if (hasPending()) {
        runBatch();
    } else {
        finishRun();
    }
}

void RenamerViewModel::runBatch() {
    Batch batch;
    for (const FileItem& f : std::as_const(files_)) {
        if (f.status.is(FileItem::Status::Kind::pending)) batch.queue.push_back(f.id);
    }
    batch.language = filenameLanguageOption_.resolved();
    batch.nameTemplate = selectedTemplate();
    batch.includeTags = Defaults::standard().flag(SettingsKey::writeFinderTags);
    batch_ = std::move(batch);
    for (int i = 0; i < kMaxInFlight; ++i) enqueueNext();
    // Only when every queued file vanished before it could start; not expected, since
    // the queue was taken from the list just now.
    if (batch_->inFlight == 0) {
        batch_.reset();
        finishRun();
    }
}

void RenamerViewModel::enqueueNext() {
    if (!batch_ || batch_->queue.empty()) return;
    const QUuid id = batch_->queue.front();
    batch_->queue.pop_front();
    const auto row = indexOfID(id);
    if (!row) return;  // the file is gone: this slot stays empty
    changeFile(*row, [](FileItem& f) { f.status = FileItem::Status::processing(); });

    const QString url = files_[*row].url;
    const QString name = PathParts::baseName(url);
    ++batch_->inFlight;
    pool_.start([channel = channel_, url, id, name, language = batch_->language,
                 nameTemplate = batch_->nameTemplate, includeTags = batch_->includeTags,
                 suggester = suggester_, extractor = extractor_] {
        channel->deliver(
            suggestOne(url, id, name, language, nameTemplate, includeTags, *suggester, extractor));
    });
}

void RenamerViewModel::applyResult(const SuggestionResult& result) {
    if (!batch_) return;
    --batch_->inFlight;
    if (const auto row = indexOfID(result.id)) {
        changeFile(*row, [&](FileItem& f) {
            f.status = result.status;
            f.suggestedName = result.name;
            f.suggestedTags = result.tags;
        });
    }
    enqueueNext();
    if (batch_->inFlight > 0) return;
    batch_.reset();
    if (hasPending()) {
        runBatch();
    } else {
        finishRun();
    }
}

void RenamerViewModel::finishRun() {
    lastSuggestSeconds_ = double(runClock_.nsecsElapsed()) / 1e9;
    emit lastSuggestSecondsChanged();
    isSuggesting_ = false;
    emit isSuggestingChanged();
}

RenamerViewModel::SuggestionResult RenamerViewModel::suggestOne(
    const QString& url, const QUuid& id, const QString& nameWithoutExtension,
    FilenameLanguage language, const std::optional<NameTemplate>& nameTemplate, bool includeTags,
    NameSuggestionService& suggester, const Extractor& extractor) {
    SuggestionResult result{id, FileItem::Status::failed({}), {}, {}};
    try {
        const Extraction extraction = extractor(url);
        switch (extraction.kind()) {
            case Extraction::Kind::content: {
                const NameSuggestion suggestion =
                    suggester.suggest(extraction.fileContent(), nameWithoutExtension, language,
                                      nameTemplate, includeTags);
                result.status = FileItem::Status::suggested();
                result.name = suggestion.name;
                // The suggester is asked for no tags then, but a result never carries
                // tags the batch did not ask for.
                if (includeTags) result.tags = suggestion.tags;
                break;
            }
            case Extraction::Kind::unreadable:
                result.status = FileItem::Status::failed(extraction.unreadableMessage());
                break;
            case Extraction::Kind::noTextFound:
                result.status = FileItem::Status::noTextFound();
                break;
            case Extraction::Kind::notSupportedYet:
                result.status = FileItem::Status::notSupportedYet();
                break;
        }
    } catch (const NameSuggestionError& error) {
        result.status = error.kind() == NameSuggestionError::Kind::noReadableContent
                            ? FileItem::Status::noTextFound()
                            : FileItem::Status::failed(error.localizedDescription());
    } catch (const Error& error) {
        result.status = FileItem::Status::failed(error.localizedDescription());
    } catch (const std::exception& error) {
        result.status = FileItem::Status::failed(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        result.status =
            FileItem::Status::failed(NameSuggestionError::invalidResponse().localizedDescription());
    }
    return result;
}

// MARK: renaming

void RenamerViewModel::setFinderWay(FinderPermissionCheck permission, ScriptRunner* runner) {
    finderPermission_ = permission ? std::move(permission) : &FinderPermission::determine;
    scriptRunner_ = runner ? runner : &ScriptRunner::standard();
}

void RenamerViewModel::rename(const QUuid& id) {
    const auto row = indexOfID(id);
    if (!row || !files_[*row].isRenamable()) return;
    FolderAccess::declinedFolders().clear();
    renameItem(*row);
}

namespace {

// The text a failed rename shows.
QString describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.localizedDescription();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return {};
    }
}

}  // namespace

void RenamerViewModel::renameItem(int index) {
    if (index < 0 || index >= files_.size()) return;
    // Looked up by id after each attempt: the access panel runs an event loop, during
    // which suggestion results and deliveries may change the list.
    const QUuid id = files_[index].id;
    auto attempt = [&](bool direct) -> std::exception_ptr {
        const auto row = indexOfID(id);
        if (!row) return {};
        try {
            performRename(*row, direct);
            return {};
        } catch (...) {
            return std::current_exception();
        }
    };
    auto fail = [&](const QString& message) {
        if (const auto row = indexOfID(id)) {
            changeFile(*row, [&](FileItem& f) { f.status = FileItem::Status::failed(message); });
        }
    };

    if (finderPermission_(false) == FinderPermission::granted) {
        const std::exception_ptr failure = attempt(false);
        if (!failure) return;
        bool automationDenied = false;
        try {
            std::rethrow_exception(failure);
        } catch (const FinderRenameError& error) {
            automationDenied = error.kind() == FinderRenameError::automationDenied;
        } catch (...) {
        }
        if (!automationDenied) {
            fail(describe(failure));
            return;
        }
    }

    const QString folder = PathParts::folder(files_[index].url);
    FolderAccess::startAccessing(folder);
    const std::exception_ptr failure = attempt(true);
    if (!failure) return;
    bool noPermission = false;
    try {
        std::rethrow_exception(failure);
    } catch (const FileSystemError& error) {
        noPermission = error.isNoPermission();
    } catch (...) {
    }
    if (!noPermission) {
        fail(describe(failure));
        return;
    }
    if (!FolderAccess::ensureAccess(folder)) {
        fail(localized(QT_TRANSLATE_NOOP3("Orvik", "No permission to rename in this folder.",
                                          "Error when the user declined folder access for "
                                          "renaming")));
        return;
    }
    if (const std::exception_ptr retry = attempt(true)) fail(describe(retry));
}

void RenamerViewModel::performRename(int index, bool direct) {
    const FileItem copy = files_.at(index);
    const QString newPath =
        direct ? FileRenamer::rename(copy.url, copy.suggestedName)
               : FinderRenamer::rename(copy.url, copy.suggestedName, *scriptRunner_);
    // The file has moved: neither the tags nor the history may turn that into a failure.
    try {
        FinderTags::apply(copy.suggestedTags, newPath);
    } catch (...) {
    }
    try {
        renameLog_.record(copy.url, newPath);
    } catch (...) {
    }
    changeFile(index, [&](FileItem& f) {
        f.previousName = PathParts::lastComponent(copy.url);
        f.url = newPath;
        f.status = FileItem::Status::renamed();
    });
}

}  // namespace orvik
