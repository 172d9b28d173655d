/*
 * Shows one symbol as a widget by handing its name, colour and weight to SymbolImage::paint on
 * each paint event.
 */
#include "ui/shared/symbol_view.h"

#include <QPainter>
#include <QtMath>

#include "ui/shared/symbol_image.h"

namespace orvik {

SymbolView::SymbolView(const QString& symbolName, qreal points, const QColor& color,
                       QFont::Weight weight, QWidget* parent)
    : QWidget(parent), symbolName_(symbolName), points_(points), color_(color), weight_(weight) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Mouse events go to the widget underneath, so a symbol inside a button does not swallow the
    // press.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::setSymbolName(const QString& symbolName) {
    symbolName_ = symbolName;
    // A repaint is enough: the size hint depends on the points, not on the name.
    update();
}

void SymbolView::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize SymbolView::sizeHint() const {
    const int edge = qCeil(SymbolImage::edgeFor(points_));
    return {edge, edge};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SymbolImage::paint(painter, rect(), symbolName_, color_, weight_);
}

}  // namespace orvik
