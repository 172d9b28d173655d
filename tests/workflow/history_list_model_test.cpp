/*
 * Checks the list model that shows the rename log: its search, its grouping into days, its
 * selection and its reverts. The log keeps entries oldest first, while the model lists them newest
 * first with a header row above each day, so a position in the log is not a row. Tests cross
 * between the two by entry ID, using rowOfID(). Reverts start at the model but show in three
 * places: the file on disk, the entry's undoneAt in the log, and the model's roles and error line.
 */
#include "workflow/history_list_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"
#include "workflow/folder_access.h"

namespace orvik {
namespace {

using Entry = RenameLog::Entry;
using Kind = HistoryListModel::RowKind;

// Compared word for word with lastError(), so a change of the message in the model must be made
// here too.
const QString kMissing = QStringLiteral("The file could not be found at its renamed location.");

// Local time, because sections follow the calendar day the user sees. Times such as 23:59 and 0:01
// then fall on the intended days in whatever time zone the test runs.
QDateTime local(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// A reverted entry gets an undoneAt one minute after its rename; otherwise undoneAt is empty,
// which is what marks an entry as still open.
Entry entry(const QString& from, const QString& to, const QDateTime& date, bool reverted = false) {
    return Entry{from, to, date,
                 reverted ? std::optional<QDateTime>(date.addSecs(60)) : std::nullopt};
}

QStringList newNames(const QList<Entry>& entries) {
    QStringList names;
    for (const Entry& e : entries) names << e.toPath.section(u'/', -1);
    return names;
}

// The model's rows as text: "#<day>" for a header, the new name for an entry, "|" after
// an entry that ends its section.
QStringList rows(const HistoryListModel& model) {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (Kind(index.data(HistoryListModel::KindRole).toInt()) == Kind::dayHeader) {
            out << u'#' + index.data(HistoryListModel::DayRole).toDate().toString(Qt::ISODate);
            continue;
        }
        QString text = index.data(HistoryListModel::NewNameRole).toString();
        if (index.data(HistoryListModel::IsLastInSectionRole).toBool()) text += u'|';
        out << text;
    }
    return out;
}

class HistoryListModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshDefaults();
        FolderAccess::resetForTesting();
        // Comes after freshDefaults(), since a log reads its stored entries when it is
        // constructed.
        log = std::make_unique<RenameLog>(Defaults::standard());
    }
    void TearDown() override { FolderAccess::resetForTesting(); }

    // A real renamed file: `renamed` exists in the temporary folder, renamed from `old`.
    Entry onDisk(const QString& old, const QString& renamed, const QDateTime& date) {
        // Only the new name is created. The old one stays free, so a revert can move the file back
        // to it.
        dir.write(renamed, "content");
        return entry(dir.filePath(old), dir.filePath(renamed), date);
    }

    test::TempDir dir;
    std::unique_ptr<RenameLog> log;
};

