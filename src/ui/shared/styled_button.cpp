/*
 * Sizes and paints a push button whose face is a centred row of text and symbol items. The style
 * and the item list are the shared state: the setters replace them and then request a new layout
 * and a repaint, and label changes also rebuild the accessible name. Size hint and painting
 * measure items through the same functions, so the button asks for the room its label takes up.
 * Painting goes straight to the widget, or through an intermediate image when the button is
 * disabled for a reason other than a sheet.
 */
#include "ui/shared/styled_button.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QtMath>

#include "ui/shared/keyboard_focus.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/symbol_image.h"

namespace orvik {

// An unset font or colour is looked up in the button's style at each measuring and painting, so
// such an item follows later style changes.
LabelItem LabelItem::makeText(QString text, std::optional<QFont> font,
                              std::optional<QColor> color) {
    LabelItem item;
    item.kind = Kind::text;
    item.text = std::move(text);
    item.font = std::move(font);
    item.color = color;
    return item;
}

LabelItem LabelItem::makeSymbol(QString symbolName, qreal points, QFont::Weight weight,
                                std::optional<QColor> color) {
    LabelItem item;
    item.kind = Kind::symbol;
    item.symbolName = std::move(symbolName);
    item.symbolPoints = points;
    item.symbolWeight = weight;
    item.color = color;
    return item;
}

StyledButton::StyledButton(ButtonStyle style, const QString& text, QWidget* parent)
    : QAbstractButton(parent), style_(std::move(style)) {
    // Layouts hold the button at its size hint, so whatever changes the label, font or padding
    // must call updateGeometry().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Tab reaches the button, but a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    KeyboardFocus::install();
    setCursor(Qt::ArrowCursor);
    if (!text.isEmpty()) setText(text);
}

void StyledButton::setButtonStyle(ButtonStyle style) {
    style_ = std::move(style);
    updateGeometry();
    update();
}

// Replaces the whole label, symbols included, with one text item and keeps the current spacing.
void StyledButton::setText(const QString& text) {
    QAbstractButton::setText(text);
    setLabel({LabelItem::makeText(text)}, spacing_);
}

void StyledButton::setLabel(QList<LabelItem> items, qreal spacing) {
    items_ = std::move(items);
    spacing_ = spacing;
    updateAccessibleName();
    updateGeometry();
    update();
}

void StyledButton::setAccessibleRow(const QString& row, RowNaming naming) {
    accessibleRow_ = row;
    rowNaming_ = naming;
    updateAccessibleName();
}

// Joins the non-empty texts with spaces; symbols add nothing. Texts "Delete" and "all" with the
// row "Draft" give "Delete all, Draft", or the name "Draft" described as "Delete all" under
// rowWithTextAsValue. This runs on every label or row change and overwrites a name set from
// outside.
void StyledButton::updateAccessibleName() {
    QString shown;
    for (const LabelItem& item : items_)
        if (item.kind == LabelItem::Kind::text && !item.text.isEmpty())
            shown += (shown.isEmpty() ? QString() : QStringLiteral(" ")) + item.text;
    if (accessibleRow_.isEmpty()) {
        setAccessibleName(shown);
    } else if (rowNaming_ == RowNaming::rowWithTextAsValue) {
        setAccessibleName(accessibleRow_);
        setAccessibleDescription(shown);
    } else {
        // The row goes into the name itself: screen readers read a name whole, while a
        // label relation is read by some and not by others.
        setAccessibleName(shown.isEmpty() ? accessibleRow_
                                          : shown + QStringLiteral(", ") + accessibleRow_);
    }
}

QFont StyledButton::fontOf(const LabelItem& item) const {
    QFont font = item.font.value_or(style_.font);
    if (item.underline) font.setUnderline(true);
    return font;
}

QSizeF StyledButton::itemSize(const LabelItem& item) const {
    if (item.kind == LabelItem::Kind::symbol) {
        const qreal edge = SymbolImage::edgeFor(item.symbolPoints);
        return {edge, edge};
    }
    const QFontMetricsF metrics(fontOf(item));
    // Empty text takes no width but keeps its line height, and labelSize() still counts the
    // spacing beside it.
    return {item.text.isEmpty() ? 0.0 : metrics.horizontalAdvance(item.text), metrics.height()};
}

// Spacing goes only between items: widths 16 and 40 with spacing 6 make 62. Without items the
// height is still one line of the style's font.
QSizeF StyledButton::labelSize() const {
    qreal width = 0, height = 0;
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const QSizeF size = itemSize(items_[i]);
        width += size.width() + (i > 0 ? spacing_ : 0);
        height = std::max(height, size.height());
    }
    if (items_.isEmpty()) height = QFontMetricsF(style_.font).height();
    return {width, height};
}

