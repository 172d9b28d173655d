#pragma once

#include <QWidget>

class QLabel;

namespace orvik {

class StyledButton;

// The strip that says a drop or pick held nothing Orvik can rename, with the supported
// types count and a Dismiss button. It stays until dismissed.
class DropFeedbackNotice final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropFeedbackNotice)

public:
    explicit DropFeedbackNotice(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* detailLabel() const { return detail_; }
    StyledButton* dismissButton() const { return dismiss_; }

signals:
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QLabel* detail_;
    StyledButton* dismiss_;
};

}  // namespace orvik
