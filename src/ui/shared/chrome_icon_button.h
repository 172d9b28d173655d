#pragma once

#include <QAbstractButton>

namespace orvik {

// The small icon button of the window chrome: a 13 pt symbol in a 28 × 28 square that
// shows a rounded hover fill while the pointer is over it. Its action is whatever is
// connected to `clicked`.
class ChromeIconButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChromeIconButton)
    Q_PROPERTY(bool hovered READ isHovered NOTIFY hoveredChanged)

public:
    ChromeIconButton(const QString& systemName, const QString& help, QWidget* parent = nullptr);

    QString systemName() const { return systemName_; }
    bool isHovered() const { return hovered_; }
    // The tooltip, also read out as the button's name (the help text changes with the
    // interface language).
    void setHelp(const QString& help);

    QSize sizeHint() const override { return {28, 28}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void hoveredChanged(bool hovered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovered(bool hovered);

    QString systemName_;
    bool hovered_ = false;
};

}  // namespace orvik
