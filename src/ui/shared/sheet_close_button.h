#pragma once

#include <QAbstractButton>

namespace orvik {

// The round close button of a sheet: the symbol "xmark" in a 26 × 26 circle filled with
// the surface colour and outlined inside its edge. Its help text is its tooltip and the
// name assistive tools read; the sheet sets it (looked up in the interface language).
class SheetCloseButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetCloseButton)

public:
    static constexpr int kDiameter = 26;

    explicit SheetCloseButton(QWidget* parent = nullptr);

    void setHelp(const QString& help);

    QSize sizeHint() const override { return {kDiameter, kDiameter}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace orvik
