// RenamerViewModel, the suggestion run: batches of the pending files, five in flight.

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "suggestion/name_suggestion_error.h"
#include "suggestion/name_suggestion_service.h"
#include "workflow/logging.h"
#include "workflow/path_parts.h"
#include "workflow/renamer_view_model.h"
#include "workflow/renamer_view_model_result_channel.h"

namespace orvik {

// Drives the suggestion run, which works through the pending files in batches until none is left.
// runBatch takes a snapshot of the pending ids and the current settings into batch_, and
// enqueueNext moves one id at a time from that queue into a pool task. The task runs suggestOne,
// which touches no member, and its result comes back to applyResult, which updates the row and
// refills the slot. When the last answer of a batch is in, files that became pending meanwhile
// form the next batch; otherwise finishRun closes the run. batch_ exists only while a batch is
// under way.
void RenamerViewModel::suggestAll() {
    if (isSuggesting_) return;
    // Set before the signal goes out, so a slot that calls suggestAll again stops at the guard
    // above.
    isSuggesting_ = true;
    emit isSuggestingChanged();
    runClock_.start();
    qCDebug(workflowLog) << "suggestion run starts with" << files_.size() << "files listed";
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
    // Language, template and tags are fixed for the whole batch; a setting changed while it runs
    // takes effect with the next one.
    batch.language = filenameLanguageOption_.resolved();
    batch.nameTemplate = selectedTemplate();
    batch.includeTags = Defaults::standard().flag(SettingsKey::writeFinderTags);
    qCDebug(workflowLog) << "suggestion batch of" << batch.queue.size() << "files";
    batch_ = std::move(batch);
    // With seven files pending, five start and two stay queued; with three, the last two calls
    // find the queue empty and do nothing.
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
    // Leaving pending here lets the run end: a row still pending when the batch is drained would
    // be queued again.
    changeFile(*row, [](FileItem& f) { f.status = FileItem::Status::processing(); });

    const QString url = files_[*row].url;
    const QString name = PathParts::baseName(url);
    ++batch_->inFlight;
    // The task captures copies and shared pointers but not `this`, so the list may change or be
    // cleared while it runs.
    pool_.start([channel = channel_, url, id, name, language = batch_->language,
                 nameTemplate = batch_->nameTemplate, includeTags = batch_->includeTags,
                 suggester = suggester_, extractor = extractor_, found = files_[*row].identity] {
        channel->deliver(suggestOne(url, id, name, language, nameTemplate, includeTags, *suggester,
                                    extractor, found));
    });
}

void RenamerViewModel::applyResult(const SuggestionResult& result) {
    if (!batch_) return;
    // The slot is freed even when the row is gone; otherwise the count would never reach zero and
    // the run would never end.
    --batch_->inFlight;
    if (const auto row = indexOfID(result.id)) {
        changeFile(*row, [&](FileItem& f) {
            f.status = result.status;
            f.suggestedName = result.name;
            f.suggestedTags = result.tags;
            // Overwrites the listed identity even with nothing, and the direct rename then refuses
            // the file.
            f.identity = result.identity;
        });
    }
    // Refilled before the count is checked: with one in flight and two queued it goes 1, 0, 1, and
    // the batch carries on under its own settings.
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
    // Measured from suggestAll, across all batches, and stored before isSuggesting_ drops, so
    // whoever hears the run end already reads its duration.
    lastSuggestSeconds_ = double(runClock_.nsecsElapsed()) / 1e9;
    qCDebug(workflowLog) << "suggestion run ends after" << *lastSuggestSeconds_ << "s";
    emit lastSuggestSecondsChanged();
    isSuggesting_ = false;
    emit isSuggestingChanged();
}

RenamerViewModel::SuggestionResult RenamerViewModel::suggestOne(
    const QString& url, const QUuid& id, const QString& nameWithoutExtension,
    FilenameLanguage language, const std::optional<NameTemplate>& nameTemplate, bool includeTags,
    NameSuggestionService& suggester, const Extractor& extractor,
    const std::optional<FileIdentity>& found) {
    SuggestionResult result{id, FileItem::Status::failed({}), {}, {}, {}};
    // Taken before the read and checked once the answer is in: a file replaced meanwhile is
    // not the one the name was made for.
    const std::optional<FileIdentity> before = found ? found->reread(url) : std::nullopt;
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
    // `before` is set only when `found` is, so the dereference holds. A mismatch keeps the name
    // and status but leaves the identity empty.
    if (before && before == found->reread(url)) result.identity = before;
    // What the row shows, which names no file.
    if (result.status.is(FileItem::Status::Kind::failed))
        qCWarning(workflowLog).noquote() << "no name for a file:" << result.status.message();
    return result;
}

}  // namespace orvik
