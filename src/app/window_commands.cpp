#include "app/window_commands.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/updater_model.h"
#include "ui/shared/app_ui_state.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/ui_language.h"
#include "workflow/rename_log.h"

namespace orvik {
namespace {

// The line edit that `widget` edits through, if it is a one-line field.
QLineEdit* lineEditOf(QWidget* widget) {
    if (auto* field = qobject_cast<QLineEdit*>(widget)) return field;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) return spin->findChild<QLineEdit*>();
    return nullptr;
}

// When `widget` is a text field, undoes one step of its typing if there is one, and
// answers true; answers false for anything else.
bool undoInTextField(QWidget* widget) {
    if (!widget) return false;
    if (QLineEdit* field = lineEditOf(widget)) {
        if (field->isUndoAvailable()) field->undo();
        return true;
    }
    if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
        if (edit->document()->isUndoAvailable()) edit->undo();
        return true;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        if (edit->document()->isUndoAvailable()) edit->undo();
        return true;
    }
    return false;
}

// Whether a sheet lies over `window`: what lies beneath it is out of reach of the
// keyboard too, so the window's own commands leave it alone.
bool sheetShown(QWidget* window) {
    const auto* host =
        window ? window->findChild<SheetHost*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return host && !host->sheets().isEmpty();
}

}  // namespace

WindowCommands::WindowCommands(QWidget* window, UpdaterModel& updater)
    : QObject(window),
      checkForUpdates_(new QAction(window)),
      settings_(new QAction(window)),
      undo_(new QAction(window)),
      closeWindow_(new QAction(window)),
      quit_(new QAction(window)) {
    checkForUpdates_->setMenuRole(QAction::ApplicationSpecificRole);
    checkForUpdates_->setEnabled(updater.canCheckForUpdates());
    connect(&updater, &UpdaterModel::canCheckForUpdatesChanged, checkForUpdates_,
            &QAction::setEnabled);
    connect(checkForUpdates_, &QAction::triggered, &updater, &UpdaterModel::checkForUpdates);

    settings_->setMenuRole(QAction::PreferencesRole);
    settings_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(settings_, &QAction::triggered, this, [window] {
        if (!sheetShown(window)) openSettings();
    });

    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undo_, &QAction::triggered, this, [window] {
        // Beneath a sheet only the sheet's own fields undo; the history is out of reach.
        if (sheetShown(window)) {
            undoInTextField(QApplication::focusWidget());
            return;
        }
        performUndo();
    });

    closeWindow_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(closeWindow_, &QAction::triggered, window, &QWidget::close);

    quit_->setMenuRole(QAction::QuitRole);
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Through the window's closing, as the close button does; the process ends with it.
    connect(quit_, &QAction::triggered, window, [window] {
        window->close();
        QCoreApplication::quit();
    });

    for (QAction* action : {checkForUpdates_, settings_, undo_, closeWindow_, quit_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
    }
    buildMenuBar(window);
    UILanguage::retranslate(this, [this] { retranslate(); });
}

void WindowCommands::buildMenuBar(QWidget* window) {
    auto* bar = new QMenuBar(window);
    if (!bar->isNativeMenuBar()) {
        // The desktop shows no global menu: the commands stay window actions only.
        delete bar;
        return;
    }
    menuBar_ = bar;
    // The application's name, as the desktop shows it, is not looked up.
    applicationMenu_ = bar->addMenu(QStringLiteral("Orvik"));
    applicationMenu_->addAction(checkForUpdates_);
    applicationMenu_->addSeparator();
    applicationMenu_->addAction(settings_);
    applicationMenu_->addSeparator();
    applicationMenu_->addAction(closeWindow_);
    applicationMenu_->addAction(quit_);
    editMenu_ = bar->addMenu(QString());
    editMenu_->addAction(undo_);
}

void WindowCommands::retranslate() {
    checkForUpdates_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik", "Check for Updates…", "Menu command and About button: look for a newer version")));
    settings_->setText(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Settings…", "Menu command that opens the settings")));
    undo_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik", "Undo", "Menu command: undo typing, or revert the last rename")));
    closeWindow_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik", "Close Window", "Menu command that closes the window, which quits")));
    quit_->setText(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Quit Orvik", "Menu command that ends the application")));
    if (editMenu_)
        editMenu_->setTitle(UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Edit", "Menu title")));
}

void WindowCommands::openSettings() { AppUIState::shared().setShowingSettings(true); }

void WindowCommands::performUndo() {
    // The focus widget of the active window, if there is one.
    if (undoInTextField(QApplication::focusWidget())) return;
    // The history's own message is not shown here.
    (void)RenameLog::shared().revertLast();
}

}  // namespace orvik
