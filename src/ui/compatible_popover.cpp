/*
 * Shows content in a popup window placed against an anchor, and keeps a presented flag in step
 * with it. CompatiblePopover builds a new PopoverWindow for each presentation; that window
 * measures itself, picks a side with room, places its arrow and shows itself. Closing runs the
 * other way: whatever hides the window makes it emit closed, and the owner then drops the window
 * and clears the flag if it is still set.
 */
#include "ui/compatible_popover.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/palette.h"
#include "ui/rounded_shapes.h"
#include "ui/ui_locale_root.h"

namespace orvik {
namespace {

Qt::Edge opposite(Qt::Edge edge) {
    switch (edge) {
        case Qt::TopEdge:
            return Qt::BottomEdge;
        case Qt::BottomEdge:
            return Qt::TopEdge;
        case Qt::LeftEdge:
            return Qt::RightEdge;
        case Qt::RightEdge:
            return Qt::LeftEdge;
    }
    return edge;
}

}  // namespace

CompatiblePopover::CompatiblePopover(QWidget* source, Anchor anchor,
                                     std::optional<Qt::Edge> arrowEdge, ContentBuilder content)
    : QObject(source),
      source_(source),
      anchor_(std::move(anchor)),
      edge_(arrowEdge.value_or(Qt::TopEdge)),
      content_(std::move(content)) {}

// The window is a child of the source, not of this object, so it has to be disposed of here.
// Disconnecting first keeps a later hide from calling back into a destroyed object.
CompatiblePopover::~CompatiblePopover() {
    if (window_) {
        window_->disconnect(this);
        window_->deleteLater();
    }
}

void CompatiblePopover::setPresented(bool presented) {
    if (presented == presented_) return;
    // The flag changes before the window does. Closing hides the window, which runs closed()
    // during the call; it finds the flag already false and stays silent, so the change is
    // announced once, below.
    presented_ = presented;
    if (presented_)
        open();
    else if (window_)
        window_->close();
    emit presentedChanged(presented_);
}

void CompatiblePopover::open() {
    if (!source_) return;
    auto* window = new PopoverWindow(content_ ? content_() : new QWidget, edge_, source_);
    window_ = window;
    connect(window, &PopoverWindow::closed, this, &CompatiblePopover::closed);
    // The anchor is asked at each opening, so it may follow a changing layout. Without one, the
    // source's whole bounds serve.
    const QRect local = anchor_ ? anchor_() : source_->rect();
    window->present(QRect(source_->mapToGlobal(local.topLeft()), local.size()));
}

// Runs inside the window's own hide event, hence deleteLater rather than delete. When the user
// dismissed the popover the flag is still true and is cleared here. The pointer is reset before
// the signal, so a listener may present again at once.
void CompatiblePopover::closed() {
    if (window_) window_->deleteLater();
    window_ = nullptr;
    if (presented_) {
        presented_ = false;
        emit presentedChanged(false);
    }
}

CompatiblePopover* compatiblePopover(QWidget* source, CompatiblePopover::Anchor anchor,
                                     std::optional<Qt::Edge> arrowEdge,
                                     CompatiblePopover::ContentBuilder content) {
    return new CompatiblePopover(source, std::move(anchor), arrowEdge, std::move(content));
}

CompatiblePopover::Anchor popoverBoundsAnchor(QWidget* source) {
    // The returned function may outlive the widget; it then yields an empty rectangle.
    QPointer<QWidget> guard(source);
    return [guard] { return guard ? guard->rect() : QRect(); };
}

PopoverWindow::PopoverWindow(QWidget* content, Qt::Edge edge, QWidget* source)
    : QWidget(source, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      content_(content),
      edge_(edge),
      source_(source) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(new UILocaleRoot(content, this));
    setArrowSide(opposite(edge));
}

void PopoverWindow::setArrowSide(Qt::Edge side) {
    arrowSide_ = side;
    const int arrow = int(kArrowLength);
    // One pixel on each side leaves room for the outline, and the arrow's side gets 8 more, so 9.
    // The total is the same for opposite sides.
    layout()->setContentsMargins(
        side == Qt::LeftEdge ? arrow + 1 : 1, side == Qt::TopEdge ? arrow + 1 : 1,
        side == Qt::RightEdge ? arrow + 1 : 1, side == Qt::BottomEdge ? arrow + 1 : 1);
}

QRectF PopoverWindow::bubbleRect() const {
    // Half a pixel in, the 1-pixel outline falls on whole pixels and stays within the window. A
    // window 60 high with its arrow on top has its bubble from 8.5 to 59.5 and the arrow's tip at
    // 0.5.
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (arrowSide_) {
        case Qt::TopEdge:
            return r.adjusted(0, kArrowLength, 0, 0);
        case Qt::BottomEdge:
            return r.adjusted(0, 0, 0, -kArrowLength);
        case Qt::LeftEdge:
            return r.adjusted(kArrowLength, 0, 0, 0);
        case Qt::RightEdge:
            return r.adjusted(0, 0, -kArrowLength, 0);
    }
    return r;
}

void PopoverWindow::present(const QRect& anchor) {
    anchor_ = anchor;
    adjustSize();
    // Measured before the side is settled. This holds after a flip too, since that only moves the
    // arrow's margin to the opposite side.
    const QSize size = sizeHint().expandedTo(minimumSizeHint());
    resize(size);
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);

