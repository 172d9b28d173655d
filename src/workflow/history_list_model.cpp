/*
 * Turns the rename log into a flat list of day headers and entries, last logged first, filtered by
 * a search text. A log change rebuilds the per-entry facts and then the rows, while a new search
 * text rebuilds only the rows from the cached facts. Rows refer to entries by index, so facts and
 * log must stay in step; the selection is kept by id and therefore outlasts filtering and
 * rebuilding. Reverts go through the log and may run an event loop, after which the model checks
 * that it still exists.
 */
#include "workflow/history_list_model.h"

#include "platform/text.h"
#include "workflow/logging.h"
#include "workflow/path_parts.h"

namespace orvik {
namespace {

// All three arguments must already be lowercased; an empty query matches everything.
bool matches(const QString& newLower, const QString& oldLower, const QString& query) {
    return query.isEmpty() || newLower.contains(query) || oldLower.contains(query);
}

}  // namespace

QString HistoryListModel::queryFor(const QString& searchText) {
    return text::lowercased(text::trimSpacesAndTabs(searchText));
}

QList<RenameLog::Entry> HistoryListModel::filteredEntries(const QList<RenameLog::Entry>& entries,
                                                          const QString& query) {
    // Walks the log backwards, so the entry appended last comes first.
    QList<RenameLog::Entry> kept;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        // Only the file names count: a folder in the path never matches.
        if (query.isEmpty() ||
            matches(text::lowercased(PathParts::lastComponent(it->toPath)),
                    text::lowercased(PathParts::lastComponent(it->fromPath)), query))
            kept.append(*it);
    }
    return kept;
}

QList<HistoryListModel::Section> HistoryListModel::sections(const QList<RenameLog::Entry>& entries,
                                                            const QString& searchText) {
    QList<Section> result;
    for (const RenameLog::Entry& entry : filteredEntries(entries, queryFor(searchText))) {
        const QDate day = dayOf(entry.date);
        // Only the previous section is compared, so entries of one day that are separated by
        // another day form two sections.
        if (result.isEmpty() || result.last().day != day) result.append(Section{day, {}});
        result.last().entries.append(entry);
    }
    return result;
}

HistoryListModel::HistoryListModel(RenameLog& log, QObject* parent)
    : QAbstractListModel(parent), log_(&log) {
    connect(&log, &RenameLog::entriesChanged, this, &HistoryListModel::logChanged);
    // A destroyed log also leads to a rebuild; with `log_` null the facts, and so the rows, become
    // empty.
    connect(&log, &QObject::destroyed, this, &HistoryListModel::logChanged);
    logChanged();
}

void HistoryListModel::logChanged() {
    // One fact per log entry in the log's order, so the same index serves both lists. Names are
    // lowercased here once rather than on each search.
    facts_.clear();
    if (log_) {
        const QList<RenameLog::Entry>& entries = log_->entries();
        facts_.reserve(size_t(entries.size()));
        for (const RenameLog::Entry& entry : entries) {
            EntryFacts facts;
            facts.id = entry.id();
            facts.newName = PathParts::lastComponent(entry.toPath);
            facts.oldName = PathParts::lastComponent(entry.fromPath);
            facts.newLower = text::lowercased(facts.newName);
            facts.oldLower = text::lowercased(facts.oldName);
            facts.day = dayOf(entry.date);
            facts.reverted = entry.undoneAt.has_value();
            facts_.push_back(std::move(facts));
        }
    }
    rebuildRows();
}

// Builds the rows from the last entry to the first, opening a header whenever the day changes.
// Entries logged Monday, Monday, Tuesday give five rows: Tuesday, its entry, Monday, its two
// entries; that is two sections and three listed entries.
void HistoryListModel::rebuildRows() {
    const QString query = queryFor(searchText_);
    std::vector<Row> rows;
    // The extra eight leave room for some headers; more of them only make the vector grow.
    rows.reserve(facts_.size() + 8);
    int sections = 0, listed = 0;
    for (int i = int(facts_.size()) - 1; i >= 0; --i) {
        const EntryFacts& facts = facts_[size_t(i)];
        if (!matches(facts.newLower, facts.oldLower, query)) continue;
        if (rows.empty() || rows.back().day != facts.day) {
            if (!rows.empty()) rows.back().lastInSection = true;
            // A header carries an empty id and the index of its section's first entry.
            rows.push_back({RowKind::dayHeader, i, QString(), facts.day});
            ++sections;
        }
        rows.push_back({RowKind::entry, i, facts.id, facts.day});
        ++listed;
    }
    if (!rows.empty()) rows.back().lastInSection = true;

    // The same rows in the same order (a revert marked one entry): only their data
    // changed, and the view keeps its place.
    const bool sameRows =
        rows.size() == rows_.size() &&
        std::equal(rows.cbegin(), rows.cend(), rows_.cbegin(), [](const Row& a, const Row& b) {
            return a.kind == b.kind && a.id == b.id && a.day == b.day &&
                   a.lastInSection == b.lastInSection;
        });
    if (sameRows) {
        // The new rows are taken even here, because the entry index is not part of the comparison
        // and may have shifted. The two counts need no update, as equal rows give equal counts.
        rows_ = std::move(rows);
        if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1));
        return;
    }
    beginResetModel();
    rows_ = std::move(rows);
    sectionCount_ = sections;
    listedCount_ = listed;
    endResetModel();
}

