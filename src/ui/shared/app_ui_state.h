#pragma once

#include <QObject>

namespace orvik {

// The application-wide flags that open the settings and history sheets of the main
// window, so that buttons, menu commands and pickers can open them without a reference
// to the window. Main thread only; never stored, so both start false on every launch.
class AppUIState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppUIState)
    Q_PROPERTY(bool showingSettings READ showingSettings WRITE setShowingSettings NOTIFY
                   showingSettingsChanged)
    Q_PROPERTY(bool showingHistory READ showingHistory WRITE setShowingHistory NOTIFY
                   showingHistoryChanged)

public:
    // Created on first use and kept for the life of the process.
    static AppUIState& shared();

    bool showingSettings() const { return showingSettings_; }
    bool showingHistory() const { return showingHistory_; }
    // Every write notifies, also one that leaves the value as it was.
    void setShowingSettings(bool value);
    void setShowingHistory(bool value);

signals:
    void showingSettingsChanged(bool value);
    void showingHistoryChanged(bool value);

private:
    AppUIState() = default;

    bool showingSettings_ = false;
    bool showingHistory_ = false;
};

}  // namespace orvik
