#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace orvik {

// The last onboarding step: Orvik is ready, and "Start renaming" ends the onboarding.
class ReadyStep final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadyStep)

public:
    explicit ReadyStep(QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    QAbstractButton* startRenamingButton() const { return start_; }

signals:
    void finishRequested();

private:
    QLabel* title_;
    QAbstractButton* start_;
};

}  // namespace orvik
