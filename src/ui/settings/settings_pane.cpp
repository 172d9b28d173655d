/*
 * Fills a settings tab with one grouped form, to which the subclass adds its sections.
 */
#include "ui/settings/settings_pane.h"

#include <QVBoxLayout>

#include "ui/settings/grouped_form.h"
#include "ui/shared/ui_language.h"

namespace orvik {

SettingsPane::SettingsPane(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    form_ = new GroupedForm(this);
    layout->addWidget(form_);
}

// For the end of a subclass's constructor: during this class's own, retranslate() would not reach
// the override.
void SettingsPane::followLanguage() {
    UILanguage::retranslate(this, [this] { retranslate(); });
}

FormSection* SettingsPane::addSection() { return form_->addSection(); }

}  // namespace orvik
