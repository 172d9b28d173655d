#pragma once

#include <QString>

namespace orvik {

class HistoryListView;

// What assistive tools see of the history list: a list with one item per row, each
// named after its entry's new file name, described by its old name, day, time and state,
// checkable while the rename stands, with the actions "Revert" (Return) and "Toggle"
// (Space, its checkbox). The day headings are drawn, not listed.
namespace HistoryAccessible {

// The action that reverts a row's rename.
inline const QString revertAction = QStringLiteral("Revert");

// Makes Qt's accessibility ask us for the history list's interface; idempotent.
void install();

// The accessible child index of the entry in model row `row` (-1 for a day heading).
int childIndexOfRow(HistoryListView* view, int row);

}  // namespace HistoryAccessible
}  // namespace orvik
