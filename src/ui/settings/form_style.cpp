/*
 * Supplies the fonts, colours, button styles and labels that the settings forms are built from.
 * Fonts and styles are returned by value, so a caller can adjust its own copy. Text colour goes
 * through the widget's palette rather than a style sheet.
 */
#include "ui/settings/form_style.h"

#include <QLabel>

#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"

namespace orvik::FormStyle {

QColor cardFill() { return Palette::popoverBackground; }

QFont headerFont() { return Fonts::system(13, QFont::DemiBold); }
QFont footerFont() { return Fonts::system(11); }
QFont rowFont() { return Fonts::system(13); }
QFont subtitleFont() { return Fonts::system(11); }

ButtonStyle buttonStyle(ButtonRole role, ControlSize size) {
    // Both sizes start from the secondary style, and whatever is not set below keeps that style's
    // value.
    ButtonStyle style = SecondaryButtonStyle();
    if (size == ControlSize::small) {
        style.font = Fonts::system(11);
        style.horizontalPadding = 8;
        style.verticalPadding = 3;
        style.cornerRadius = 4;
    } else {
        style.font = Fonts::system(13);
        style.horizontalPadding = 10;
        style.verticalPadding = 4;
    }
    if (role == ButtonRole::destructive) style.textColor = Palette::errorText;
    return style;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    // All three groups are set, so the colour stays the same when the window loses focus or the
    // widget is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, color);
    widget->setPalette(palette);
}

QLabel* makeLabel(const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}

}  // namespace orvik::FormStyle
