#pragma once

#include <QWidget>

namespace orvik {

class RenamerViewModel;
class StyledButton;

// The bar under the file list: the template picker and the one button that either starts
// the suggestions ("Suggest Names") or renames every renamable file ("Rename All").
class BottomBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BottomBar)

public:
    enum class Action { suggestNames, renameAll };

    explicit BottomBar(RenamerViewModel& viewModel, QWidget* parent = nullptr);

    // Which of the two the button is now.
    Action action() const { return action_; }
    StyledButton* actionButton() const { return button_; }
    QWidget* templatePicker() const { return templatePicker_; }

private:
    // State is read once per turn of the event loop, however many files changed in it.
    void scheduleRefresh();
    void refresh();
    void applyLabel();
    void trigger();

    RenamerViewModel& viewModel_;
    QWidget* templatePicker_;
    StyledButton* button_;
    Action action_ = Action::suggestNames;
    bool holdsButtonFocus_ = false;
    bool refreshQueued_ = false;
};

}  // namespace orvik
