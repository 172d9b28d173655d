#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QWidget>

namespace orvik {

// The first onboarding step: what Orvik does, and "Get Started".
class WelcomeStep final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WelcomeStep)

public:
    explicit WelcomeStep(QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    QLabel* message() const { return message_; }
    // The two feature rows, in order.
    QList<QWidget*> featureRows() const { return featureRows_; }
    QAbstractButton* getStartedButton() const { return getStarted_; }

signals:
    void continueRequested();

private:
    QLabel* title_;
    QLabel* message_;
    QList<QWidget*> featureRows_;
    QAbstractButton* getStarted_;
};

}  // namespace orvik
