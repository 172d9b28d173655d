#include "workflow/rename_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/ui_language_bundle.h"
#include "platform/settings_keys.h"
#include "workflow/file_renamer.h"
#include "workflow/folder_access.h"
#include "workflow/logging.h"
#include "workflow/path_parts.h"

namespace orvik {
namespace {

using json = nlohmann::json;

// 2001-01-01 00:00:00 UTC, the epoch of the stored timestamps, in ms since 1970.
constexpr qint64 kReferenceMSecs = 978307200000LL;
// Far beyond any real date, and well inside what QDateTime holds.
constexpr double kMaxSeconds = 1e13;

// Milliseconds become fractions: 1500 ms after the reference gives 1.5, and earlier dates give
// negative numbers.
double referenceSeconds(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch() - kReferenceMSecs) / 1000.0;
}

std::optional<QDateTime> fromReferenceSeconds(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double seconds = value.get<double>();
    // The range is checked before rounding: 1e13 seconds are 1e16 ms, which still fits 64 bits,
    // whereas an unchecked value might not.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxSeconds) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0) + kReferenceMSecs,
                                          Qt::UTC);
}

// A missing key and a value of another type both give no result, so decode rejects them alike.
std::optional<QString> stringMember(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

QDateTime now() { return QDateTime::currentDateTimeUtc(); }

}  // namespace

// Combines the new path with the time, such as "/a/b.pdf@788000000". It is computed on each call,
// so changing toPath or date changes the id. Renames to the same path in the same millisecond
// share one.
QString RenameLog::Entry::id() const {
    // Plain digits, never an exponent: 788000000 would otherwise come out as "7.88e+08".
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same number,
    // independent of the locale. It adds no terminator, so the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, referenceSeconds(date),
                                      std::chars_format::fixed);
    return toPath + u'@' + QString::fromLatin1(buffer, result.ptr - buffer);
}

