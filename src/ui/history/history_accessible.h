#pragma once

#include <QString>

namespace orvik {

// What assistive tools see of the history list: a list with one item per row, each
// named after its entry's new file name (or its day title), described by its old name,
// time and state, checkable while the rename stands, with the actions "Revert" and
// "Toggle" (its checkbox).
namespace HistoryAccessible {

// The action that reverts a row's rename.
inline const QString revertAction = QStringLiteral("Revert");

// Makes Qt's accessibility ask us for the history list's interface; idempotent.
void install();

}  // namespace HistoryAccessible
}  // namespace orvik
