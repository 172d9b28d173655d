#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include "platform/update_check_outcome.h"

namespace orvik {

// The card that tells how a check for updates ended: up to date; a newer version, with a
// button that opens its page in the browser; or why the check failed. It is presented as
// a sheet over the window and asks to be closed through `dismissRequested`.
class UpdateOutcomeView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateOutcomeView)

public:
    static constexpr int kWidth = 420;

    explicit UpdateOutcomeView(const UpdateCheckOutcome& outcome, QWidget* parent = nullptr);

    const UpdateCheckOutcome& outcome() const { return outcome_; }
    QLabel* title() const { return title_; }
    QLabel* message() const { return message_; }
    // "Show Release Page" for a newer version, else "OK".
    QAbstractButton* defaultButton() const { return default_; }
    // "Not Now" beside "Show Release Page"; null for the other outcomes.
    QAbstractButton* laterButton() const { return later_; }

    QSize sizeHint() const override;

signals:
    void dismissRequested();

private:
    void retranslate();

    UpdateCheckOutcome outcome_;
    QLabel* title_;
    QLabel* message_;
    QAbstractButton* default_;
    QAbstractButton* later_ = nullptr;
};

}  // namespace orvik
