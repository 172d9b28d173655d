#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

#include "workflow/rename_log.h"

namespace orvik {

// The rename history as the history window lists it: entries newest first, narrowed by
// the search, in runs of the same day, each run led by a day-header row. It also keeps
// the window's selection and the message of the last failed revert, and carries out the
// window's revert and clear actions on the log. Main thread only; texts (day titles,
// times) are the view's business.
class HistoryListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryListModel)

public:
    enum class RowKind { dayHeader, entry };

    enum Role {
        KindRole = Qt::UserRole + 1,  // int of RowKind
        DayRole,                      // QDate of the row's section
        EntryIDRole,                  // RenameLog::Entry::id
        NewNameRole,                  // last component of toPath
        OldNameRole,                  // last component of fromPath
        DateRole,                     // QDateTime of the rename
        IsRevertedRole,
        IsSelectedRole,
        IsLastInSectionRole,  // no divider under this entry
        IsLastRowRole,
    };

    struct Section {
        QDate day;                        // the local calendar day of its entries
        QList<RenameLog::Entry> entries;  // newest first
    };

    // `searchText` without spaces and tabs at both ends, lower-cased.
    static QString queryFor(const QString& searchText);
    // The entries, newest first, whose new or old file name contains `query` (already
    // trimmed and lower-cased); an empty query keeps all.
    static QList<RenameLog::Entry> filteredEntries(const QList<RenameLog::Entry>& entries,
                                                   const QString& query);
    // Runs of filtered entries that share a day, in order.
    static QList<Section> sections(const QList<RenameLog::Entry>& entries,
                                   const QString& searchText);
    static QDate dayOf(const QDateTime& date) { return date.toLocalTime().date(); }

    explicit HistoryListModel(RenameLog& log, QObject* parent = nullptr);

    RenameLog* log() const { return log_; }

    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);

    // Selected entry ids; an id stays selected while searched out of view.
    const QSet<QString>& selectedIDs() const { return selected_; }
    // Adds or removes the entry's id; does nothing for a reverted or unknown entry.
    void toggleSelection(const QString& id);
    void deselect();

    // The message of the last failed revert, shown under the list.
    std::optional<QString> lastError() const { return lastError_; }

    // Reverts one entry: its message (or none) becomes the last error; it leaves the
    // selection.
    void revertEntry(const QString& id);
    // Tries every selected entry; empties the selection; the last failure's message (or
    // none) becomes the last error.
    void revertSelected();
    // Empties and saves the history; selection and error stay as they are.
    void clearHistory();

    int sectionCount() const { return sectionCount_; }
    // The number of listed (filtered) entries.
    int listedCount() const { return listedCount_; }
    // The row of the first listed entry with this id, or -1.
    int rowOfID(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void searchTextChanged();
    void selectionChanged();
    void lastErrorChanged();

private:
    // What filtering and grouping need of one log entry, worked out once per change of
    // the log rather than on every keystroke.
    struct EntryFacts {
        QString id;
        QString newName, oldName;
        QString newLower, oldLower;
        QDate day;
        bool reverted = false;
    };
    struct Row {
        RowKind kind;
        int entry;   // index into the log's entries (and facts_)
        QString id;  // the entry's id; empty for a header
        QDate day;
        bool lastInSection = false;
    };

    void logChanged();
    void rebuildRows();
    void setLastError(std::optional<QString> error);
    void selectedRowsChanged(const QString& id);

    QPointer<RenameLog> log_;
    std::vector<EntryFacts> facts_;
    std::vector<Row> rows_;
    int sectionCount_ = 0;
    int listedCount_ = 0;
    QString searchText_;
    QSet<QString> selected_;
    std::optional<QString> lastError_;
};

}  // namespace orvik
