#pragma once

#include <QAbstractButton>

namespace orvik {

// The round close button of a sheet: the "xmark" symbol at 11 pt semibold in the secondary
// text colour, centred in a 26 × 26 circle on the surface colour with a 1-point border
// just inside its edge. Its help text is its tooltip and the name assistive tools read.
class RoundCloseButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundCloseButton)

public:
    static constexpr int kDiameter = 26;

    explicit RoundCloseButton(QWidget* parent = nullptr);

    void setHelp(const QString& help);

    QSize sizeHint() const override { return {kDiameter, kDiameter}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvik
