#pragma once

#include <QWidget>

namespace orvik {

// The wordmark, drawn from the "OrvikWordmark" artwork at 0.79 × size high; its width
// follows the artwork's aspect ratio.
class OrvikLockup final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrvikLockup)

public:
    explicit OrvikLockup(qreal size, QWidget* parent = nullptr);

    qreal markSize() const { return size_; }
    QSizeF drawnSize() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal size_;
};

}  // namespace orvik
