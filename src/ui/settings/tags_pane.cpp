/*
 * Binds one switch to the writeFinderTags setting in both directions: a toggle writes the setting,
 * and a change reported by Defaults sets the switch. The write is skipped when both already agree,
 * which keeps the two connections from chasing each other.
 */
#include "ui/settings/tags_pane.h"

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "ui/settings/form_section.h"
#include "ui/settings/switch_toggle.h"
#include "ui/shared/ui_language.h"

namespace orvik {

TagsPane::TagsPane(QWidget* parent) : SettingsPane(parent) {
    section_ = addSection();
    switch_ = new SwitchToggle;
    section_->addRow(switch_);

    Defaults& defaults = Defaults::standard();
    // Set before toggled is connected, so showing the stored value does not count as a change.
    switch_->setChecked(defaults.flag(SettingsKey::writeFinderTags));
    // Toggled, not clicked: an assistive tool's toggle action changes the switch without a
    // click. Following the setting back toggles it too, and then nothing differs.
    connect(switch_, &QAbstractButton::toggled, this, [](bool on) {
        if (Defaults::standard().flag(SettingsKey::writeFinderTags) != on)
            Defaults::standard().setFlag(SettingsKey::writeFinderTags, on);
    });
    connect(&defaults, &Defaults::changed, this, [this](const QString& key) {
        if (key == SettingsKey::writeFinderTags.key)
            switch_->setChecked(Defaults::standard().flag(SettingsKey::writeFinderTags));
    });
    // Last, because retranslate uses section_ and switch_, and because a virtual call reaches this
    // override only after the base constructor has finished.
    followLanguage();
}

void TagsPane::retranslate() {
    switch_->setText(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Add Finder tags to renamed files", "Settings switch")));
    section_->setFooter(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik",
        "When on, Orvik suggests a few keyword tags for each file and writes them as Finder tags "
        "when you rename. You'll see the tags before they're applied.",
        "Footer of the Tags settings")));
}

}  // namespace orvik
