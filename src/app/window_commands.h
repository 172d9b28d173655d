#pragma once

#include <QAction>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace orvik {

class UpdaterModel;

// The window's commands: "Check for Updates…" (enabled while a check can start),
// "Settings…" on Ctrl+Comma, "Undo" on Ctrl+Z (there is no Redo), "Close Window" on
// Ctrl+W (closing the one window quits) and "Quit Orvik" on Ctrl+Q. They are actions of
// the window, so their shortcuts work wherever the focus is in it. Where the desktop
// shows a global menu bar they are published there too, in an application menu and an
// Edit menu; otherwise no menu bar is shown (the window has none of its own).
class WindowCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowCommands)

public:
    WindowCommands(QWidget* window, UpdaterModel& updater);

    QAction* checkForUpdatesAction() const { return checkForUpdates_; }
    QAction* settingsAction() const { return settings_; }
    QAction* undoAction() const { return undo_; }
    QAction* closeWindowAction() const { return closeWindow_; }
    QAction* quitAction() const { return quit_; }
    // The global menu bar, or null where the desktop exports none.
    QMenuBar* menuBar() const { return menuBar_; }

    // Opens the settings sheet over the main window.
    static void openSettings();

    // Undo: a text field with the keyboard focus undoes its own last typing, if it has
    // any, and nothing else happens; with the focus anywhere else (or no active window)
    // the newest rename that stands is reverted, and its message, if any, is dropped.
    static void performUndo();

private:
    void buildMenuBar(QWidget* window);
    void retranslate();

    QAction* checkForUpdates_;
    QAction* settings_;
    QAction* undo_;
    QAction* closeWindow_;
    QAction* quit_;
    QPointer<QMenuBar> menuBar_;
    QMenu* applicationMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
};

}  // namespace orvik
