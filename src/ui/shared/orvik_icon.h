#pragma once

#include <QWidget>

class QPainter;

namespace orvik {

// The brand symbol: an accent tile with a light arch and a dot, drawn from vector shapes
// so it is sharp at any size. Exactly size × size points.
class OrvikIcon final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrvikIcon)

public:
    explicit OrvikIcon(qreal size, QWidget* parent = nullptr);

    qreal markSize() const { return size_; }

    // Draws the mark into the square of edge `size` at `origin`.
    static void paint(QPainter& painter, const QPointF& origin, qreal size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal size_;
};

}  // namespace orvik