TEST_F(HistoryListModelTest, FiltersByFileNamesNewestFirst) {
    // Oldest first, as in the log, so the expected names below run the other way. The first entry
    // has "Invoices" in its folder but not in either file name, which is how the cases tell a
    // match on names from one on the whole path.
    const QList<Entry> entries = {
        entry(QStringLiteral("/Invoices/scan1.pdf"), QStringLiteral("/Invoices/Receipt.pdf"),
              local(2025, 3, 1, 9)),
        entry(QStringLiteral("/docs/IMG_1.jpg"), QStringLiteral("/docs/invoice-2024.pdf"),
              local(2025, 3, 1, 10)),
        entry(QStringLiteral("/docs/Old Invoice.pdf"), QStringLiteral("/docs/Contract.pdf"),
              local(2025, 3, 1, 11)),
    };
    struct Case {
        const char* search;
        QStringList expected;
    };
    const Case cases[] = {
        {"", {"Contract.pdf", "invoice-2024.pdf", "Receipt.pdf"}},
        // Capitals and surrounding spaces or tabs; the old name counts, the folder not.
        {"  Invoice\t", {"Contract.pdf", "invoice-2024.pdf"}},
        {"invoices", {}},
        {"old inv", {"Contract.pdf"}},
        {"\u00a0receipt", {"Receipt.pdf"}},  // a no-break space is a space too
        // Line breaks are not trimmed.
        {"invoice\n", {}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        const QString search = QString::fromUtf8(c.search);
        // Each case runs twice, through the static functions and through a model with the same
        // search text, so the two cannot drift apart. listedCount() leaves out the day headers, so
        // it compares directly with the number of names.
        EXPECT_EQ(newNames(HistoryListModel::filteredEntries(entries,
                                                             HistoryListModel::queryFor(search))),
                  c.expected)
            << c.search;
        log->setEntries(entries);
        HistoryListModel model(*log);
        model.setSearchText(search);
        EXPECT_EQ(model.listedCount(), c.expected.size()) << c.search;
    }
}

TEST_F(HistoryListModelTest, SectionsAreRunsOfTheSameDay) {
    // Oldest first, as the log keeps them; the clock was set back once.
    log->setEntries({
        entry(QStringLiteral("/a/1.pdf"), QStringLiteral("/a/A.pdf"), local(2025, 3, 1, 9)),
        entry(QStringLiteral("/a/2.pdf"), QStringLiteral("/a/B.pdf"), local(2025, 3, 2, 23, 59)),
        entry(QStringLiteral("/a/3.pdf"), QStringLiteral("/a/C.pdf"), local(2025, 3, 3, 0, 1)),
        entry(QStringLiteral("/a/4.pdf"), QStringLiteral("/a/D.pdf"), local(2025, 3, 3, 8)),
        entry(QStringLiteral("/a/5.pdf"), QStringLiteral("/a/E.pdf"), local(2025, 3, 1, 12)),
    });
    // Read from the newest, the days are 1, 3, 3, 2 and 1 March. A section ends where the day
    // changes, so 1 March appears twice instead of being merged or sorted. B and C are two minutes
    // apart, yet midnight between them separates their sections.
    const QList<HistoryListModel::Section> sections =
        HistoryListModel::sections(log->entries(), QString());
    ASSERT_EQ(sections.size(), 4);
    EXPECT_EQ(sections[0].day, QDate(2025, 3, 1));
    EXPECT_EQ(newNames(sections[0].entries), QStringList{"E.pdf"});
    EXPECT_EQ(sections[1].day, QDate(2025, 3, 3));
    EXPECT_EQ(newNames(sections[1].entries), (QStringList{"D.pdf", "C.pdf"}));
    EXPECT_EQ(sections[2].day, QDate(2025, 3, 2));
    EXPECT_EQ(sections[3].day, QDate(2025, 3, 1));

    HistoryListModel model(*log);
    // Checks the model's signals and indexes on each change from here on, and aborts the test on
    // the first breach of the item model contract.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(rows(model), (QStringList{"#2025-03-01", "E.pdf|", "#2025-03-03", "D.pdf", "C.pdf|",
                                        "#2025-03-02", "B.pdf|", "#2025-03-01", "A.pdf|"}));
    EXPECT_EQ(model.sectionCount(), 4);
    // Four headers and five entries make nine rows, so the last has index 8. Row 7 is the header
    // above it.
    EXPECT_TRUE(model.index(8).data(HistoryListModel::IsLastRowRole).toBool());
    EXPECT_FALSE(model.index(7).data(HistoryListModel::IsLastRowRole).toBool());

    // The end of a section is worked out from the listed entries: D did not end its section above,
    // but does now that C is filtered out.
    model.setSearchText(QStringLiteral("d.pdf"));
    EXPECT_EQ(rows(model), (QStringList{"#2025-03-03", "D.pdf|"}));
    // A day without matches gets no header, so an empty result has no rows at all.
    model.setSearchText(QStringLiteral("nothing"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.sectionCount(), 0);
}

