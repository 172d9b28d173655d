#pragma once

#include <QWidget>

namespace orvik {

class RenamerViewModel;
class StatisticsCapsule;
class StyledButton;

// The strip above the file list: the statistics capsule in the middle, "Add Files…" and
// "Clear" at the trailing edge. Both buttons are disabled while a suggestion run is going.
class ListHeader final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListHeader)

public:
    explicit ListHeader(RenamerViewModel& viewModel, QWidget* parent = nullptr);

    StatisticsCapsule* capsule() const { return capsule_; }
    StyledButton* addFilesButton() const { return addFiles_; }
    StyledButton* clearButton() const { return clear_; }

signals:
    // "Add Files…": the window opens its open panel.
    void addFilesRequested();

private:
    void updateEnabled();

    RenamerViewModel& viewModel_;
    StatisticsCapsule* capsule_;
    StyledButton* addFiles_;
    StyledButton* clear_;
};

}  // namespace orvik
