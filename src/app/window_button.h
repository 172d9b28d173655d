#pragma once

#include <QAbstractButton>
#include <QPoint>

namespace orvik {

// One of the window's three title-bar buttons, drawn as the design's window has them: a
// 12-point circle (red close, yellow minimise, green zoom; grey while the window is not
// active) whose mark shows while the pointer is over any of the three. The window places
// them (see TrafficLightInset) and reacts to their clicks.
class WindowButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowButton)

public:
    // In the order the buttons sit and are visited; the values are the platform's.
    enum class Kind { close = 0, minimize = 1, zoom = 2 };
    Q_ENUM(Kind)

    static constexpr QSize kSize{14, 16};
    static constexpr qreal kDiameter = 12;

    WindowButton(Kind kind, QWidget* window);

    Kind kind() const { return kind_; }

    // Where the window lays the button out first: along a 28-point title strip from its
    // leading edge, 20 points apart.
    static QPoint layoutOrigin(Kind kind);

    // `window`'s button of that kind, or null when it has none.
    static WindowButton* find(const QWidget* window, Kind kind);

    // Whether the pointer is over one of the window's buttons (their marks show).
    bool showsMark() const { return groupHovered_; }

    QSize sizeHint() const override { return kSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setGroupHovered(bool hovered);
    void retranslate();

    Kind kind_;
    bool groupHovered_ = false;
};

}  // namespace orvik
