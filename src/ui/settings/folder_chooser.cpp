#include "ui/settings/folder_chooser.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace orvik::FolderChooser {

std::optional<QString> startDirectory() {
    const QStringList locations =
        QStandardPaths::standardLocations(QStandardPaths::DownloadLocation);
    if (locations.isEmpty() || !QDir(locations.first()).exists()) return std::nullopt;
    return locations.first();
}

QFileDialog* open(QWidget* parent, const Options& options) {
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The desktop's own folder pickers take one folder at a time; Qt's panel takes several
    // once its views allow it.
    if (options.selection == Selection::multiple)
        dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (const std::optional<QString> start = startDirectory()) dialog->setDirectory(*start);
    if (options.message) {
        // The panel has no message line of its own; its title carries the message.
        dialog->setWindowTitle(*options.message);
        dialog->setAccessibleDescription(*options.message);
    }
    if (options.confirmLabel) dialog->setLabelText(QFileDialog::Accept, *options.confirmLabel);
    if (options.selection == Selection::multiple) {
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
            if (view->objectName() == u"listView" || view->objectName() == u"treeView")
                view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    dialog->open();
    return dialog;
}

}  // namespace orvik::FolderChooser
