/*
 * Filters the mouse events of a window's QWindow, so that its edges react before the widgets
 * inside see the event. attach() installs the filter; after that, moves without a button update
 * the cursor, and a press on an edge starts a resize. If the window system declines, the press
 * records the edges, pointer and geometry, and later moves go to resizeByHand() until a release
 * clears grabbed_.
 */
#include "app/edge_resize.h"

#include <QMouseEvent>
#include <QWindow>

namespace orvik {
namespace {

// Expects at least one edge: whatever is not a corner, left or right falls through to the vertical
// cursor.
Qt::CursorShape cursorFor(Qt::Edges edges) {
    const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
    const bool top = edges & Qt::TopEdge, bottom = edges & Qt::BottomEdge;
    if ((left && top) || (right && bottom)) return Qt::SizeFDiagCursor;
    if ((right && top) || (left && bottom)) return Qt::SizeBDiagCursor;
    if (left || right) return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
}

}  // namespace

EdgeResize::EdgeResize(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

void EdgeResize::attach() {
    QWindow* handle = window_ ? window_->windowHandle() : nullptr;
    // Calling again with the same platform window changes nothing; a new one takes over the filter
    // from the old.
    if (!handle || handle == handle_) return;
    if (handle_) handle_->removeEventFilter(this);
    handle_ = handle;
    handle->installEventFilter(this);
}

Qt::Edges EdgeResize::edgesAt(const QSize& size, const QPointF& position) {
    const qreal x = position.x(), y = position.y();
    const qreal w = size.width(), h = size.height();
    // The far sides are exclusive: in a window 100 wide, x = 99 is inside and x = 100 is not.
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    Qt::Edges edges;
    if (x < kBorder) edges |= Qt::LeftEdge;
    if (x >= w - kBorder) edges |= Qt::RightEdge;
    if (y < kBorder) edges |= Qt::TopEdge;
    if (y >= h - kBorder) edges |= Qt::BottomEdge;
    // The corner length only extends an edge already hit. In a large window (3, 10) is within 6 of
    // the left and within 12 of the top, giving the top-left corner, while (10, 10) gives nothing.
    if (!edges) return edges;
    // Near a corner along either edge, both edges move.
    if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
        if (y < kCorner) edges |= Qt::TopEdge;
        if (y >= h - kCorner) edges |= Qt::BottomEdge;
    }
    if (edges & (Qt::TopEdge | Qt::BottomEdge)) {
        if (x < kCorner) edges |= Qt::LeftEdge;
        if (x >= w - kCorner) edges |= Qt::RightEdge;
    }
    return edges;
}

// Equal minimum and maximum sizes mean a fixed-size window, which has nothing to resize.
bool EdgeResize::resizable() const {
    return window_ && !window_->isMaximized() && !window_->isFullScreen() &&
           window_->minimumSize() != window_->maximumSize();
}

void EdgeResize::showCursorFor(Qt::Edges edges, const QPointF& position) {
    // The cursor is set only when the edges change, so moves inside the window do not keep
    // overriding it.
    if (edges == hovered_) return;
    hovered_ = edges;
    auto* handle = static_cast<QWindow*>(handle_.data());
    if (edges) {
        handle->setCursor(cursorFor(edges));
        return;
    }
    // Back to the cursor of whatever is under the pointer.
    const QWidget* under = window_->childAt(position.toPoint());
    // Leave passes (-1, -1), where there is no child, so the window's own cursor is restored.
    handle->setCursor(under ? under->cursor() : window_->cursor());
}

void EdgeResize::resizeByHand(const QPointF& globalPosition) {
    // Measured from the grab and applied to the geometry saved then, so rounding does not build up
    // and the edge follows the pointer again after being held at the minimum.
    const QPoint moved = (globalPosition - grabbedAt_).toPoint();
    QRect geometry = geometryAtGrab_;
    const QSize minimum = window_->minimumSize();
    // QRect's right() is inclusive, hence the + 1. With left 100, right 399 and a minimum width of
    // 200, the left edge stops at 399 + 1 - 200 = 200, so the right edge stays put instead of
    // being pushed.
    if (grabbed_ & Qt::LeftEdge)
        geometry.setLeft(
            std::min(geometry.left() + moved.x(), geometry.right() + 1 - minimum.width()));
    if (grabbed_ & Qt::RightEdge)
        geometry.setRight(
            std::max(geometry.right() + moved.x(), geometry.left() + minimum.width() - 1));
    if (grabbed_ & Qt::TopEdge)
        geometry.setTop(
            std::min(geometry.top() + moved.y(), geometry.bottom() + 1 - minimum.height()));
    if (grabbed_ & Qt::BottomEdge)
        geometry.setBottom(
            std::max(geometry.bottom() + moved.y(), geometry.top() + minimum.height() - 1));
    window_->setGeometry(geometry);
}

bool EdgeResize::eventFilter(QObject* watched, QEvent* event) {
    if (watched != handle_ || !window_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (grabbed_) {
                resizeByHand(mouse->globalPosition());
                return true;
            }
            // With a button held, the drag belongs to a widget, such as a text selection, and the
            // cursor is left alone.
            if (mouse->buttons() == Qt::NoButton)
                showCursorFor(
                    resizable() ? edgesAt(window_->size(), mouse->position()) : Qt::Edges(),
                    mouse->position());
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !resizable()) break;
            const Qt::Edges edges = edgesAt(window_->size(), mouse->position());
            if (!edges) break;
            // startSystemResize returns false where the platform cannot do it; only then is the
            // grab recorded, so grabbed_ stays empty during a system resize.
            if (!static_cast<QWindow*>(handle_.data())->startSystemResize(edges)) {
                grabbed_ = edges;
                grabbedAt_ = mouse->globalPosition();
                geometryAtGrab_ = window_->geometry();
            }
            // Consumed in both cases, so the widget under the edge does not get a click.
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (grabbed_) {
                grabbed_ = {};
                return true;
            }
            break;
        case QEvent::Leave:
            // During a resize by hand the pointer may run ahead of the window and leave it, and
            // the resize cursor has to stay.
            if (!grabbed_) showCursorFor({}, QPointF(-1, -1));
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace orvik