void HistoryListModel::setSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    // Rebuilt before the signal, so listeners already find the new rows. Going from "a" to "a "
    // changes the text but not the query, so the view is not reset.
    rebuildRows();
    emit searchTextChanged();
}

void HistoryListModel::toggleSelection(const QString& id) {
    const auto it = std::find_if(facts_.cbegin(), facts_.cend(),
                                 [&id](const EntryFacts& facts) { return facts.id == id; });
    // An unknown or already reverted entry cannot be selected.
    if (it == facts_.cend() || it->reverted) return;
    // remove() returns false when the id was not selected, which makes this a toggle.
    if (!selected_.remove(id)) selected_.insert(id);
    selectedRowsChanged(id);
    emit selectionChanged();
}

void HistoryListModel::deselect() {
    if (selected_.isEmpty()) return;
    selected_.clear();
    if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1), {IsSelectedRole});
    emit selectionChanged();
}

void HistoryListModel::selectedRowsChanged(const QString& id) {
    for (size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].id == id)
            emit dataChanged(index(int(row)), index(int(row)), {IsSelectedRole});
}

void HistoryListModel::setLastError(std::optional<QString> error) {
    // The same error twice in a row is neither logged nor signalled again.
    if (error == lastError_) return;
    lastError_ = std::move(error);
    if (lastError_) qCWarning(workflowLog).noquote() << "a revert failed:" << *lastError_;
    emit lastErrorChanged();
}

void HistoryListModel::revertEntry(const QString& id) {
    if (!log_) return;
    const QPointer<HistoryListModel> self(this);
    // A revert may wait for the folder-access panel, whose event loop could close the
    // window meanwhile.
    std::optional<QString> message = log_->revert(id);
    if (!self) return;
    setLastError(std::move(message));
    // The entry leaves the selection whether or not its revert succeeded; the other selected ones
    // stay.
    if (selected_.remove(id)) {
        selectedRowsChanged(id);
        emit selectionChanged();
    }
}

void HistoryListModel::revertSelected() {
    if (!log_) return;
    const QPointer<HistoryListModel> self(this);
    // A copy, because the selection may change while a revert waits in an event loop. It includes
    // selected entries that the search currently hides.
    const QSet<QString> ids = selected_;
    std::optional<QString> lastFailure;
    for (const QString& id : ids) {
        if (!log_) break;
        std::optional<QString> message = log_->revert(id);
        if (!self) return;
        // A failure does not stop the remaining reverts. Only the last message is kept, and if
        // none failed the earlier error is cleared.
        if (message) lastFailure = std::move(message);
    }
    if (!selected_.isEmpty()) {
        selected_.clear();
        if (!rows_.empty())
            emit dataChanged(index(0), index(int(rows_.size()) - 1), {IsSelectedRole});
        emit selectionChanged();
    }
    setLastError(std::move(lastFailure));
}

void HistoryListModel::clearHistory() {
    if (!log_) return;
    log_->setEntries({});
    log_->save();
}

// Gives -1 for an entry that the search hides as well as for an unknown id.
int HistoryListModel::rowOfID(const QString& id) const {
    for (size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].kind == RowKind::entry && rows_[row].id == id) return int(row);
    return -1;
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const Row& row = rows_[size_t(index.row())];
    // These roles apply to headers too; the ones below are answered for entries only.
    switch (role) {
        case KindRole:
            return int(row.kind);
        case DayRole:
            return row.day;
        case IsLastRowRole:
            return index.row() == int(rows_.size()) - 1;
        default:
            break;
    }
    // The log may already be shorter than when the rows were built, so the index is checked before
    // it is used.
    if (row.kind != RowKind::entry || !log_ || row.entry >= log_->entries().size()) return {};
    const EntryFacts& facts = facts_[size_t(row.entry)];
    switch (role) {
        case Qt::DisplayRole:
        case NewNameRole:
            return facts.newName;
        case EntryIDRole:
            return facts.id;
        case OldNameRole:
            return facts.oldName;
        case DateRole:
            return log_->entries()[row.entry].date;
        case IsRevertedRole:
            return facts.reverted;
        case IsSelectedRole:
            return selected_.contains(facts.id);
        case IsLastInSectionRole:
            return row.lastInSection;
        default:
            return {};
    }
}

Qt::ItemFlags HistoryListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Not selectable for the view: selection lives in `selected_` and is read through
    // IsSelectedRole.
    return Qt::ItemIsEnabled;
}

QHash<int, QByteArray> HistoryListModel::roleNames() const {
    // Starts from the base names so that Qt's standard roles stay available beside these.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names[KindRole] = "kind";
    names[DayRole] = "day";
    names[EntryIDRole] = "entryID";
    names[NewNameRole] = "newName";
    names[OldNameRole] = "oldName";
    names[DateRole] = "date";
    names[IsRevertedRole] = "isReverted";
    names[IsSelectedRole] = "isSelected";
    names[IsLastInSectionRole] = "isLastInSection";
    names[IsLastRowRole] = "isLastRow";
    return names;
}

}  // namespace orvik
