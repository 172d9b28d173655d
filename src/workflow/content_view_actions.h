#pragma once

#include <QStringList>

namespace orvik {

class RenamerViewModel;

// What the main window's actions do with its view model, kept here so that they run and
// are tested without any widget.
namespace ContentViewActions {

// The given paths, in their order, that no listed file has as its url. Duplicates within
// `urls` are kept (intake refuses the second).
QStringList newFileURLs(const RenamerViewModel& viewModel, const QStringList& urls);

// "Rename All": renames every renamable file, one after the other, asking for a refused
// folder at most once in the whole action.
void renameAllAction(RenamerViewModel& viewModel);

}  // namespace ContentViewActions

}  // namespace orvik
