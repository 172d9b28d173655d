/*
 * Asks the user for a folder in a Qt file dialog that carries an extra message at the top. The
 * constructor configures the dialog and rebuilds its grid to make room for the message; choose()
 * runs it, reads the selection and destroys it.
 */
#include "ui/main_window/folder_access_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace orvik {

FolderAccessPanel::FolderAccessPanel(const FolderAccess::FolderRequest& request, QWidget* parent)
    : QFileDialog(parent) {
    setObjectName(QStringLiteral("FolderAccessPanel"));
    // The message is placed in the dialog's own widget layout, which a native panel would not
    // show.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
    setAcceptMode(QFileDialog::AcceptOpen);
    setDirectory(request.directory);
    setLabelText(QFileDialog::Accept, request.confirmLabel);
    setWindowModality(Qt::ApplicationModal);

    // The message goes above everything else, across the panel.
    message_ = new QLabel(request.message, this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        struct Placed {
            QLayoutItem* item;
            int row, column, rowSpan, columnSpan;
        };
        QList<Placed> placed;
        // QGridLayout cannot insert a row, so each item is taken out and put back one row lower.
        // The position is read before takeAt(), while the item still belongs to the grid.
        while (grid->count() > 0) {
            Placed p{nullptr, 0, 0, 0, 0};
            grid->getItemPosition(0, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
            p.item = grid->takeAt(0);
            placed.append(p);
        }
        const int columns = std::max(1, grid->columnCount());
        grid->addWidget(message_, 0, 0, 1, columns);
        for (const Placed& p : placed)
            grid->addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan);
    }
}

std::optional<QString> FolderAccessPanel::choose(const FolderAccess::FolderRequest& request,
                                                 QWidget* parent) {
    // exec() runs an event loop in which the parent window, and the panel with it, may be
    // destroyed; the QPointer then becomes null and the result stays empty.
    QPointer<FolderAccessPanel> panel =
        new FolderAccessPanel(request, parent ? parent->window() : nullptr);
    const int response = panel->exec();
    std::optional<QString> chosen;
    if (panel && response == QDialog::Accepted && !panel->selectedFiles().isEmpty())
        chosen = panel->selectedFiles().first();
    delete panel;
    return chosen;
}

}  // namespace orvik