TEST_F(HistoryListModelTest, ReadsAHistoryStoredInTheLandedFormat) {
    // As written by the log: seconds since 2001, "undoneAt" only once reverted; members
    // it does not know are ignored.
    const QByteArray stored = R"([
        {"fromPath":"/home/u/Scans/scan 1.pdf","toPath":"/home/u/Scans/Invoice ACME.pdf","date":787654321.5},
        {"fromPath":"/home/u/Scans/IMG_2.jpg","toPath":"/home/u/Scans/Beach.jpg","date":787740721,"undoneAt":787740800.25,"note":"x"}
    ])";
    // Stored first and read by a log made afterwards. The fixture's own log was constructed before
    // this and would not show it.
    Defaults::standard().setData(SettingsKey::renameLog, stored);
    RenameLog stored_log(Defaults::standard());
    HistoryListModel model(stored_log);
    // The two dates are 86400 seconds apart, one whole day. Rows 0 and 2 are therefore headers,
    // row 1 the newer entry and row 3 the older.
    ASSERT_EQ(model.rowCount(), 4);  // two days
    const QModelIndex newest = model.index(1);
    EXPECT_EQ(newest.data(HistoryListModel::NewNameRole), QStringLiteral("Beach.jpg"));
    EXPECT_EQ(newest.data(HistoryListModel::OldNameRole), QStringLiteral("IMG_2.jpg"));
    EXPECT_TRUE(newest.data(HistoryListModel::IsRevertedRole).toBool());
    // An ID is the new path, "@" and the date in seconds since 2001, with no decimals for a whole
    // number.
    EXPECT_EQ(newest.data(HistoryListModel::EntryIDRole),
              QStringLiteral("/home/u/Scans/Beach.jpg@787740721"));
    const QModelIndex older = model.index(3);
    EXPECT_EQ(older.data(Qt::DisplayRole), QStringLiteral("Invoice ACME.pdf"));
    EXPECT_FALSE(older.data(HistoryListModel::IsRevertedRole).toBool());
    // 978307200 is the start of 2001 in Unix seconds. The stored 787654321.5 becomes 1765961521500
    // milliseconds, so the half second has to survive reading.
    EXPECT_EQ(older.data(HistoryListModel::DateRole).toDateTime().toMSecsSinceEpoch(),
              (978307200LL + 787654321) * 1000 + 500);
}

TEST_F(HistoryListModelTest, SelectionSurvivesTheSearchAndSkipsRevertedEntries) {
    log->setEntries({
        onDisk(QStringLiteral("a.txt"), QStringLiteral("Alpha.txt"), local(2025, 3, 1, 9)),
        entry(QStringLiteral("/x/b.txt"), QStringLiteral("/x/Beta.txt"), local(2025, 3, 1, 10),
              true),
        onDisk(QStringLiteral("c.txt"), QStringLiteral("Gamma.txt"), local(2025, 3, 1, 11)),
    });
    HistoryListModel model(*log);
    QSignalSpy changed(&model, &HistoryListModel::selectionChanged);
    // IDs are taken before any revert, and still find their entries afterwards.
    const QString alpha = log->entries()[0].id(), beta = log->entries()[1].id(),
                  gamma = log->entries()[2].id();
    model.toggleSelection(beta);  // reverted: nothing
    // An ID that the log does not hold is ignored like a reverted one, and neither emits
    // selectionChanged.
    model.toggleSelection(QStringLiteral("/nowhere@1"));
    EXPECT_TRUE(model.selectedIDs().isEmpty());
    EXPECT_EQ(changed.count(), 0);

    model.toggleSelection(alpha);
    model.toggleSelection(gamma);
    EXPECT_EQ(model.selectedIDs(), (QSet<QString>{alpha, gamma}));
    EXPECT_TRUE(model.index(model.rowOfID(alpha)).data(HistoryListModel::IsSelectedRole).toBool());
    model.toggleSelection(gamma);
    EXPECT_EQ(model.selectedIDs(), QSet<QString>{alpha});
    EXPECT_FALSE(model.index(model.rowOfID(gamma)).data(HistoryListModel::IsSelectedRole).toBool());

    // Searched out of view, still selected, and Revert Selected still reverts it.
    model.setSearchText(QStringLiteral("gamma"));
    EXPECT_EQ(model.rowOfID(alpha), -1);
    EXPECT_EQ(model.selectedIDs(), QSet<QString>{alpha});
    // Works from the selected IDs and not from the rows. Alpha is reverted while hidden by the
    // search; Gamma, the only entry in view, is left alone because it was deselected.
    model.revertSelected();
    EXPECT_TRUE(model.selectedIDs().isEmpty());
    EXPECT_EQ(model.lastError(), std::nullopt);
    EXPECT_TRUE(log->entries()[0].undoneAt.has_value());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("a.txt"))));
    EXPECT_FALSE(log->entries()[2].undoneAt.has_value());
}