    // The edge names where the arrow touches the anchor; the bubble lies beyond it.
    // Flip to the opposite side when there is no room on the screen.
    Qt::Edge edge = edge_;
    // Tells whether the whole window, arrow included, fits between the anchor and the screen's
    // edge. With the anchor's bottom at 700, a height of 300 and the area's bottom at 1079, 700 +
    // 2 + 300 = 1002 fits.
    auto fits = [&](Qt::Edge e) {
        switch (e) {
            case Qt::BottomEdge:
                return anchor.bottom() + kGap + size.height() <= area.bottom();
            case Qt::TopEdge:
                return anchor.top() - kGap - size.height() >= area.top();
            case Qt::RightEdge:
                return anchor.right() + kGap + size.width() <= area.right();
            case Qt::LeftEdge:
                return anchor.left() - kGap - size.width() >= area.left();
        }
        return true;
    };
    // When neither side has room, the requested edge stays.
    if (!fits(edge) && fits(opposite(edge))) edge = opposite(edge);
    if (opposite(edge) != arrowSide_) {
        setArrowSide(opposite(edge));
        adjustSize();
    }

    QPoint origin;
    const bool vertical = edge == Qt::BottomEdge || edge == Qt::TopEdge;
    if (vertical) {
        int x = anchor.center().x() - size.width() / 2;
        // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
        // does not allow; a popover wider than the screen then starts at its left edge.
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() - size.width()));
        const int y =
            edge == Qt::BottomEdge ? anchor.bottom() + kGap : anchor.top() - kGap - size.height();
        origin = {x, y};
        // The arrow keeps pointing at the anchor's centre after the bubble was shifted: with the
        // centre at 30, a width of 200 and the screen starting at 0, x goes from -70 to 0 and the
        // offset is 30. It stays 10 + 9 = 19 from either end, clear of the rounded corners.
        arrowOffset_ = std::clamp<qreal>(anchor.center().x() - x, kCornerRadius + kArrowWidth / 2,
                                         size.width() - kCornerRadius - kArrowWidth / 2);
    } else {
        int y = anchor.center().y() - size.height() / 2;
        y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() - size.height()));
        const int x =
            edge == Qt::RightEdge ? anchor.right() + kGap : anchor.left() - kGap - size.width();
        origin = {x, y};
        arrowOffset_ = std::clamp<qreal>(anchor.center().y() - y, kCornerRadius + kArrowWidth / 2,
                                         size.height() - kCornerRadius - kArrowWidth / 2);
    }
    move(origin);
    show();
    activateWindow();
}

void PopoverWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bubble = bubbleRect();
    QPainterPath path = continuousRoundedRect(bubble, kCornerRadius);
    QPainterPath arrow;
    const qreal half = kArrowWidth / 2;
    switch (arrowSide_) {
        case Qt::TopEdge:
            // The arrow's base reaches 1 into the bubble, so the two shapes overlap and merge
            // without a seam.
            arrow.moveTo(arrowOffset_ - half, bubble.top() + 1);
            arrow.lineTo(arrowOffset_, bubble.top() - kArrowLength);
            arrow.lineTo(arrowOffset_ + half, bubble.top() + 1);
            break;
        case Qt::BottomEdge:
            arrow.moveTo(arrowOffset_ - half, bubble.bottom() - 1);
            arrow.lineTo(arrowOffset_, bubble.bottom() + kArrowLength);
            arrow.lineTo(arrowOffset_ + half, bubble.bottom() - 1);
            break;
        case Qt::LeftEdge:
            arrow.moveTo(bubble.left() + 1, arrowOffset_ - half);
            arrow.lineTo(bubble.left() - kArrowLength, arrowOffset_);
            arrow.lineTo(bubble.left() + 1, arrowOffset_ + half);
            break;
        case Qt::RightEdge:
            arrow.moveTo(bubble.right() - 1, arrowOffset_ - half);
            arrow.lineTo(bubble.right() + kArrowLength, arrowOffset_);
            arrow.lineTo(bubble.right() - 1, arrowOffset_ + half);
            break;
    }
    arrow.closeSubpath();
    // Joined into one path, so the outline runs around bubble and arrow without a line across the
    // arrow's base.
    path = path.united(arrow).simplified();
    painter.fillPath(path, Palette::popoverBackground);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1.0));
    painter.drawPath(path);
}

void PopoverWindow::mousePressEvent(QMouseEvent* event) {
    // A popup also receives presses made outside it, with positions beyond its own rectangle.
    if (!rect().contains(event->position().toPoint())) {
        // A click on the control that opened the popover only closes it; replaying the
        // click there would open it again at once.
        if (source_) {
            const QRect sourceRect(source_->mapToGlobal(QPoint(0, 0)), source_->size());
            if (sourceRect.contains(event->globalPosition().toPoint()))
                setAttribute(Qt::WA_NoMouseReplay);
        }
        close();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PopoverWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Escape, an outside click and setPresented(false) all end in a hide, so closed is emitted here
// rather than in each of them.
void PopoverWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit closed();
}

}  // namespace orvik
