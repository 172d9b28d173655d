#pragma once

#include <QWidget>

namespace orvik {

class FormSection;
class GroupedForm;

// What every pane of the settings window shares: a grouped form filling the pane, and
// its texts kept in the interface language. A pane stores each change itself the moment
// it is made, so there is no apply or save step, and it is built anew whenever its tab is
// shown.
class SettingsPane : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsPane)

public:
    GroupedForm* form() const { return form_; }

protected:
    explicit SettingsPane(QWidget* parent = nullptr);

    // Sets every fixed text of the pane in the interface language; runs once the pane is
    // built (see followLanguage) and after each change of the language.
    virtual void retranslate() = 0;
    // Call at the end of the derived constructor.
    void followLanguage();

    FormSection* addSection();

private:
    GroupedForm* form_;
};

}  // namespace orvik