TEST_F(HistoryListModelTest, RevertKeepsTheRowsAndReportsFailuresInPlace) {
    log->setEntries({
        onDisk(QStringLiteral("a.txt"), QStringLiteral("Alpha.txt"), local(2025, 3, 1, 9)),
        entry(dir.filePath(QStringLiteral("b.txt")), dir.filePath(QStringLiteral("Gone.txt")),
              local(2025, 3, 1, 10)),
    });
    HistoryListModel model(*log);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy errors(&model, &HistoryListModel::lastErrorChanged);
    const QString alpha = log->entries()[0].id(), gone = log->entries()[1].id();

    model.toggleSelection(gone);
    // The attempt takes the entry out of the selection although it failed and the entry stays
    // open.
    model.revertEntry(gone);
    EXPECT_EQ(model.lastError(), kMissing);
    EXPECT_FALSE(log->entries()[1].undoneAt.has_value());
    EXPECT_TRUE(model.selectedIDs().isEmpty());
    // Still open, so still selectable.
    model.toggleSelection(gone);
    EXPECT_EQ(model.selectedIDs(), QSet<QString>{gone});

    model.revertEntry(alpha);  // a success clears the error line
    EXPECT_EQ(model.lastError(), std::nullopt);
    // One signal when the message appeared and one when the success cleared it.
    EXPECT_EQ(errors.count(), 2);
    EXPECT_TRUE(model.index(model.rowOfID(alpha)).data(HistoryListModel::IsRevertedRole).toBool());
    EXPECT_EQ(resets.count(), 0);  // marked in place: the view keeps its scroll position
    // Reverting one entry removes just that entry from the selection; another that is selected
    // stays so.
    EXPECT_EQ(model.selectedIDs(), QSet<QString>{gone});
}

TEST_F(HistoryListModelTest, RevertSelectedTriesEveryEntryAndKeepsTheLastFailure) {
    log->setEntries({
        onDisk(QStringLiteral("a.txt"), QStringLiteral("Alpha.txt"), local(2025, 3, 1, 9)),
        entry(dir.filePath(QStringLiteral("b.txt")), dir.filePath(QStringLiteral("Gone.txt")),
              local(2025, 3, 1, 10)),
        onDisk(QStringLiteral("c.txt"), QStringLiteral("Gamma.txt"), local(2025, 3, 1, 11)),
    });
    HistoryListModel model(*log);
    for (const Entry& e : log->entries()) model.toggleSelection(e.id());
    model.revertSelected();
    EXPECT_TRUE(model.selectedIDs().isEmpty());
    EXPECT_EQ(model.lastError(), kMissing);
    EXPECT_TRUE(log->entries()[0].undoneAt.has_value());
    EXPECT_FALSE(log->entries()[1].undoneAt.has_value());
    EXPECT_TRUE(log->entries()[2].undoneAt.has_value());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("a.txt"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("c.txt"))));

    // All succeeding (nothing left to do counts as success) clears the line.
    model.toggleSelection(log->entries()[0].id());  // reverted: not selectable
    EXPECT_TRUE(model.selectedIDs().isEmpty());
    // With nothing selected there is no failure to report, so the message of the previous run goes
    // away.
    model.revertSelected();
    EXPECT_EQ(model.lastError(), std::nullopt);
}

TEST_F(HistoryListModelTest, ClearEmptiesAndStoresTheHistoryButKeepsSelectionAndError) {
    log->setEntries({
        entry(dir.filePath(QStringLiteral("b.txt")), dir.filePath(QStringLiteral("Gone.txt")),
              local(2025, 3, 1, 10)),
        entry(QStringLiteral("/x/c.txt"), QStringLiteral("/x/C.txt"), local(2025, 3, 1, 11)),
    });
    // Stores both entries first, so that the "[]" found later must have been written by
    // clearHistory().
    log->save();
    HistoryListModel model(*log);
    // Fails because the file is missing, which leaves an error line for clearHistory() to keep.
    model.revertEntry(log->entries()[0].id());
    model.toggleSelection(log->entries()[1].id());
    model.clearHistory();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(log->entries().isEmpty());
    // Clearing writes an empty list; it does not remove the key.
    EXPECT_EQ(Defaults::standard().data(SettingsKey::renameLog), QByteArray("[]"));
    // The selected ID stays although its entry no longer exists, so the selection can hold IDs
    // that match nothing in the log.
    EXPECT_EQ(model.selectedIDs().size(), 1);
    EXPECT_EQ(model.lastError(), kMissing);
}

}  // namespace
}  // namespace orvik
