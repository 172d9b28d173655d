#pragma once

#include <QWidget>

class QLabel;

namespace orvik {

class FolderWatcher;
class StyledButton;

// The strip under the top bar while a folder is watched: the folder's name, whether
// watching is active or paused, and the Pause/Resume button. It reads the settings (the
// path given to it) and the watcher's pause flag, not whether the watcher could start.
class WatchStrip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WatchStrip)

public:
    explicit WatchStrip(FolderWatcher& watcher, QWidget* parent = nullptr);

    // The watched path as stored in the settings.
    void setPath(const QString& watchPath);
    // The last component of `watchPath` read as a file path.
    static QString folderName(const QString& watchPath);

    QLabel* nameLabel() const { return name_; }
    QLabel* stateLabel() const { return state_; }
    StyledButton* pauseButton() const { return pause_; }
    // The dot's colour: the success green while active, the strong border grey while paused.
    QColor dotColor() const;

signals:
    void pauseToggled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followWatcher();

    FolderWatcher& watcher_;
    QLabel* name_;
    QLabel* caption_;
    QWidget* dot_;
    QLabel* state_;
    StyledButton* pause_;
};

}  // namespace orvik
