/*
 * Shows a popover as a card that is a child of the source's window, and takes it down again. Every
 * opening and closing goes through setPresented(), which calls open() or closed() and then
 * announces the change. While the card is up, an event filter on the application turns outside
 * presses, Escape, and the source being hidden or disabled into setPresented(false), and a resize
 * of the window into a new placement. PopoverCard measures itself, picks a side of the anchor,
 * records where its arrow belongs and paints both as one shape. It has to be placed with present()
 * before it is seen, because it is built hidden.
 */
#include "ui/shared/compatible_popover.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/shared/keyboard_focus.h"
#include "ui/shared/palette.h"
#include "ui/shared/popover_picker_row.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/ui_locale_root.h"

namespace orvik {
namespace {

// Used in two ways: to flip the popover to the other side of its anchor, and to turn the anchor's
// edge into the side of the card that carries the arrow. A popover below its anchor (BottomEdge)
// has its arrow on TopEdge.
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

// A widget counts as within itself, and a null on either side gives false, so callers can pass a
// cleared pointer.
bool within(const QWidget* widget, const QWidget* ancestor) {
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

}  // namespace

CompatiblePopover::CompatiblePopover(QWidget* source, Anchor anchor,
                                     std::optional<Qt::Edge> arrowEdge, ContentBuilder content)
    : QObject(source),
      source_(source),
      anchor_(std::move(anchor)),
      edge_(arrowEdge.value_or(Qt::TopEdge)),
      content_(std::move(content)) {}

// The card is a child of the window and not of this object, so it has to be deleted by hand. If
// the window took the card with it, the QPointer is already null and nothing is deleted twice. No
// presentedChanged is emitted here.
CompatiblePopover::~CompatiblePopover() {
    qApp->removeEventFilter(this);
    // The card goes with its source, as a child would: no row outlives its control.
    if (card_) {
        card_->disconnect(this);
        delete card_;
    }
}

// The flag is set before open() or closed() runs, so a nested call with the same value, such as
// one caused by events during closing, returns at the first line. A request to open for a source
// that is gone or disabled is dropped without a signal. The signal comes last, so its listeners
// find card() already set or already null.
void CompatiblePopover::setPresented(bool presented) {
    if (presented == presented_) return;
    if (presented && (!source_ || !source_->isEnabled())) return;
    presented_ = presented;
    if (presented_)
        open();
    else
        closed();
    emit presentedChanged(presented_);
}

// Only the corner is mapped, the size stays: an anchor at (10, 5) in a source lying at (100, 40)
// in the window gives (110, 45). Without a source the result is an empty rectangle.
QRect CompatiblePopover::anchorInWindow() const {
    if (!source_) return {};
    const QRect local = anchor_ ? anchor_() : source_->rect();
    return QRect(source_->mapTo(source_->window(), local.topLeft()), local.size());
}

void CompatiblePopover::open() {
    KeyboardFocus::install();
    QWidget* window = source_->window();
    auto* card = new PopoverCard(content_ ? content_() : new QWidget, edge_, source_, window);
    card_ = card;
    connect(card, &PopoverCard::closeRequested, this, [this] { setPresented(false); });
    // The card is placed and shown before its controls are asked for, so that reading order is
    // worked out from laid-out positions.
    card->present(anchorInWindow());
    qApp->installEventFilter(this);
    source_->installEventFilter(this);
    window->installEventFilter(this);

    // Into the card: on the chosen row when there is one, else on its first control.
    const QList<QWidget*> controls = card->focusableControls();
    // With no control to take it, the card itself gets the focus, so Escape still arrives there.
    // Its NoFocus policy rules out Tab and clicks but not an explicit setFocus().
    QWidget* first = controls.isEmpty() ? nullptr : controls.first();
    for (QWidget* control : controls)
        if (auto* row = qobject_cast<PopoverPickerRow*>(control); row && row->isSelected()) {
            first = row;
            break;
        }
    (first ? first : static_cast<QWidget*>(card))->setFocus(Qt::PopupFocusReason);
}

// Undoes open() in a fixed order: the filters go first so that hiding the card does not feed
// events back into eventFilter(), and card_ is cleared so that card() is null for any code that
// runs meanwhile.
void CompatiblePopover::closed() {
    qApp->removeEventFilter(this);
    if (source_) {
        source_->removeEventFilter(this);
        if (QWidget* window = source_->window()) window->removeEventFilter(this);
    }
    PopoverCard* card = card_;
    card_ = nullptr;
    if (!card) return;
    QWidget* focus = QApplication::focusWidget();
    // Read before hide(), because hiding a focused widget moves the focus away. No focus at all
    // counts as inside, so the source gets it; focus that already sits on another control is left
    // there.
    const bool focusInside = !focus || within(focus, card);
    card->hide();
    // Closing can start inside a key or click handler of the card or of one of its rows, so the
    // card must live until that handler has returned.
    card->deleteLater();
    // Focus goes back to the control the popover belongs to.
    if (focusInside && source_ && source_->isVisible() && source_->isEnabled())
        source_->setFocus(Qt::PopupFocusReason);
}

void CompatiblePopover::reposition() {
    if (card_) card_->present(anchorInWindow());
}

// As a filter on the application this sees the events of other objects too, so each case first
// checks whom the event is for. Returning true swallows the event; the other paths let it go on to
// its receiver.
bool CompatiblePopover::eventFilter(QObject* watched, QEvent* event) {
    if (!card_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        // Hiding or disabling a parent sends these events to the source as well, so the popover
        // also closes when a whole page around the source goes away.
        case QEvent::Hide:
            if (watched == source_) setPresented(false);
            break;
        case QEvent::EnabledChange:
            if (watched == source_ && !source_->isEnabled()) setPresented(false);
            break;
        case QEvent::Resize:
            if (source_ && watched == source_->window()) reposition();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // Qt hands a press to the native window object before the widget under the pointer.
            // That object is not a QWidget and is skipped, otherwise a press inside the card would
            // count as one outside.
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget || within(widget, card_)) break;
            // A click outside closes the popover. On the control that opened it, the
            // click only closes: it would open it again at once.
            const bool onSource = within(widget, source_);
            // A press elsewhere closes the popover and still reaches its target, so one click both
            // closes the card and presses another button.
            setPresented(false);
            if (onSource) return true;
            break;
        }
        case QEvent::KeyPress: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget || !within(widget, card_)) break;
            auto* key = static_cast<QKeyEvent*>(event);
            // Arrows on the keypad carry KeypadModifier and are accepted; with any other modifier,
            // as in Ctrl+Down, the key goes on to the focused control.
            if (key->modifiers() & ~Qt::KeypadModifier) break;
            switch (key->key()) {
                case Qt::Key_Escape:
                    setPresented(false);
                    return true;
                // Taken before the focused control sees them, so a control inside the card cannot
                // use plain Up and Down for itself.
                case Qt::Key_Up:
                case Qt::Key_Down: {
                    const QList<QWidget*> controls = card_->focusableControls();
                    if (controls.isEmpty()) return true;
                    qsizetype index = controls.indexOf(QApplication::focusWidget());
                    const int step = key->key() == Qt::Key_Down ? 1 : -1;
                    // Stops at the ends, unlike Tab, which cycles. With four controls, Down on
                    // index 3 gives 4, clamped back to 3. When none of them has the focus, Down
                    // goes to 0 and Up to 3.
                    index = index < 0 ? (step > 0 ? 0 : controls.size() - 1)
                                      : std::clamp<qsizetype>(index + step, 0, controls.size() - 1);
                    controls[index]->setFocus(Qt::TabFocusReason);
                    return true;
                }
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

CompatiblePopover* compatiblePopover(QWidget* source, CompatiblePopover::Anchor anchor,
                                     std::optional<Qt::Edge> arrowEdge,
                                     CompatiblePopover::ContentBuilder content) {
    return new CompatiblePopover(source, std::move(anchor), arrowEdge, std::move(content));
}

// The rectangle is read at each placement, so it follows the source's current size. The guard lets
// the function outlive the source and then return an empty rectangle.
CompatiblePopover::Anchor popoverBoundsAnchor(QWidget* source) {
    QPointer<QWidget> guard(source);
    return [guard] { return guard ? guard->rect() : QRect(); };
}

PopoverCard::PopoverCard(QWidget* content, Qt::Edge edge, QWidget* source, QWidget* window)
    : QWidget(window), content_(content), edge_(edge), source_(source) {
    setObjectName(QStringLiteral("PopoverCard"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(new UILocaleRoot(content, this));
    // Needs the layout made above, since it sets that layout's margins.
    setArrowSide(opposite(edge));
    hide();
}

// The search starts at the widget itself, so a card is found from itself, and null gives null.
PopoverCard* PopoverCard::containing(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* card = qobject_cast<const PopoverCard*>(w)) return const_cast<PopoverCard*>(card);
    return nullptr;
}

QList<QWidget*> PopoverCard::focusableControls() const {
    return KeyboardFocus::controlsInReadingOrder(this);
}

// Leaves 1 pixel on each side for the outline and adds the arrow's length on its side: with the
// arrow on top the margins are 9 above and 1 elsewhere. This keeps the content out of the strip
// the arrow is drawn in.
void PopoverCard::setArrowSide(Qt::Edge side) {
    arrowSide_ = side;
    const int arrow = int(kArrowLength);
    layout()->setContentsMargins(
        side == Qt::LeftEdge ? arrow + 1 : 1, side == Qt::TopEdge ? arrow + 1 : 1,
        side == Qt::RightEdge ? arrow + 1 : 1, side == Qt::BottomEdge ? arrow + 1 : 1);
}

// The half pixel centers the 1-pixel outline on whole pixels. A 200 × 100 card with its arrow on
// top has a bubble from (0.5, 8.5) to (199.5, 99.5).
QRectF PopoverCard::bubbleRect() const {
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

void PopoverCard::present(const QRect& anchor) {
    // Brings the size hint up to date when the content has changed since the last placement.
    if (layout()) layout()->activate();
    QSize size = sizeHint().expandedTo(minimumSizeHint());
    const QRect area = parentWidget() ? parentWidget()->rect() : QRect(0, 0, 1 << 15, 1 << 15);

    // The edge names where the arrow touches the anchor; the bubble lies beyond it.
    // Flip to the opposite side when the window has no room there.
    Qt::Edge edge = edge_;
    // Tells whether the whole card fits between the anchor and the window's border on that side.
    // With the anchor's bottom at 560 and a card 150 high, BottomEdge needs 712, too much for a
    // window whose last row is 699; from an anchor top of 540, TopEdge starts at 388 and fits.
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
    // Flips only when the other side has room; when neither has, the chosen edge stays. Each call
    // starts again from edge_, so the card returns to its chosen side once the window is large
    // enough.
    if (!fits(edge) && fits(opposite(edge))) edge = opposite(edge);
    // Moving the arrow changes the margins, so the layout and the size have to be worked out again
    // before the position is.
    if (opposite(edge) != arrowSide_) {
        setArrowSide(opposite(edge));
        layout()->activate();
        size = sizeHint().expandedTo(minimumSizeHint());
    }

    QPoint origin;
    const bool vertical = edge == Qt::BottomEdge || edge == Qt::TopEdge;
    if (vertical) {
        int x = anchor.center().x() - size.width() / 2;
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow; a card wider than the window is then pinned to its left border.
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() - size.width()));
        const int y =
            edge == Qt::BottomEdge ? anchor.bottom() + kGap : anchor.top() - kGap - size.height();
        origin = {x, y};
        // Keeps the arrow pointing at the anchor after the card was pushed sideways, but off the
        // rounded corners. In a window with its right at 399, a card 200 wide for an anchor
        // centered on 390 moves from 290 to 199; the offset of 191 is then limited to 181, which
        // is 200 - 10 - 9.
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
    // The geometry is set before show() so the card never appears at an old place. raise() puts it
    // above its siblings, and update() covers a moved arrow when the geometry stayed the same.
    setGeometry(QRect(origin, size));
    show();
    raise();
    update();
}

void PopoverCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bubble = bubbleRect();
    QPainterPath path = continuousRoundedRect(bubble, kCornerRadius);
    QPainterPath arrow;
    const qreal half = kArrowWidth / 2;
    switch (arrowSide_) {
        case Qt::TopEdge:
            // The base lies 1 pixel inside the bubble so that the two shapes overlap and merge
            // without a seam. The tip reaches the half-pixel inset of the card's border.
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
    // One merged outline, so the border runs around the arrow instead of crossing its base.
    path = path.united(arrow).simplified();
    painter.fillPath(path, Palette::popoverBackground);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1.0));
    painter.drawPath(path);
}

// The popover's filter takes a plain Escape before it gets here. This handles one that comes
// through, such as Escape with a modifier, by the signal that open() connects to closing.
void PopoverCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Qt passes a Tab that a child does not handle up through its parents, so answering true here
// keeps the focus from leaving the card, even when the card has no controls.
bool PopoverCard::focusNextPrevChild(bool next) {
    // Tab cycles through the card's own controls.
    KeyboardFocus::stepFocus(focusableControls(), next);
    return true;
}

}  // namespace orvik
