#include "app/main_window.h"

#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "app/edge_resize.h"
#include "app/root_view.h"
#include "app/top_bar_drag.h"
#include "app/traffic_light_inset.h"
#include "app/update_outcome_presenter.h"
#include "app/window_commands.h"
#include "ui/main_window/content_view.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/ui_locale_root.h"

namespace orvik {

// The new root view has no parent here; putting it in the locale root and the layout gives it one.
MainWindow::MainWindow(UpdaterModel& updater, QWidget* parent)
    : MainWindow(new RootView, updater, parent) {}

MainWindow::MainWindow(RootView* root, UpdaterModel& updater, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), root_(root) {
    // The name of the application, not looked up.
    setWindowTitle(QStringLiteral("Orvik"));
    fitScreen(screen(), Fit::place);

    localeRoot_ = new UILocaleRoot(root_, this, UILocaleRoot::Look::tinted);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(localeRoot_);

    commands_ = new WindowCommands(this, updater);
    updates_ = new UpdateOutcomePresenter(this, updater);

    // The buttons where the title bar would have them, then into the top bar.
    for (WindowButton::Kind kind :
         {WindowButton::Kind::close, WindowButton::Kind::minimize, WindowButton::Kind::zoom}) {
        auto* button = new WindowButton(kind, this);
        button->move(WindowButton::layoutOrigin(kind));
        connect(button, &QAbstractButton::clicked, this, [this, kind] { buttonClicked(kind); });
    }
    inset_ = new TrafficLightInset(this);
    inset_->setWindow(this);

    drag_ = new TopBarDrag(this, this);
    drag_->setTopBar(root_->topBar());
    drag_->setCover(root_->onboarding());
    connect(drag_, &TopBarDrag::zoomRequested, this, &MainWindow::zoom);
    resize_ = new EdgeResize(this, this);

    // The window buttons stay above the sheets' backdrop, as a title bar's do, and no
    // sheet's card lies over them.
    SheetHost* sheets = SheetHost::of(this);
    connect(sheets, &SheetHost::sheetsChanged, this, [this, sheets] {
        for (WindowButton::Kind kind :
             {WindowButton::Kind::close, WindowButton::Kind::minimize, WindowButton::Kind::zoom})
            if (WindowButton* button = standardButton(kind)) button->raise();
        sheets->setKeepClear(windowButtonsArea());
    });
    for (WindowButton::Kind kind :
         {WindowButton::Kind::close, WindowButton::Kind::minimize, WindowButton::Kind::zoom})
        standardButton(kind)->raise();
    sheets->setKeepClear(windowButtonsArea());
}

QRect MainWindow::windowButtonsArea() const {
    QRect area;
    for (WindowButton::Kind kind :
         {WindowButton::Kind::close, WindowButton::Kind::minimize, WindowButton::Kind::zoom})
        if (WindowButton* button = standardButton(kind)) area |= button->geometry();
    return area;
}

MainWindow::~MainWindow() = default;

WindowButton* MainWindow::standardButton(WindowButton::Kind kind) const {
    return WindowButton::find(this, kind);
}

void MainWindow::fitScreen(QScreen* screen, Fit fit) {
    if (!screen) {
        setMinimumSize(kMinimumSize);
        if (fit == Fit::place) resize(kDefaultSize);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize room = (available.size() - QSize(2 * kScreenMargin, 2 * kScreenMargin))
                           .expandedTo(QSize(200, 150));
    setMinimumSize(kMinimumSize.boundedTo(room));
    // The main view keeps the same minimum of its own; on a screen smaller than that it
    // gives way too, rather than run past the window's edges.
    if (ContentView* content = root_->contentView()) content->setMinimumSize(minimumSize());
    if (fit == Fit::place) {
        QRect frame(QPoint(0, 0), kDefaultSize.boundedTo(room));
        frame.moveCenter(available.center());
        setGeometry(frame);
    } else if (!isMaximized() && !isFullScreen() &&
               (width() > available.width() || height() > available.height())) {
        QRect frame(QPoint(0, 0), size().boundedTo(room));
        frame.moveCenter(available.center());
        setGeometry(frame);
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    resize_->attach();
    // Moved to a smaller screen, the window still fits it.
    if (QWindow* window = windowHandle(); window && !screenWatched_) {
        screenWatched_ = true;
        connect(window, &QWindow::screenChanged, this,
                [this](QScreen* now) { fitScreen(now, Fit::keep); });
    }
    // The keyboard belongs to the window from its first showing, also where no window
    // manager hands it over.
    if (!event->spontaneous() && !activatedOnce_) {
        activatedOnce_ = true;
        activateWindow();
    }
}

void MainWindow::zoom() {
    if (isFullScreen()) {
        // Full screen is tested first and only its bit is cleared: a window that was maximised
        // before going full screen comes back maximised, not at its normal size.
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    } else if (isMaximized()) {
        showNormal();
    } else {
        showMaximized();
    }
}

void MainWindow::buttonClicked(WindowButton::Kind kind) {
    switch (kind) {
        case WindowButton::Kind::close:
            close();
            break;
        case WindowButton::Kind::minimize:
            showMinimized();
            break;
        case WindowButton::Kind::zoom:
            zoom();
            break;
    }
}

}  // namespace orvik
