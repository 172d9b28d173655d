/*
 * Measures, paints and exposes to assistive tools one row of a popover list. sizeHint() and
 * paintEvent() lay out the same column of radio, name and detail from shared constants and fonts,
 * so a change to one has to be made in the other. Pointer, keyboard and accessibility presses all
 * end in the button's click, and the setters ask for a new layout only when the text changes.
 */
#include "ui/shared/popover_picker_row.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QtMath>

#include "ui/shared/fonts.h"
#include "ui/shared/keyboard_focus.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"

namespace orvik {
namespace {

constexpr qreal kPadH = 10, kPadV = 8, kSpacing = 8, kRadio = 16, kLineSpacing = 2;

QFont nameFont() { return Fonts::system(13, QFont::Medium); }
QFont detailFont() { return Fonts::system(11, QFont::Normal); }

// A choice is a radio button with its checked state; an action row a menu item. Both are
// pressed through their press action, as a click presses them.
class RowAccessible final : public QAccessibleWidget {
public:
    explicit RowAccessible(PopoverPickerRow* row)
        : QAccessibleWidget(row, row->kind() == PopoverPickerRow::Kind::choice
                                     ? QAccessible::RadioButton
                                     : QAccessible::MenuItem) {}

    PopoverPickerRow* row() const { return static_cast<PopoverPickerRow*>(widget()); }

    // An accessible name or description set on the widget wins; the row's own name and detail are
    // the fallback.
    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return row()->accessibleName().isEmpty() ? row()->name() : row()->accessibleName();
            case QAccessible::Description:
                return row()->accessibleDescription().isEmpty()
                           ? row()->detail().value_or(QString())
                           : row()->accessibleDescription();
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (row()->kind() == PopoverPickerRow::Kind::choice) {
            s.checkable = true;
            s.checked = row()->isSelected();
        }
        return s;
    }

    // The press action comes first, ahead of those the base class offers.
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    // A press on a disabled row is swallowed here and does not reach the base class.
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (row()->isEnabled()) row()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

// Returning null for other objects lets Qt go on to the other installed factories.
QAccessibleInterface* rowAccessible(const QString&, QObject* object) {
    if (auto* row = qobject_cast<PopoverPickerRow*>(object)) return new RowAccessible(row);
    return nullptr;
}

}  // namespace

PopoverPickerRow::PopoverPickerRow(Selection selection, const QString& name,
                                   std::optional<QString> detail, Mark mark, QWidget* parent)
    : QAbstractButton(parent),
      selected_(selection == Selection::selected),
      name_(name),
      detail_(std::move(detail)),
      showsRadio_(mark == Mark::radio) {
    // The row takes the width it is offered but keeps the height of its hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Before anything asks for the row's accessible interface (naming it does).
    static const bool factory = [] {
        QAccessible::installFactory(rowAccessible);
        return true;
    }();
    (void)factory;
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(name);
    KeyboardFocus::install();
}

// Setting the same value again returns early, so it causes neither a repaint nor a second
// announcement.
void PopoverPickerRow::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
    QAccessible::State changed;
    // In this event the flag names the state that changed, not its new value, so it is true when
    // the row is unchecked as well; the new value is read through RowAccessible::state().
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void PopoverPickerRow::keyPressEvent(QKeyEvent* event) {
    if (KeyboardFocus::pressOnReturn(this, event)) return;
    QAbstractButton::keyPressEvent(event);
}

// The accessible name is overwritten too, so a different one set by a caller is lost at the next
// rename.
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

// For a name 100 wide and 16 high, a detail 120 wide and 13 high and a radio mark, the text is 120
// × 31, the width 20 + 120 + 24 = 164 and the height 31 + 16 = 47.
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
        // The mark is painted 1 point below the top padding, so it needs 17 points of height, not
        // 16.
        height = std::max(height, 1 + kRadio);
    }
    return QSize(qCeil(width), qCeil(height + 2 * kPadV));
}

// With no minimum width a layout can squeeze the row; the texts are then elided.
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
            // Half a point inwards, so the 1-point line stays inside the 16-point mark.
            painter.drawEllipse(radio.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        x += kRadio + kSpacing;
    }
    // Never negative, even in a row narrower than its padding and mark.
    const qreal textWidth = std::max(0.0, bounds.width() - kPadH - x);
    const QFontMetricsF nameMetrics(nameFont());
    painter.setFont(nameFont());
    painter.setPen(Palette::textPrimary);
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
    // Painted last, so that the ring lies over the background and the text.
    if (KeyboardFocus::showsRing(this)) KeyboardFocus::paintRing(painter, bounds, 8);
}

}  // namespace orvik
