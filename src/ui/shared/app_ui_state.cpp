#include "ui/shared/app_ui_state.h"

namespace orvik {

AppUIState& AppUIState::shared() {
    // Deliberately never destroyed: views may still read it while the process ends.
    static AppUIState* state = new AppUIState;
    return *state;
}

void AppUIState::setShowingSettings(bool value) {
    showingSettings_ = value;
    emit showingSettingsChanged(value);
}

void AppUIState::setShowingHistory(bool value) {
    showingHistory_ = value;
    emit showingHistoryChanged(value);
}

}  // namespace orvik
