#include "ui/shared/soft_shadow.h"

#include <QCache>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/shared/rounded_shapes.h"

namespace orvik {
namespace {

// One pass of a box blur of width 2r+1 along rows (horizontal) or columns, on the alpha
// channel of an ARGB32 image.
void boxBlur(QImage& image, int r, bool horizontal) {
    if (r <= 0) return;
    const int w = image.width(), h = image.height();
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    std::vector<int> line(length);
    const int window = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                              : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i) line[i] = qAlpha(at(i));
        int sum = 0;
        for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < length) ? line[i] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = qRgba(0, 0, 0, sum / window);
            const int out = i - r, in = i + r + 1;
            if (out >= 0) sum -= line[out];
            if (in < length) sum += line[in];
        }
    }
}

// Three box passes come close to a Gaussian of this standard deviation.
int boxRadiusFor(qreal sigma) {
    return std::max(0, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
}

// The blurred shadow of a corner-sized rounded rectangle, sliced into nine pieces when
// drawn: its straight middle stretches to any card size.
struct Template {
    QImage image;  // alpha only (black), at the device's pixel ratio
    qreal margin;  // logical pixels of blur around the shape
    qreal corner;  // logical size of each corner slice beyond the margin
};

const Template& shadowTemplate(qreal cornerRadius, qreal blurRadius, qreal dpr) {
    static QCache<QString, Template> cache(16);
    const QString key = QStringLiteral("%1|%2|%3").arg(cornerRadius).arg(blurRadius).arg(dpr);
    if (Template* found = cache.object(key)) return *found;

    const qreal sigma = blurRadius / 2;
    const qreal margin = std::ceil(3 * sigma);
    // The straight part between the corners must be wide enough that the blur does not
    // reach across it.
    const qreal corner = std::ceil(cornerRadius * 1.6 + 3 * sigma);
    const qreal side = 2 * (margin + corner) + 1;
    auto* t = new Template;
    t->margin = margin;
    t->corner = corner;
    t->image = QImage(qCeil(side * dpr), qCeil(side * dpr), QImage::Format_ARGB32);
    t->image.fill(Qt::transparent);
    {
        QPainter p(&t->image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.fillPath(continuousRoundedRect(
                       QRectF(margin, margin, side - 2 * margin, side - 2 * margin), cornerRadius),
                   Qt::black);
    }
    const int r = boxRadiusFor(sigma * dpr);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(t->image, r, true);
        boxBlur(t->image, r, false);
    }
    t->image.setDevicePixelRatio(dpr);
    cache.insert(key, t);
    return *t;
}

}  // namespace

qreal SoftShadow::reach() const {
    return std::ceil(1.5 * blurRadius) + std::max(std::abs(offset.x()), std::abs(offset.y()));
}

void SoftShadow::paint(QPainter& painter, const QRectF& card, qreal cornerRadius) const {
    if (!color.isValid() || color.alpha() == 0) return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (blurRadius <= 0) {
        painter.fillPath(continuousRoundedRect(card.translated(offset), cornerRadius), color);
        return;
    }
    const Template& t = shadowTemplate(cornerRadius, blurRadius, dpr);

    // The template tinted in the shadow's colour (its alpha carries the colour's opacity).
    QImage tinted = t.image;
    {
        QPainter p(&tinted);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(tinted.size()) / dpr), color);
    }

    const QRectF outer = card.translated(offset).adjusted(-t.margin, -t.margin, t.margin, t.margin);
    const qreal edge = t.margin + t.corner;  // logical size of a corner slice
    const qreal side = QSizeF(tinted.size()).width() / dpr;
    // Source and target column and row bounds of the nine slices, in logical pixels.
    const qreal sx[4] = {0, edge, side - edge, side};
    const qreal sy[4] = {0, edge, side - edge, side};
    const qreal tx[4] = {outer.left(), outer.left() + edge, outer.right() - edge, outer.right()};
    const qreal ty[4] = {outer.top(), outer.top() + edge, outer.bottom() - edge, outer.bottom()};
    if (tx[2] < tx[1] || ty[2] < ty[1]) {
        // A card smaller than two corners: stretch the whole template.
        painter.drawImage(outer, tinted);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF target(QPointF(tx[col], ty[row]), QPointF(tx[col + 1], ty[row + 1]));
            if (target.isEmpty()) continue;
            const QRectF source(QPointF(sx[col] * dpr, sy[row] * dpr),
                                QPointF(sx[col + 1] * dpr, sy[row + 1] * dpr));
            painter.drawImage(target, tinted, source);
        }
    }
    painter.restore();
}

}  // namespace orvik
