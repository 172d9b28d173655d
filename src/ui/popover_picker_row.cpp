/*
 * Measures and paints one selectable row from constants and fonts that sizeHint and paintEvent
 * share, so a change to one has to be matched in the other. The setters store the new value and
 * schedule a repaint; those that change text also ask the layout to measure again. Clicks come
 * from QAbstractButton and leave the selection as it is: the owner has to call setSelected.
 */
#include "ui/popover_picker_row.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include "ui/fonts.h"
#include "ui/palette.h"
#include "ui/rounded_shapes.h"

namespace orvik {
namespace {

constexpr qreal kPadH = 10, kPadV = 8, kSpacing = 8, kRadio = 16, kLineSpacing = 2;

QFont nameFont() { return Fonts::system(13, QFont::Medium); }
QFont detailFont() { return Fonts::system(11, QFont::Normal); }

}  // namespace

PopoverPickerRow::PopoverPickerRow(Selection selection, const QString& name,
                                   std::optional<QString> detail, Mark mark, QWidget* parent)
    : QAbstractButton(parent),
      selected_(selection == Selection::selected),
      name_(name),
      detail_(std::move(detail)),
      showsRadio_(mark == Mark::radio) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(name);
}

// No updateGeometry here, because the selection changes only colours and the inside of the radio
// mark, not the size.
void PopoverPickerRow::setSelected(bool selected) {
    selected_ = selected;
    update();
}

void PopoverPickerRow::setName(const QString& name) {
    name_ = name;
    setAccessibleName(name);
    updateGeometry();
    update();
}

void PopoverPickerRow::setDetail(std::optional<QString> detail) {
    detail_ = std::move(detail);
    updateGeometry();
    update();
}

// Text 100 wide and 15 high with a radio mark gives width 2 * 10 + 100 + 16 + 8 = 144 and height
// max(15, 17) + 2 * 8 = 33. The 1 added to the mark's height matches the one-pixel drop with which
// paintEvent places it.
QSize PopoverPickerRow::sizeHint() const {
    const QFontMetricsF nameMetrics(nameFont());
    qreal textWidth = nameMetrics.horizontalAdvance(name_);
    qreal textHeight = nameMetrics.height();
    if (detail_) {
        const QFontMetricsF detailMetrics(detailFont());
        textWidth = std::max(textWidth, detailMetrics.horizontalAdvance(*detail_));
        textHeight += kLineSpacing + detailMetrics.height();
    }
    qreal width = 2 * kPadH + textWidth;
    qreal height = textHeight;
    if (showsRadio_) {
        width += kRadio + kSpacing;
        height = std::max(height, 1 + kRadio);
    }
    return QSize(qCeil(width), qCeil(height + 2 * kPadV));
}

// A width of 0 lets a layout squeeze the row below its text, which paintEvent then elides; the
// height never gives way.
QSize PopoverPickerRow::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void PopoverPickerRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    if (selected_) painter.fillPath(roundedRect(bounds, 8), Palette::selectedRowBackground);

    qreal x = kPadH;
    const qreal top = kPadV;
    if (showsRadio_) {
        const QRectF radio(x, top + 1, kRadio, kRadio);
        if (selected_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Palette::accent);
            painter.drawEllipse(radio);
            painter.setBrush(Qt::white);
            painter.drawEllipse(QRectF(radio.center().x() - 3, radio.center().y() - 3, 6, 6));
        } else {
            painter.setPen(QPen(Palette::borderStrong, 1.0));
            painter.setBrush(Qt::NoBrush);
            // The half-pixel inset keeps the one-pixel outline inside the 16-pixel square, so both
            // states have the same outer size.
            painter.drawEllipse(radio.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        x += kRadio + kSpacing;
    }
    // Clamped because a very narrow row would otherwise give a negative text width.
    const qreal textWidth = std::max(0.0, bounds.width() - kPadH - x);
    const QFontMetricsF nameMetrics(nameFont());
    painter.setFont(nameFont());
    painter.setPen(Palette::textPrimary);
    // The extra half pixel keeps text that just fits from being elided through rounding.
    painter.drawText(QRectF(x, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
                     nameMetrics.elidedText(name_, Qt::ElideRight, textWidth + 0.5));
    if (detail_) {
        const QFontMetricsF detailMetrics(detailFont());
        painter.setFont(detailFont());
        painter.setPen(Palette::textSecondary);
        painter.drawText(
            QRectF(x, top + nameMetrics.height() + kLineSpacing, textWidth, detailMetrics.height()),
            Qt::AlignLeft | Qt::AlignTop,
            detailMetrics.elidedText(*detail_, Qt::ElideRight, textWidth + 0.5));
    }
}

}  // namespace orvik
