/*
 * Wraps a content widget without margins and sets its own locale, which Qt hands down to the child
 * widgets that set none themselves.
 */
#include "ui/ui_locale_root.h"

#include <QVBoxLayout>

#include "ui/ui_language.h"

namespace orvik {

UILocaleRoot::UILocaleRoot(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content_);
    UILanguage& language = UILanguage::shared();
    // The signal tells only of later changes, so the present locale is set here.
    setLocale(language.locale());
    connect(&language, &UILanguage::localeChanged, this,
            [this](const QLocale& locale) { setLocale(locale); });
}

}  // namespace orvik