QByteArray RenameLog::encode(const QList<Entry>& entries) {
    json array = json::array();
    for (const Entry& entry : entries) {
        json object = {
            {"fromPath", entry.fromPath.toStdString()},
            {"toPath", entry.toPath.toStdString()},
            {"date", referenceSeconds(entry.date)},
        };
        // The key is left out for an entry that was not undone; decode reads a missing key and
        // null the same way.
        if (entry.undoneAt) object["undoneAt"] = referenceSeconds(*entry.undoneAt);
        array.push_back(std::move(object));
    }
    const std::string text = array.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::optional<QList<RenameLog::Entry>> RenameLog::decode(const QByteArray& data) {
    // The last argument turns exceptions off: broken JSON comes back as a discarded value.
    const json array = json::parse(data.cbegin(), data.cend(), nullptr, false);
    if (array.is_discarded() || !array.is_array()) return std::nullopt;
    QList<Entry> entries;
    entries.reserve(qsizetype(array.size()));
    for (const json& object : array) {
        // Decoding is all or nothing. One bad entry rejects the whole history, so the constructor
        // keeps the original data instead of a partial list that a later save would write over it.
        if (!object.is_object()) return std::nullopt;
        Entry entry;
        const std::optional<QString> from = stringMember(object, "fromPath");
        const std::optional<QString> to = stringMember(object, "toPath");
        const auto date = object.find("date");
        if (!from || !to || date == object.end()) return std::nullopt;
        const std::optional<QDateTime> when = fromReferenceSeconds(*date);
        if (!when) return std::nullopt;
        entry.fromPath = *from;
        entry.toPath = *to;
        entry.date = *when;
        const auto undone = object.find("undoneAt");
        if (undone != object.end() && !undone->is_null()) {
            entry.undoneAt = fromReferenceSeconds(*undone);
            if (!entry.undoneAt) return std::nullopt;
        }
        entries.append(std::move(entry));
    }
    return entries;
}

RenameLog& RenameLog::shared() {
    // Logs made over an earlier standard store stay alive: a reference to one may remain.
    static auto* made = new std::vector<RenameLog*>();
    Defaults& standard = Defaults::standard();
    // Only the newest log is compared with the standard store; a different store gets a new log at
    // the end of the list.
    if (made->empty() || made->back()->defaults_ != &standard)
        made->push_back(new RenameLog(standard));
    return *made->back();
}

RenameLog::RenameLog(Defaults& defaults, QObject* parent) : QObject(parent), defaults_(&defaults) {
    const std::optional<QByteArray> stored = defaults.data(SettingsKey::renameLog);
    if (std::optional<QList<Entry>> decoded = stored ? decode(*stored) : std::nullopt) {
        entries_ = std::move(*decoded);
        qCDebug(workflowLog) << "history read:" << entries_.size() << "entries";
    } else {
        if (stored) unreadable_ = *stored;
        // Anything under the key that is not a history we read, data or not, is kept as
        // the file has it before a new history is written.
        unreadableStored_ = defaults.contains(SettingsKey::renameLog.key);
        if (unreadableStored_)
            qCWarning(workflowLog) << "the stored history does not decode; it is kept aside";
    }
    // Nothing recorded may stay unwritten when the application ends.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &RenameLog::flush);
}

RenameLog::~RenameLog() { flush(); }

// Batches may nest. Five records inside two nested batches are written once, when the outer one
// ends and the count returns to zero.
RenameLog::SaveBatch::SaveBatch(RenameLog& log) : log_(&log) { ++log.batches_; }

RenameLog::SaveBatch::~SaveBatch() {
    if (!log_) return;
    if (--log_->batches_ == 0) log_->flush();
}

void RenameLog::flush() {
    // Does nothing without postponed changes, so calling it at quit and again on destruction
    // writes no more than needed.
    if (unsaved_) save();
}

// Changes memory only; a caller that wants the new list stored must call save afterwards.
void RenameLog::setEntries(const QList<Entry>& entries) {
    entries_ = entries;
    emit entriesChanged();
}

void RenameLog::record(const QString& oldPath, const QString& newPath) {
    entries_.append(Entry{QDir::cleanPath(oldPath), QDir::cleanPath(newPath), now(), std::nullopt});
    // Entries are in order of recording, so removing from the front drops the oldest. One entry
    // over the limit removes exactly one.
    if (entries_.size() > kMaxEntries) entries_.remove(0, entries_.size() - kMaxEntries);
    emit entriesChanged();
    if (batches_ > 0) {
        unsaved_ = true;
    } else {
        save();
    }
}

void RenameLog::save() {
    unsaved_ = false;
    if (!defaults_) return;
    QByteArray data;
    try {
        data = encode(entries_);
    } catch (const std::exception&) {
        // Nothing is written rather than a broken history.
        qCWarning(workflowLog) << "the history could not be encoded and was not written";
        return;
    }
    if (unreadableStored_) {
        // Until that copy is made the store writes nothing, and keeps trying.
        defaults_->keepFileAsideBeforeWriting();
        unreadableStored_ = false;
    }
    if (unreadable_) {
        // Kept aside so that writing a new history never destroys it, and never over
        // data kept aside earlier.
        QString key = SettingsKey::keptAside(SettingsKey::renameLogUnreadable, 1);
        for (int n = 2; defaults_->contains(key) && defaults_->data(key) != unreadable_; ++n)
            key = SettingsKey::keptAside(SettingsKey::renameLogUnreadable, n);
        defaults_->setData(key, *unreadable_);
        unreadable_.reset();
    }
    defaults_->setData(SettingsKey::renameLog, data);
}

std::optional<QString> RenameLog::revert(const QString& id) {
    const auto it = std::find_if(entries_.cbegin(), entries_.cend(),
                                 [&id](const Entry& entry) { return entry.id() == id; });
    if (it == entries_.cend() || it->undoneAt) return std::nullopt;
    const Entry original = *it;

    const QString renamed = it->toPath;
    auto notFound = [] {
        return localized(QT_TRANSLATE_NOOP3("Orvik",
                                            "The file could not be found at its renamed location.",
                                            "Revert failure: the renamed file is gone or moved"));
    };
    if (!QFileInfo::exists(renamed)) return notFound();
    const QString base = PathParts::baseName(it->fromPath);

    FolderAccess::startAccessing(PathParts::folder(renamed));
    QString restored;
    try {
        restored = renameBack(renamed, base);
    } catch (const RenameError& error) {
        // A folder or a link where the file was, or a link on the way there: the renamed
        // file is not at its renamed location, and nothing there is moved.
        if (error.kind() == RenameError::changedSinceRead) return notFound();
        return error.localizedDescription();
    } catch (const Error& error) {
        return error.localizedDescription();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }

    // The access panel runs an event loop, so the history may have changed meanwhile: mark
    // the entry where it is now, if it is still there.
    const auto index = entries_.indexOf(original);
    if (index >= 0) {
        entries_[index].undoneAt = now();
        emit entriesChanged();
        save();
    }
    if (onRevert_) {
        const RevertCallback callback = onRevert_;
        callback(renamed, restored);
    }
    return std::nullopt;
}

std::optional<QString> RenameLog::revertLast() {
    for (auto it = entries_.crbegin(); it != entries_.crend(); ++it)
        if (!it->undoneAt) return revert(it->id());
    return std::nullopt;
}

// Tries at most twice. The second attempt follows only a permission error and granted access;
// other errors, or a refused folder, rethrow the first error. A failure of the second attempt goes
// straight to the caller.
QString RenameLog::renameBack(const QString& path, const QString& base) {
    try {
        return FileRenamer::rename(path, base);
    } catch (const FileSystemError& error) {
        if (!error.isNoPermission()) throw;
        if (!FolderAccess::ensureAccess(PathParts::folder(path))) throw;
    }
    return FileRenamer::rename(path, base);
}

void RenameLog::setOnRevert(RevertCallback callback) {
    onRevert_ = std::move(callback);
    emit onRevertChanged();
}

}  // namespace orvik
