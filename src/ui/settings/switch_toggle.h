#pragma once

#include <QAbstractButton>

namespace orvik {

// A form row holding a switch-style toggle: its text on the leading side, the switch on
// the trailing side. The whole row toggles it (click, Space, or an assistive tool's
// toggle action), and it reads out as a check box with its text.
class SwitchToggle final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SwitchToggle)

public:
    static constexpr int kTrackWidth = 32;
    static constexpr int kTrackHeight = 18;

    explicit SwitchToggle(QWidget* parent = nullptr);

    // The switch's track, in the row's coordinates.
    QRect switchRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace orvik