QSize StyledButton::sizeHint() const {
    const QSizeF label = labelSize();
    // Rounded up so that a fractional label is not cut: 40.3 wide with padding 12 on each side
    // gives 64.3, hence 65.
    return QSize(qCeil(label.width() + 2 * style_.horizontalPadding),
                 qCeil(label.height() + 2 * style_.verticalPadding));
}

// In a rect 100 wide starting at 0, a 62 wide label starts at 19; after a 16 wide symbol and
// spacing 6 the next item starts at 41. A label wider than the rect sticks out equally on both
// sides.
void StyledButton::paintLabel(QPainter& painter, const QRectF& rect) const {
    const QSizeF label = labelSize();
    qreal x = rect.left() + (rect.width() - label.width()) / 2;
    const qreal midY = rect.center().y();
    for (const LabelItem& item : items_) {
        const QSizeF size = itemSize(item);
        const QColor color = item.color.value_or(style_.textColor);
        if (item.kind == LabelItem::Kind::symbol) {
            SymbolImage::paint(painter,
                               QRectF(x, midY - size.height() / 2, size.width(), size.height()),
                               item.symbolName, color, item.symbolWeight);
        } else if (!item.text.isEmpty()) {
            painter.save();
            painter.setFont(fontOf(item));
            painter.setPen(color);
            // The extra pixel keeps rounding from clipping the last glyph; the advance to the next
            // item leaves it out.
            painter.drawText(QRectF(x, midY - size.height() / 2, size.width() + 1, size.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
            painter.restore();
        }
        x += size.width() + spacing_;
    }
}

void StyledButton::paintContent(QPainter& painter) const {
    const QRectF bounds = rect();
    style_.paintBackground(painter, bounds, isDown() && isEnabled());
    paintLabel(painter, bounds.marginsRemoved(style_.padding()));
}

void StyledButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A button beneath a sheet is disabled too, but takes this branch and keeps its full-strength
    // look.
    if (isEnabled() || disabledOnlyBySheet(this)) {
        paintContent(painter);
        if (KeyboardFocus::showsRing(this)) {
            const QRectF bounds = rect();
            // Lightness runs from 0 to 255, so this splits it in the middle; a style without a
            // fill counts as not dark.
            const bool dark = style_.fill && style_.fill->lightness() < 128;
            switch (style_.shape) {
                case ButtonStyle::Shape::capsule:
                    // Half the height matches the round ends: a 28 high button gets a ring radius
                    // of 14.
                    KeyboardFocus::paintRing(painter, bounds, bounds.height() / 2, dark);
                    break;
                case ButtonStyle::Shape::roundedRect:
                    KeyboardFocus::paintRing(painter, bounds, style_.cornerRadius, dark);
                    break;
                case ButtonStyle::Shape::none:
                    KeyboardFocus::paintRing(painter, bounds, 6);
                    break;
            }
        }
        return;
    }
    // Dimmed as a whole: label and fill are composed first, then drawn at half opacity,
    // so the text does not show the fill through itself.
    // The ratio of the surface actually painted: under QWidget::render into an image,
    // painter.device() is still the widget, at its screen's ratio.
    const qreal dpr = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    // Sized in device pixels: 80 by 28 at ratio 1.5 becomes 120 by 42. Setting the ratio on the
    // image lets paintContent() go on working in logical coordinates.
    QImage layer(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised pixels, which would show wherever the content paints
    // nothing.
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::TextAntialiasing);
        paintContent(layerPainter);
    }
    painter.setOpacity(style_.disabledOpacity);
    painter.drawImage(QPointF(0, 0), layer);
}

void StyledButton::keyPressEvent(QKeyEvent* event) {
    // Return is offered to the shared handler first; keys it does not take, such as Space, get the
    // base class's handling.
    if (KeyboardFocus::pressOnReturn(this, event)) return;
    QAbstractButton::keyPressEvent(event);
}

void StyledButton::changeEvent(QEvent* event) {
    // paintEvent() picks its branch by the enabled state, so a change of it needs a repaint.
    if (event->type() == QEvent::EnabledChange) update();
    QAbstractButton::changeEvent(event);
}

}  // namespace orvik
