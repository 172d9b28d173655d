/*
 * Keeps the list of files to rename, together with running counts of pending and processing files,
 * the total byte size and how often each exact url is listed. Edits to a single file go through
 * changeFile, which takes the item out of the counts, changes it, counts it again and then
 * signals. Clearing the list resets list, lookups and counts together instead. A new language or
 * template sends files that already have a suggestion back to pending.
 */
#include "workflow/renamer_view_model.h"

#include "extraction/extract_content.h"
#include "platform/script_runner.h"
#include "suggestion/template_store.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model_result_channel.h"

namespace orvik {

// An empty `extractor` falls back to extractContent.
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
    // A change of the log only marks the history index stale; nothing is rebuilt here, so a run of
    // records stays cheap.
    connect(&renameLog_, &RenameLog::entriesChanged, this, [this] { historyIndexValid_ = false; });
}

RenamerViewModel::~RenamerViewModel() {
    // Waits for whoever holds the mutex, so the target never vanishes in the middle of a locked
    // use. The channel is shared and may outlive this object; later holders find null.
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
        // Files in other states, such as processing, keep their status and name.
        if (!files_[i].status.is(FileItem::Status::Kind::suggested)) continue;
        changeFile(i, [](FileItem& f) {
            f.status = FileItem::Status::pending();
            f.suggestedName.clear();
            f.suggestedTags.clear();
        });
    }
}

void RenamerViewModel::clear() {
    if (!files_.isEmpty()) {
        // Sent while the rows still exist; filesCleared follows once list, lookups and counts
        // agree again.
        emit filesAboutToBeCleared();
        files_.clear();
        rowOfID_.clear();
        urlCounts_.clear();
        refusedPaths_.clear();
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
    // Only exact urls are counted, so a missing one is answered without walking the list. With
    // duplicates the first row wins.
    if (!urlCounts_.contains(url)) return std::nullopt;
    for (int i = 0; i < files_.size(); ++i) {
        if (files_[i].url == url && files_[i].urlIsExact) return i;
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
        // A file put at another place (a revert) is known from now on by what is there.
        const bool moved = f.url != item.url && f.identity == item.identity;
        f = item;
        // The row keeps its own id whatever `item` carries, because rowOfID_ finds it by that id.
        f.id = id;
        if (moved) f.identity = FileIdentity::of(f.url);
    });
}

void RenamerViewModel::countFigures(const FileItem& item, int sign) {
    if (item.status.is(FileItem::Status::Kind::pending)) pendingCount_ += sign;
    if (item.status.is(FileItem::Status::Kind::processing)) processingCount_ += sign;
    totalByteSize_ += sign * item.byteSize;
}

void RenamerViewModel::countIn(const FileItem& item, int sign) {
    countFigures(item, sign);
    if (!item.urlIsExact) return;
    auto it = urlCounts_.find(item.url);
    if (sign > 0) {
        if (it == urlCounts_.end()) {
            urlCounts_.insert(item.url, 1);
        } else {
            ++*it;
        }
    } else if (it != urlCounts_.end() && --*it == 0) {
        // Erased at zero, so that a key's presence means the url is listed: two items with one url
        // count 2, then 1, then the key goes.
        urlCounts_.erase(it);
    }
}

// `index` must be valid, and `change` must not add or remove files, since `item` refers into the
// list. Counting out comes first, while the old status, size and url are still known: with 3
// pending, a suggested file reset to pending leaves 3 after counting out and 4 after counting in.
void RenamerViewModel::changeFile(int index, const std::function<void(FileItem&)>& change) {
    FileItem& item = files_[index];
    const int pending = pendingCount_;
    const int processing = processingCount_;
    const qint64 bytes = totalByteSize_;
    countIn(item, -1);
    change(item);
    countIn(item, +1);
    emit fileChanged(index);
    // Compares net results, so a mere name edit sends fileChanged alone.
    if (pending != pendingCount_ || processing != processingCount_ || bytes != totalByteSize_) {
        emit countsChanged();
    }
}

}  // namespace orvik
