/*
 * Renders the SVG wordmark from the compiled-in resources. The fixed size, the size hint and the
 * painted rectangle all come from drawnSize(), so the artwork fills the widget up to the rounding
 * of its size to whole points.
 */
#include "ui/shared/orvik_lockup.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>
#include <mutex>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside orvik.
static void registerBrandResources() {
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(brand); });
}

namespace orvik {
namespace {

QSvgRenderer& wordmark() {
    registerBrandResources();
    static QSvgRenderer renderer(QStringLiteral(":/brand/OrvikWordmark.svg"));
    return renderer;
}

}  // namespace

OrvikLockup::OrvikLockup(qreal size, QWidget* parent) : QWidget(parent), size_(size) {
    setFixedSize(sizeHint());
    // Not looked up: the wordmark reads the same in every language.
    setAccessibleName(QStringLiteral("orvik"));
}

QSizeF OrvikLockup::drawnSize() const {
    const qreal height = size_ * 0.79;
    const QSizeF art = wordmark().viewBoxF().size();
    // Artwork that did not load has an empty view box; leaving here avoids a division by zero.
    if (art.isEmpty()) return {0, height};
    return {height * art.width() / art.height(), height};
}

QSize OrvikLockup::sizeHint() const {
    const QSizeF size = drawnSize();
    return QSize(qCeil(size.width()), qCeil(size.height()));
}

void OrvikLockup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    wordmark().render(&painter, QRectF(QPointF(0, 0), drawnSize()));
}

}  // namespace orvik
