#pragma once

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

namespace orvik {

// The open panel the settings use to pick folders: folders only, opened in the user's
// Downloads folder, window-modal over the settings and not blocking (the caller listens
// to the dialog's filesSelected, which comes only on OK). It deletes itself once closed.
namespace FolderChooser {

enum class Selection { single, multiple };

struct Options {
    Selection selection = Selection::single;
    // Both absent: the panel's own title and confirm button.
    std::optional<QString> message;
    std::optional<QString> confirmLabel;
};

QFileDialog* open(QWidget* parent, const Options& options);

// The Downloads folder of the user, or absent when there is none.
std::optional<QString> startDirectory();

}  // namespace FolderChooser
}  // namespace orvik
