/*
 * Wraps a content widget so that it inherits the interface language's locale and, with the tinted
 * look, the accent colours from this parent.
 */
#include "ui/shared/ui_locale_root.h"

#include <QVBoxLayout>

#include "ui/shared/palette.h"
#include "ui/shared/ui_language.h"

namespace orvik {

UILocaleRoot::UILocaleRoot(QWidget* content, QWidget* parent, Look look)
    : QWidget(parent), content_(content) {
    if (look == Look::tinted) {
        QPalette tint = palette();
        // The Disabled group keeps the colours it had.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            tint.setColor(group, QPalette::Highlight, Palette::accent);
            tint.setColor(group, QPalette::HighlightedText, Palette::onAccent);
            tint.setColor(group, QPalette::Link, Palette::accent);
        }
        setPalette(tint);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Also makes this widget the content's parent, and so its owner.
    layout->addWidget(content_);
    UILanguage& language = UILanguage::shared();
    // Set once by hand, since the signal reports only later changes.
    setLocale(language.locale());
    connect(&language, &UILanguage::localeChanged, this,
            [this](const QLocale& locale) { setLocale(locale); });
}

}  // namespace orvik
