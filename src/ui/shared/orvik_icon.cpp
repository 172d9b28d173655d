#include "ui/shared/orvik_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "ui/shared/rounded_shapes.h"

namespace orvik {

OrvikIcon::OrvikIcon(qreal size, QWidget* parent) : QWidget(parent), size_(size) {
    setFixedSize(sizeHint());
    // Not looked up: the brand's name is the same in every language.
    setAccessibleName(QStringLiteral("Orvik"));
}

QSize OrvikIcon::sizeHint() const { return QSize(qCeil(size_), qCeil(size_)); }

void OrvikIcon::paint(QPainter& painter, const QPointF& origin, qreal size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    // Drawn in a 100 × 100 design space.
    const qreal s = size / 100.0;
    painter.scale(s, s);

    painter.fillPath(continuousRoundedRect(QRectF(0, 0, 100, 100), 20), QColor(43, 80, 105));

    // The arch: up from (32, 72), over the top of a radius-14 circle round (46, 46),
    // down to (60, 72); open at the bottom.
    QPainterPath arch;
    arch.moveTo(32, 72);
    arch.lineTo(32, 46);
    arch.arcTo(QRectF(46 - 14, 46 - 14, 28, 28), 180, -180);
    arch.lineTo(60, 72);
    QPen pen(QColor(244, 243, 241), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(arch, pen);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(233, 238, 246));
    painter.drawEllipse(QPointF(76, 70), 7, 7);
    painter.restore();
}

void OrvikIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QPointF(0, 0), size_);
}

}  // namespace orvik
