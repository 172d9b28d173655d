#include "ui/main_window/open_panel.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>

#include "extraction/content_extractor.h"

namespace orvik {
namespace {
OpenPanel* panel = nullptr;
}

OpenPanel& OpenPanel::shared() {
    // Never released: its settings are to outlive every window.
    if (!panel) panel = new OpenPanel;
    return *panel;
}

bool OpenPanel::exists() { return panel != nullptr; }

QStringList OpenPanel::nameFilterPatterns() {
    QStringList extensions = ContentExtractor::supportedExtensions().values();
    std::sort(extensions.begin(), extensions.end());
    QStringList patterns;
    for (const QString& extension : extensions) patterns << QStringLiteral("*.") + extension;
    return patterns;
}

OpenPanel::OpenPanel() : QFileDialog(nullptr) {
    setObjectName(QStringLiteral("OpenPanel"));
    // Qt's own panel: the desktop's may not choose files and folders together.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    // Matched without regard to case, so Scan.PDF is offered too.
    setNameFilter(nameFilterPatterns().join(u' '));
    // One fixed filter: its chooser would only list the patterns.
    for (const char* name : {"fileTypeCombo", "fileTypeLabel"})
        if (QWidget* widget = findChild<QWidget*>(QLatin1String(name))) widget->hide();
}

void OpenPanel::setChoosing(Choosing choosing) {
    choosing_ = choosing;
    // Files are left out of the listing while only folders may be chosen.
    setOption(QFileDialog::ShowDirsOnly, choosing == Choosing::foldersOnly);
}

void OpenPanel::begin(QWidget* window) {
    chosen_.clear();
    if (window && window->window()->windowHandle()) {
        // Kept above the window it was begun from.
        winId();
        windowHandle()->setTransientParent(window->window()->windowHandle());
    }
    open();
    raise();
    activateWindow();
}

void OpenPanel::accept() {
    QStringList chosen = selectedFiles();
    const QLineEdit* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = field ? field->text() : QString();
    // Typing ".." goes up a folder, as the panel always did.
    if (typed == u"..") {
        QFileDialog::accept();
        return;
    }
    if (chosen.isEmpty() && choosing_ == Choosing::foldersOnly)
        chosen << directory().absolutePath();  // nothing selected: the folder shown
    if (chosen.isEmpty()) return;
    for (const QString& path : chosen) {
        const QFileInfo info(path);
        // A name typed that does not exist gets the panel's own message.
        if (!info.exists()) {
            QFileDialog::accept();
            return;
        }
        if (choosing_ == Choosing::foldersOnly && !info.isDir()) return;
    }
    chosen_ = chosen;
    QDialog::accept();
}

}  // namespace orvik
