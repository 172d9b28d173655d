#include "ui/shared/button_style.h"

#include <QPainter>

#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"

namespace orvik {

void ButtonStyle::paintBackground(QPainter& painter, const QRectF& rect, bool pressed) const {
    if (shape == Shape::none) return;
    const std::optional<QColor>& color = pressed && pressedFill ? pressedFill : fill;
    QPainterPath path = shape == Shape::capsule ? capsule(rect) : roundedRect(rect, cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (color) painter.fillPath(path, *color);
    if (border) {
        // Inside the shape: half a point in from its edge.
        const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath line = shape == Shape::capsule
                                      ? capsule(inner)
                                      : roundedRect(inner, std::max(0.0, cornerRadius - 0.5));
        painter.setPen(QPen(*border, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
    }
    painter.restore();
}

PrimaryButtonStyle::PrimaryButtonStyle() {
    font = Fonts::system(14, QFont::Medium);
    textColor = Palette::onAccent;
    horizontalPadding = 16;
    verticalPadding = 6;
    fill = Palette::accent;
    pressedFill = Palette::accentPressed;
    shape = Shape::roundedRect;
    cornerRadius = 6;
}

PrimaryPillButtonStyle::PrimaryPillButtonStyle() {
    font = Fonts::system(14, QFont::Medium);
    textColor = Palette::onAccent;
    horizontalPadding = 18;
    verticalPadding = 7;
    fill = Palette::accent;
    pressedFill = Palette::accentPressed;
    shape = Shape::capsule;
}

SecondaryButtonStyle::SecondaryButtonStyle() {
    font = Fonts::system(14, QFont::Normal);
    textColor = Palette::textPrimary;
    horizontalPadding = 12;
    verticalPadding = 6;
    fill = Palette::surface;
    pressedFill = Palette::surfaceHover;
    shape = Shape::roundedRect;
    cornerRadius = 5;
    border = Palette::border;
}

PlainButtonStyle::PlainButtonStyle() {
    font = Fonts::system(13, QFont::Normal);
    textColor = Palette::textPrimary;
}

}  // namespace orvik
