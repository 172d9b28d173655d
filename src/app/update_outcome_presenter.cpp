/*
 * Puts each finished check into a new card inside a new sheet, and wires the card's wish to close
 * to that sheet before the sheet goes up over the window.
 */
#include "app/update_outcome_presenter.h"

#include "app/update_outcome_view.h"
#include "platform/updater_model.h"
#include "ui/shared/sheet_host.h"

namespace orvik {

UpdateOutcomePresenter::UpdateOutcomePresenter(QWidget* window, UpdaterModel& updater)
    : QObject(window), window_(window) {
    connect(&updater, &UpdaterModel::checkFinished, this, &UpdateOutcomePresenter::present);
}

void UpdateOutcomePresenter::present(const UpdateCheckOutcome& outcome) {
    // The pointer turns null once the window is destroyed.
    if (!window_) return;
    auto* content = new UpdateOutcomeView(outcome);
    auto* sheet = new Sheet(content);
    connect(content, &UpdateOutcomeView::dismissRequested, sheet, &Sheet::dismiss);
    SheetHost::of(window_)->present(sheet);
}

}  // namespace orvik
