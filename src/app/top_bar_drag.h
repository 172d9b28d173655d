#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace orvik {

// Moves the window when the user drags empty space of its top bar (or a part of it that
// takes no clicks, such as the wordmark), and asks for a zoom on a double-click there, as
// a title bar does. The move is handed to the window system (startSystemMove), which
// works on X11 and Wayland alike; where it cannot take it the window is moved by hand.
class TopBarDrag final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TopBarDrag)

public:
    explicit TopBarDrag(QWidget* window, QObject* parent = nullptr);

    // The bar whose empty space moves the window (null: none).
    void setTopBar(QWidget* topBar);
    QWidget* topBar() const { return topBar_; }

    // A view laid over the bar (the onboarding): its empty space moves the window too,
    // within the bar's height from its top, as a title bar would.
    void setCover(QWidget* cover);

signals:
    void zoomRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> topBar_;
    QPointer<QWidget> cover_;
    std::optional<QPointF> pressedAt_;  // global position of the press
    QPoint windowAtPress_;
    bool movingByHand_ = false;
};

}  // namespace orvik
