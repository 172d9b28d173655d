/*
 * Styles a line edit through a style sheet filled from palette colours, and sets the placeholder
 * colour separately through the widget's palette.
 */
#include "ui/settings/form_text_field.h"

#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"

namespace orvik {

FormTextField::FormTextField(qreal fontPoints, QWidget* parent) : QLineEdit(parent) {
    setFont(Fonts::system(fontPoints));
    setFrame(false);
    // The single arg() call fills %1 to %5 in the order given. name() yields #rrggbb, so an alpha
    // channel in one of these colours would not come through.
    setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                 " border-radius: 5px; padding: 4px 6px;"
                                 " selection-background-color: %4; selection-color: %5; }")
                      .arg(Palette::popoverBackground.name(), Palette::textPrimary.name(),
                           Palette::border.name(), Palette::accent.name(),
                           Palette::onAccent.name()));
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, Palette::textTertiary);
    setPalette(p);
}

void FormTextField::setPrompt(const QString& placeholder) {
    setPlaceholderText(placeholder);
    setAccessibleName(placeholder);
}

}  // namespace orvik
