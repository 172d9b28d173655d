#pragma once

#include <QColor>
#include <QFont>

#include "ui/shared/button_style.h"

class QLabel;
class QWidget;

namespace orvik {

// The look of the settings' grouped forms: white cards with a light outline on the
// window's surface, a section header above each card and a footer below it, rows with a
// leading label and a trailing control.
namespace FormStyle {

// The platform's secondary label colour (black at half strength), which the forms use for
// subtitles, footers and notes where the design asks for the system's secondary style
// rather than a palette colour.
inline constexpr QColor secondaryText{0, 0, 0, 128};

// The card behind a section's rows: the lightest colour of the palette, so that it stands
// off the surface, with the palette's border and a divider between rows.
QColor cardFill();
inline constexpr qreal kCardRadius = 7;
inline constexpr int kRowPaddingH = 12;
inline constexpr int kRowPaddingV = 8;
inline constexpr int kRowMinimumHeight = 36;

QFont headerFont();
QFont footerFont();  // 11 pt
QFont rowFont();     // 13 pt, the label and the text of plain rows
QFont subtitleFont();

enum class ButtonRole { normal, destructive };
enum class ControlSize { regular, small };

// The form's default push button: outlined like the secondary button, at the form's text
// size; a destructive one has its title in the palette's error colour.
ButtonStyle buttonStyle(ButtonRole role = ButtonRole::normal,
                        ControlSize size = ControlSize::regular);

// A label in `font` and `color`, text taken as plain text.
QLabel* makeLabel(const QFont& font, const QColor& color, QWidget* parent = nullptr);
void setTextColor(QWidget* widget, const QColor& color);

}  // namespace FormStyle
}  // namespace orvik
