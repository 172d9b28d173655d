#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/update_check_outcome.h"

namespace orvik {

class UpdaterModel;

// Shows the outcome of every check for updates as a sheet over the window, wherever the
// check was started (the menu command or the About pane).
class UpdateOutcomePresenter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateOutcomePresenter)

public:
    UpdateOutcomePresenter(QWidget* window, UpdaterModel& updater);

    void present(const UpdateCheckOutcome& outcome);

private:
    QPointer<QWidget> window_;
};

}  // namespace orvik
