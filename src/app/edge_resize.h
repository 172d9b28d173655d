#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <optional>

namespace orvik {

// Resizes a frameless window from its edges and corners: the pointer shows the resize
// cursor near an edge, and a press there hands the resize to the window system
// (startSystemResize, on X11 and Wayland alike), or resizes by hand where it cannot take
// it. Nothing happens while the window is maximised or in full screen.
class EdgeResize final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EdgeResize)

public:
    // How far in from an edge a press resizes, and how long the corners are.
    static constexpr int kBorder = 6;
    static constexpr int kCorner = 12;

    explicit EdgeResize(QWidget* window, QObject* parent = nullptr);

    // Starts following the window's platform window; call once it exists (after show).
    void attach();

    // The edges a press at `position` inside a window of `size` resizes.
    static Qt::Edges edgesAt(const QSize& size, const QPointF& position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool resizable() const;
    void showCursorFor(Qt::Edges edges, const QPointF& position);
    void resizeByHand(const QPointF& globalPosition);

    QPointer<QWidget> window_;
    QPointer<QObject> handle_;
    Qt::Edges hovered_;
    // A resize done by hand: its edges, where it started and the geometry then.
    Qt::Edges grabbed_;
    QPointF grabbedAt_;
    QRect geometryAtGrab_;
};

}  // namespace orvik
