#pragma once

#include "ui/settings/settings_pane.h"

namespace orvik {

class FormSection;
class SwitchToggle;

// The Tags tab: whether suggestions also bring keyword tags, written as file tags on
// rename ("writeFinderTags"). Batches read the setting when they start.
class TagsPane final : public SettingsPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TagsPane)

public:
    explicit TagsPane(QWidget* parent = nullptr);

    SwitchToggle* tagsSwitch() const { return switch_; }

protected:
    void retranslate() override;

private:
    FormSection* section_;
    SwitchToggle* switch_;
};

}  // namespace orvik
