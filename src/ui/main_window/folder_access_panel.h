#pragma once

#include <QFileDialog>
#include <optional>

#include "workflow/folder_access.h"

class QLabel;

namespace orvik {

// The modal panel through which a rename or revert asks for a folder it may not write:
// folders only, one item, opened in that folder, with the request's message above and
// its confirm label on the button. Confirming with nothing selected chooses the folder
// shown.
class FolderAccessPanel final : public QFileDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderAccessPanel)

public:
    FolderAccessPanel(const FolderAccess::FolderRequest& request, QWidget* parent = nullptr);

    QLabel* messageLabel() const { return message_; }

    // Runs the panel modally over `parent`'s window: the chosen folder, or nothing.
    static std::optional<QString> choose(const FolderAccess::FolderRequest& request,
                                         QWidget* parent);

private:
    QLabel* message_;
};

}  // namespace orvik
