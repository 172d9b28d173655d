#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

namespace orvik {

class PopoverCard;

// The one way popovers are attached to a view: while presented, the content sits on a
// white card inside the source's window, above everything in it (sheets included), with
// an arrow pointing at the anchor from the chosen edge. The arrow edge is the anchor's
// edge the popover hangs from: Qt::BottomEdge puts the popover below the anchor with its
// arrow pointing up. There is no backdrop: a click outside the card closes it (and clears
// `presented`); so do Escape, hiding or disabling the source. Focus moves into the card
// when it opens (Up and Down move between its controls, Tab cycles within it) and comes
// back to the source when it closes. Each presentation builds its content anew inside a
// fresh UILocaleRoot. It is never a window of its own.
class CompatiblePopover final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompatiblePopover)
    Q_PROPERTY(bool presented READ isPresented WRITE setPresented NOTIFY presentedChanged)

public:
    using Anchor = std::function<QRect()>;  // in the source's coordinates
    using ContentBuilder = std::function<QWidget*()>;

    // Without an arrow edge the popover hangs from the top edge.
    CompatiblePopover(QWidget* source, Anchor anchor, std::optional<Qt::Edge> arrowEdge,
                      ContentBuilder content);
    ~CompatiblePopover() override;

    bool isPresented() const { return presented_; }
    void setPresented(bool presented);

    Qt::Edge arrowEdge() const { return edge_; }
    // The card while it is shown, else null.
    PopoverCard* card() const { return card_; }
    // Places the card against the anchor again (after its content changed size).
    void reposition();

signals:
    void presentedChanged(bool presented);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();
    void closed();
    QRect anchorInWindow() const;

    QPointer<QWidget> source_;
    Anchor anchor_;
    Qt::Edge edge_;
    ContentBuilder content_;
    QPointer<PopoverCard> card_;
    bool presented_ = false;
};

// Attaches a popover to `source` (owned by it). `presented` may be bound by connecting
// to the returned object's property.
CompatiblePopover* compatiblePopover(QWidget* source, CompatiblePopover::Anchor anchor,
                                     std::optional<Qt::Edge> arrowEdge,
                                     CompatiblePopover::ContentBuilder content);

// The anchor made of the source's bounds.
CompatiblePopover::Anchor popoverBoundsAnchor(QWidget* source);

// The popover's card: a white rounded bubble with an arrow, holding the content, a child
// of the window it shows in. Assistive tools find it, and its rows, in the window's tree.
class PopoverCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopoverCard)

public:
    static constexpr qreal kArrowLength = 8;
    static constexpr qreal kArrowWidth = 18;
    static constexpr qreal kCornerRadius = 10;
    static constexpr int kGap = 2;

    // Made inside `window`; `source` is the control it belongs to.
    PopoverCard(QWidget* content, Qt::Edge edge, QWidget* source, QWidget* window);

    QWidget* content() const { return content_; }
    QWidget* source() const { return source_; }
    // The anchor's edge the bubble hangs from, and the bubble's side carrying the arrow
    // (the opposite one; both flip when the window has no room).
    Qt::Edge edge() const { return edge_; }
    Qt::Edge arrowSide() const { return arrowSide_; }
    // Places the bubble against `anchor` (in the window's coordinates) and shows it.
    void present(const QRect& anchor);
    // The controls that Up, Down and Tab move between, in order.
    QList<QWidget*> focusableControls() const;
    // The card that holds `widget`, if any.
    static PopoverCard* containing(const QWidget* widget);

signals:
    // Escape, or a click outside.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QRectF bubbleRect() const;
    void setArrowSide(Qt::Edge side);

    QWidget* content_;
    Qt::Edge edge_;
    Qt::Edge arrowSide_ = Qt::TopEdge;
    QPointer<QWidget> source_;
    qreal arrowOffset_ = 0;  // along the arrow's edge, from the bubble's start
};

}  // namespace orvik
