/*
 * Draws one line of text, cut to the widget's current width at paint time, while the full text
 * stays available as tooltip and accessible name. The size hint asks for room for the whole text,
 * so eliding starts only when the layout grants less.
 */
#include "ui/settings/elided_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace orvik {

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QWidget(parent), mode_(mode) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    setToolTip(text);
    updateGeometry();
    update();
}

// All three colour groups are set so that the text keeps its colour in an inactive window or when
// disabled.
void ElidedLabel::setColor(const QColor& color) {
    QPalette p = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, color);
    setPalette(p);
}

QString ElidedLabel::shownText() const {
    return QFontMetricsF(font()).elidedText(text_, mode_, width());
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    return QSize(qCeil(metrics.horizontalAdvance(text_)), qCeil(metrics.height()));
}

// Three ellipsis widths is the least a layout may give, whatever the length of the text.
QSize ElidedLabel::minimumSizeHint() const {
    return QSize(qCeil(QFontMetricsF(font()).horizontalAdvance(QStringLiteral("…")) * 3),
                 sizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

// Both size hints are computed from the font, so the layout has to ask again when it changes.
void ElidedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}

}  // namespace orvik
