#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

namespace orvik {

class PopoverWindow;

// The one way popovers are attached to a view: while presented, the content sits in a
// popup window on a white bubble whose arrow points at the anchor from the chosen edge.
// The arrow edge is the anchor's edge the popover hangs from: Qt::BottomEdge puts the
// popover below the anchor with its arrow pointing up. A click outside closes it (and
// clears `presented`); it is never detached into a window of its own. Each presentation
// builds its content anew inside a fresh UILocaleRoot.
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
    // The popup while it is shown, else null.
    PopoverWindow* window() const { return window_; }

signals:
    void presentedChanged(bool presented);

private:
    void open();
    void closed();

    QPointer<QWidget> source_;
    Anchor anchor_;
    Qt::Edge edge_;
    ContentBuilder content_;
    QPointer<PopoverWindow> window_;
    bool presented_ = false;
};

// Attaches a popover to `source` (owned by it). `presented` may be bound by connecting
// to the returned object's property.
CompatiblePopover* compatiblePopover(QWidget* source, CompatiblePopover::Anchor anchor,
                                     std::optional<Qt::Edge> arrowEdge,
                                     CompatiblePopover::ContentBuilder content);

// The anchor made of the source's bounds.
CompatiblePopover::Anchor popoverBoundsAnchor(QWidget* source);

// The popup window: a white rounded bubble with an arrow, holding the content.
class PopoverWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopoverWindow)

public:
    static constexpr qreal kArrowLength = 8;
    static constexpr qreal kArrowWidth = 18;
    static constexpr qreal kCornerRadius = 10;
    static constexpr int kGap = 2;

    PopoverWindow(QWidget* content, Qt::Edge edge, QWidget* source);

    QWidget* content() const { return content_; }
    // The anchor's edge the bubble hangs from, and the bubble's side carrying the arrow
    // (the opposite one; both flip when the screen has no room).
    Qt::Edge edge() const { return edge_; }
    Qt::Edge arrowSide() const { return arrowSide_; }
    // Places the bubble against `anchor` (global coordinates) and shows it.
    void present(const QRect& anchor);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QRectF bubbleRect() const;
    void setArrowSide(Qt::Edge side);

    QWidget* content_;
    Qt::Edge edge_;
    Qt::Edge arrowSide_ = Qt::TopEdge;
    QPointer<QWidget> source_;
    QRect anchor_;
    qreal arrowOffset_ = 0;  // along the arrow's edge, from the bubble's start
};

}  // namespace orvik
