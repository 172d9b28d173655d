#pragma once

#include "ui/settings/settings_pane.h"
#include "ui/shared/option_picker.h"

class QLabel;

namespace orvik {

class LabeledRow;

// The Language tab: the interface language, stored under "uiLanguage" the moment it is
// chosen; every open view follows at once, with no apply step.
class LanguagePane final : public SettingsPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguagePane)

public:
    using Picker = OptionPicker<QString>;

    explicit LanguagePane(QWidget* parent = nullptr);

    Picker* interfaceLanguagePicker() const { return picker_; }

protected:
    void retranslate() override;

private:
    QList<Picker::Option> options() const;

    LabeledRow* row_;
    Picker* picker_;
    QLabel* note_;
};

}  // namespace orvik
