#pragma once

#include <QSize>
#include <QWidget>

#include "app/window_button.h"

class QScreen;

namespace orvik {

class EdgeResize;
class RootView;
class TopBarDrag;
class TrafficLightInset;
class UILocaleRoot;
class UpdateOutcomePresenter;
class UpdaterModel;
class WindowCommands;

// The application's one window: frameless, titled "Orvik", 1080 × 720 at first and never
// smaller than 760 × 520, both bounded by the screen it opens on: where the screen's
// available area (after scaling) cannot hold them, the window takes what the screen
// offers less a small margin, centred. Its content is the root view inside the accent-tinted locale
// root; its own close, minimise and zoom buttons float over the top bar's leading space
// (placed by TrafficLightInset). Dragging empty top-bar space moves it, a double-click
// there zooms it, and its edges resize it. The window carries the three commands and shows
// the outcome of update checks.
class MainWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    static constexpr QSize kDefaultSize{1080, 720};
    static constexpr QSize kMinimumSize{760, 520};
    // Free space kept to each edge of a screen too small for the default size.
    static constexpr int kScreenMargin = 16;

    explicit MainWindow(UpdaterModel& updater, QWidget* parent = nullptr);
    // Tests: a root view of their own (made with a test Finder permission, say).
    MainWindow(RootView* root, UpdaterModel& updater, QWidget* parent = nullptr);
    ~MainWindow() override;

    RootView* rootView() const { return root_; }
    UILocaleRoot* localeRoot() const { return localeRoot_; }
    WindowCommands& commands() const { return *commands_; }
    TrafficLightInset& inset() const { return *inset_; }
    // The window's button of that kind, or null when it has none.
    WindowButton* standardButton(WindowButton::Kind kind) const;
    // The three buttons' bounds, in the window's coordinates.
    QRect windowButtonsArea() const;

    // The zoom button's and the top bar's double-click: fills the screen or back; leaves
    // full screen when in it.
    void zoom();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The default size and the minimum bounded by `screen`; `place` also sizes and centres
    // the window there, otherwise it only shrinks what no longer fits.
    enum class Fit { place, keep };
    void fitScreen(QScreen* screen, Fit fit);
    void buttonClicked(WindowButton::Kind kind);

    RootView* root_;
    UILocaleRoot* localeRoot_;
    WindowCommands* commands_;
    TrafficLightInset* inset_;
    TopBarDrag* drag_;
    EdgeResize* resize_;
    UpdateOutcomePresenter* updates_;
    bool screenWatched_ = false;
    bool activatedOnce_ = false;
};

}  // namespace orvik
