#include "ui/main_window/open_panel.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <algorithm>

#include "extraction/content_extractor.h"

namespace orvik {
namespace {
OpenPanel* panel = nullptr;

std::function<void(QAccessibleEvent*)>& listenerForTesting() {
    static std::function<void(QAccessibleEvent*)> listener;
    return listener;
}

// While the panel is closed its controls live on and its listing keeps following the
// folder it showed: each change there had the "Look in" box announce a new name and
// selection, and a screen reader reading that name brought on the next change, thousands
// of events that held up everything it had to say. What is no longer shown stays quiet;
// only its coming and going (showing, hiding, states) is still told.
bool fromClosedPanel(QAccessibleEvent* event) {
    if (!panel || panel->isVisible()) return false;
    switch (event->type()) {
        case QAccessible::ObjectShow:
        case QAccessible::ObjectHide:
        case QAccessible::ObjectDestroyed:
        case QAccessible::StateChanged:
            return false;
        default:
            break;
    }
    for (QObject* object = event->object(); object; object = object->parent())
        if (object == panel) return true;
    return false;
}

}  // namespace

void OpenPanel::deliverAccessibilityUpdate(QAccessibleEvent* event) {
    if (fromClosedPanel(event)) return;
    if (listenerForTesting()) {
        listenerForTesting()(event);
        return;
    }
    // A table's model change was taken in before this handler ran, and the bridge does
    // nothing more with it: given again, the change would be counted twice.
    if (event->type() == QAccessible::TableModelChanged) return;
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&OpenPanel::deliverAccessibilityUpdate);
}

void OpenPanel::setAccessibilityListenerForTesting(
    std::function<void(QAccessibleEvent*)> listener) {
    listenerForTesting() = std::move(listener);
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
    QAccessible::installUpdateHandler(&OpenPanel::deliverAccessibilityUpdate);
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
    field_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (field_) {
        connect(field_, &QLineEdit::textEdited, this, [this] { typed_ = true; });
        field_->installEventFilter(this);
    }
    for (const char* name : {"listView", "treeView", "sidebar"}) {
        if (auto* view = findChild<QAbstractItemView*>(QLatin1String(name))) {
            view->installEventFilter(this);
            view->viewport()->installEventFilter(this);
        }
    }
    sidebar_ = findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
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
    // Not modal: the main window stays usable while the panel is open.
    if (!isVisible()) setWindowModality(Qt::NonModal);
    show();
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
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (enter && watched == field_) {
            returnInField();
            return true;
        }
        if (enter && sidebar_ && watched == sidebar_) {
            // The place is shown as soon as it is current; Return goes on to its listing
            // rather than choosing the folder shown.
            if (auto* listing = findChild<QAbstractItemView*>(QStringLiteral("listView")))
                listing->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // A press or a key in the listing means the user now chooses from it.
    if (watched != field_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        typed_ = false;
    return QFileDialog::eventFilter(watched, event);
}

bool OpenPanel::showsTypedName() const {
    return typed_ && field_ && !field_->text().trimmed().isEmpty();
}

void OpenPanel::returnInField() {
    if (showsTypedName() && choosing_ == Choosing::filesAndFolders) {
        // Files may be chosen: a typed folder is entered, as Return always did.
        const QStringList typed = selectedFiles();
        if (field_->text() == QLatin1String("..") ||
            (typed.size() == 1 && QFileInfo(typed.first()).isDir())) {
            QFileDialog::accept();
            typed_ = false;
            return;
        }
    }
    // Otherwise as Open, when Open may be pressed.
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!open || open->isEnabled() || showsTypedName()) accept();
}

void OpenPanel::done(int result) {
    QPointer<QWindow> from = windowHandle() ? windowHandle()->transientParent() : nullptr;
    // A completion list still open (Return taken in it) would outlive the panel, holding
    // the keyboard: no window would be active again and every key would go to the list.
    if (field_ && field_->completer() && field_->completer()->popup())
        field_->completer()->popup()->hide();
    QFileDialog::done(result);
    // A closed panel keeps no window: assistive tools list every window the application
    // holds, shown or not. Its settings stay with the object; begin makes a new window.
    // The window it was begun from then takes over, for the window manager and for
    // assistive tools alike (which otherwise hear of no active window until a click).
    QMetaObject::invokeMethod(
        this,
        [this, from] {
            if (isVisible()) return;
            if (windowHandle()) destroy();
            if (from && from->isVisible()) from->requestActivate();
        },
        Qt::QueuedConnection);
}

void OpenPanel::accept() {
    QStringList chosen = selectedFiles();
    if (showsTypedName()) {
        // ".." goes up, as in any file panel; a name that is not there gets the panel's
        // own message.
        const bool missing = std::any_of(chosen.cbegin(), chosen.cend(), [](const QString& path) {
            return !QFileInfo::exists(path);
        });
        if (field_->text() == QLatin1String("..") || chosen.isEmpty() || missing) {
            chosen_ = chosen;
            QFileDialog::accept();
            if (isVisible()) chosen_.clear();
            return;
        }
    } else if (chosen.isEmpty() && choosing_ == Choosing::foldersOnly) {
        chosen << directory().absolutePath();  // nothing selected: the folder shown
    }
    if (chosen.isEmpty()) return;
    for (const QString& path : chosen) {
        const QFileInfo info(path);
        if (!info.exists() || (choosing_ == Choosing::foldersOnly && !info.isDir())) return;
    }
    chosen_ = chosen;
    typed_ = false;
    QDialog::accept();
}

}  // namespace orvik
