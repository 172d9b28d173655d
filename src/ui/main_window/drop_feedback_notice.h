#pragma once

#include "ui/main_window/notice_strip.h"

namespace orvik {

class StyledButton;

// The strip that says a drop or pick held nothing Orvik can rename, with the supported
// types count and a Dismiss button. It stays until dismissed.
class DropFeedbackNotice final : public NoticeStrip {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropFeedbackNotice)

public:
    explicit DropFeedbackNotice(QWidget* parent = nullptr);

    StyledButton* dismissButton() const { return dismiss_; }

signals:
    void dismissRequested();

private:
    StyledButton* dismiss_;
};

}  // namespace orvik
