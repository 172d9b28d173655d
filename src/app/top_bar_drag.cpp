/*
 * Watches the mouse events of the top bar and of a view laid over it, and turns them into window
 * moves and zoom requests. A left press records where the pointer and the window were, and moves
 * are measured from there. Once the pointer has gone far enough the window system is asked to take
 * the drag over; if it declines, each further move places the window directly. A release or a
 * double-click ends the drag.
 */
#include "app/top_bar_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

namespace orvik {

TopBarDrag::TopBarDrag(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

void TopBarDrag::setTopBar(QWidget* topBar) {
    // The old widget is let go first, so a bar that was replaced no longer moves the window.
    if (topBar_) topBar_->removeEventFilter(this);
    topBar_ = topBar;
    if (topBar_) topBar_->installEventFilter(this);
}

void TopBarDrag::setCover(QWidget* cover) {
    if (cover_) cover_->removeEventFilter(this);
    cover_ = cover;
    if (cover_) cover_->installEventFilter(this);
}

bool TopBarDrag::eventFilter(QObject* watched, QEvent* event) {
    if (!window_ || !watched || (watched != topBar_ && watched != cover_))
        return QObject::eventFilter(watched, event);
    if (watched == cover_ && (event->type() == QEvent::MouseButtonPress ||
                              event->type() == QEvent::MouseButtonDblClick)) {
        // Only the strip where the bar lies beneath.
        const int strip = topBar_ ? topBar_->height() : 0;
        if (static_cast<QMouseEvent*>(event)->position().y() >= strip)
            return QObject::eventFilter(watched, event);
    }
    // Presses the bar's controls take never arrive here: only those on its empty space
    // and on the parts that let clicks through.
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            pressedAt_ = mouse->globalPosition();
            windowAtPress_ = window_->pos();
            movingByHand_ = false;
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // No recorded press means that the drag was never ours or has been handed over.
            if (!pressedAt_ || !(mouse->buttons() & Qt::LeftButton)) break;
            const QPointF travelled = mouse->globalPosition() - *pressedAt_;
            if (!movingByHand_) {
                // Small movements are swallowed, so a shaky click does not move the window. With a
                // distance of 10, a travel of (4, 5) adds up to 9 and waits, while (6, 5) makes 11
                // and starts the move.
                if (travelled.manhattanLength() < QApplication::startDragDistance()) return true;
                QWindow* handle = window_->windowHandle();
                if (handle && handle->startSystemMove()) {
                    // The window system has the drag now and may keep the release for itself, so
                    // the press is forgotten here.
                    pressedAt_.reset();
                    return true;
                }
                movingByHand_ = true;
            }
            // Counted from the press, not from the last move, so no error builds up: a window at
            // (100, 50) with the pointer 20 right and 15 down goes to (120, 65).
            window_->move(windowAtPress_ + travelled.toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
            pressedAt_.reset();
            movingByHand_ = false;
            return true;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
            // Forgets the press, so moving with the button still down does not drag the window
            // being zoomed.
            pressedAt_.reset();
            emit zoomRequested();
            return true;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace orvik
