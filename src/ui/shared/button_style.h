#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <optional>

class QPainter;

namespace orvik {

// How a styled button draws itself: the font and colour its label starts from, the
// padding around the label, and the fill behind it (another fill while pressed). There
// is no hover or focus look; a disabled button is drawn whole at half opacity.
class ButtonStyle {
public:
    enum class Shape { none, roundedRect, capsule };

    QFont font;
    QColor textColor;
    qreal horizontalPadding = 0;
    qreal verticalPadding = 0;
    std::optional<QColor> fill;
    std::optional<QColor> pressedFill;
    Shape shape = Shape::none;
    qreal cornerRadius = 0;
    // A 1-point line drawn inside the shape.
    std::optional<QColor> border;
    qreal disabledOpacity = 0.5;

    QMarginsF padding() const {
        return {horizontalPadding, verticalPadding, horizontalPadding, verticalPadding};
    }

    // The fill, then the border, in `rect`. A disabled button never shows its pressed
    // fill, as it cannot be pressed.
    void paintBackground(QPainter& painter, const QRectF& rect, bool pressed) const;
};

// The filled accent button.
class PrimaryButtonStyle : public ButtonStyle {
public:
    PrimaryButtonStyle();
};

// The primary button in a capsule.
class PrimaryPillButtonStyle : public ButtonStyle {
public:
    PrimaryPillButtonStyle();
};

// The outlined light button.
class SecondaryButtonStyle : public ButtonStyle {
public:
    SecondaryButtonStyle();
};

// No bezel and no background: only the label, in the system font at 13 pt.
class PlainButtonStyle : public ButtonStyle {
public:
    PlainButtonStyle();
};

}  // namespace orvik
