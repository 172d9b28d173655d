#include "ui/main_window/open_panel.h"

#include <QAbstractItemView>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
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
    // Not the working directory, which may be anywhere and large; later the last one used.
    setDirectory(QDir::homePath());
    // Matched without regard to case, so Scan.PDF is offered too.
    setNameFilter(nameFilterPatterns().join(u' '));
    // One fixed filter: its chooser would only list the patterns.
    for (const char* name : {"fileTypeCombo", "fileTypeLabel"})
        if (QWidget* widget = findChild<QWidget*>(QLatin1String(name))) widget->hide();

    // Whether the user last typed a name or chose in the listing decides what Open does.
    if (auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(field, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    for (const char* name : {"listView", "treeView"}) {
        if (auto* view = findChild<QAbstractItemView*>(QLatin1String(name))) {
            view->installEventFilter(this);
            view->viewport()->installEventFilter(this);
        }
    }
}

void OpenPanel::setChoosing(Choosing choosing) {
    choosing_ = choosing;
    // Files are left out of the listing while only folders may be chosen.
    setOption(QFileDialog::ShowDirsOnly, choosing == Choosing::foldersOnly);
}

void OpenPanel::begin(QWidget* window) {
    chosen_.clear();
    typed_ = false;
    if (window && window->window()->windowHandle()) {
        // Kept above the window it was begun from.
        winId();
        windowHandle()->setTransientParent(window->window()->windowHandle());
    }
    // The keyboard goes back to the window when the panel closes, also where no window
    // manager hands it back.
    QPointer<QWidget> owner = window ? window->window() : nullptr;
    connect(
        this, &QDialog::finished, this,
        [owner] {
            if (owner && owner->isVisible()) owner->activateWindow();
        },
        Qt::SingleShotConnection);
    open();
    raise();
    // Asked for once the window is up, when the window system can give it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible()) activateWindow();
        },
        Qt::QueuedConnection);
}

bool OpenPanel::eventFilter(QObject* watched, QEvent* event) {
    // A press or a key in the listing means the user now chooses from it.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        typed_ = false;
    return QFileDialog::eventFilter(watched, event);
}

void OpenPanel::accept() {
    if (typed_) {
        // What was typed into the name field works as the panel always did: a folder
        // is entered, ".." goes up, files are chosen.
        chosen_ = selectedFiles();
        QFileDialog::accept();
        if (isVisible()) chosen_.clear();
        return;
    }
    QStringList chosen = selectedFiles();
    if (chosen.isEmpty() && choosing_ == Choosing::foldersOnly)
        chosen << directory().absolutePath();  // nothing selected: the folder shown
    if (chosen.isEmpty()) return;
    for (const QString& path : chosen) {
        const QFileInfo info(path);
        if (!info.exists() || (choosing_ == Choosing::foldersOnly && !info.isDir())) return;
    }
    chosen_ = chosen;
    QDialog::accept();
}

}  // namespace orvik
