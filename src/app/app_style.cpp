/*
 * Adapts Fusion by removing the focus state before drawing and by replacing the scroll bar
 * altogether. sliderRect() computes the handle for both painting and subControlRect(), and hit
 * testing asks subControlRect(), so the handle that is drawn and the one that takes the mouse stay
 * in step. Whatever is not handled here goes on to QProxyStyle.
 */
#include "app/app_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace orvik {
namespace {

constexpr int kScrollBarExtent = 11;
// Applies before the inset, so the shortest painted handle is 28 - 2 × 2 = 24 pixels long.
constexpr int kSliderMinimum = 28;
// Space between the handle and the bar's edges.
constexpr int kHandleInset = 2;

// The handle's place along a bar without arrow buttons.
QRect sliderRect(const QStyleOptionSlider& bar) {
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? bar.rect.width() : bar.rect.height();
    const int range = bar.maximum - bar.minimum;
    // With nothing to scroll, the handle fills the bar.
    int sliderLength = length;
    if (range > 0) {
        const qint64 page = qMax(bar.pageStep, 1);
        // The handle takes the page's share of the whole content: a length of 200, a range of 300
        // and a page of 100 give 200 × 100 / 400 = 50. The product is 64-bit because large
        // documents could overflow an int.
        sliderLength = int(qint64(length) * page / (qint64(range) + page));
        // The lower bound shrinks with the bar, as qBound needs a minimum no larger than its
        // maximum when the bar is shorter than 28.
        sliderLength = qBound(qMin(kSliderMinimum, length), sliderLength, length);
    }
    // Maps the position onto the space the handle leaves free: in the example above, position 150
    // of 0 to 300 over 200 - 50 = 150 pixels starts the handle at 75.
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                      length - sliderLength, bar.upsideDown);
    return horizontal ? QRect(bar.rect.x() + start, bar.rect.y(), sliderLength, bar.rect.height())
                      : QRect(bar.rect.x(), bar.rect.y() + start, bar.rect.width(), sliderLength);
}

}  // namespace

// The proxy takes ownership of the Fusion style created here.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                             QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect) return;
    if (option && (option->state & State_HasFocus) &&
        (element == PE_FrameLineEdit || element == PE_PanelLineEdit || element == PE_Frame)) {
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
            // The option is const and belongs to the caller, so the focus flag is cleared on a
            // copy. An option that is not a QStyleOptionFrame is drawn below unchanged.
            QStyleOptionFrame copy(*frame);
            copy.state &= ~State_HasFocus;
            QProxyStyle::drawPrimitive(element, &copy, painter, widget);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
    if (element == CE_FocusFrame) return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
    if (control == CC_ScrollBar) {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar) return;
        // Nothing is painted for a bar without a range, though it keeps its width in the layout.
        if (bar->maximum == bar->minimum) return;
        // Darkens the handle only when it is itself the active part; hovering over the track does
        // not count.
        const bool active = (bar->activeSubControls & SC_ScrollBarSlider) &&
                            (bar->state & (State_MouseOver | State_Sunken));
        const QRectF handle =
            QRectF(sliderRect(*bar))
                .adjusted(kHandleInset, kHandleInset, -kHandleInset, -kHandleInset);
        // Half the shorter side rounds the ends fully: an 11-pixel bar leaves a handle 7 wide with
        // a radius of 3.5.
        const qreal radius = qMin(handle.width(), handle.height()) / 2;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, active ? 110 : 70));
        painter->drawRoundedRect(handle, radius, radius);
        painter->restore();
        return;
    }
    if (option && (option->state & State_HasFocus)) {
        // The copy has to be of the concrete option type, or the fields of a combo or spin box
        // would be lost to the base style.
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            QStyleOptionComboBox copy(*combo);
            copy.state &= ~State_HasFocus;
            QProxyStyle::drawComplexControl(control, &copy, painter, widget);
            return;
        }
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
            QStyleOptionSpinBox copy(*spin);
            copy.state &= ~State_HasFocus;
            QProxyStyle::drawComplexControl(control, &copy, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                          const QWidget* widget) const {
    if (metric == PM_ScrollBarExtent) return kScrollBarExtent;
    if (metric == PM_ScrollBarSliderMin) return kSliderMinimum;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                               SubControl subControl, const QWidget* widget) const {
    // The cast also gives null for a null option, which then goes to the base style.
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    const QRect slider = sliderRect(*bar);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    switch (subControl) {
        case SC_ScrollBarSlider:
            return slider;
        case SC_ScrollBarGroove:
            return bar->rect;
        case SC_ScrollBarSubPage:
            // QRect includes both corners, so this part stops one pixel before the handle. With
            // the handle at the start it has zero width and contains no point.
            return horizontal
                       ? QRect(bar->rect.topLeft(), QPoint(slider.left() - 1, bar->rect.bottom()))
                       : QRect(bar->rect.topLeft(), QPoint(bar->rect.right(), slider.top() - 1));
        case SC_ScrollBarAddPage:
            // Starts one pixel after the handle: a handle over 75 to 124 on a 200-pixel bar leaves
            // 0 to 74 before it and 125 to 199 here.
            return horizontal
                       ? QRect(QPoint(slider.right() + 1, bar->rect.top()), bar->rect.bottomRight())
                       : QRect(QPoint(bar->rect.left(), slider.bottom() + 1),
                               bar->rect.bottomRight());
        default:
            // No arrow buttons, no first and last buttons.
            return {};
    }
}

QStyle::SubControl AppStyle::hitTestComplexControl(ComplexControl control,
                                                   const QStyleOptionComplex* option,
                                                   const QPoint& position,
                                                   const QWidget* widget) const {
    if (control != CC_ScrollBar) {
        return QProxyStyle::hitTestComplexControl(control, option, position, widget);
    }
    // These three parts cover the bar without overlapping, so their order does not change the
    // result. The groove is left out because it spans the whole bar and would match along with
    // them.
    for (SubControl part : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
        if (subControlRect(control, option, part, widget).contains(position)) return part;
    }
    return SC_None;
}

}  // namespace orvik
