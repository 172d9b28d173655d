#pragma once

#include <QPointer>
#include <QString>

#include "suggestion/filename_language.h"
#include "ui/shared/styled_button.h"

namespace orvik {

class CompatiblePopover;
class RenamerViewModel;
class TemplatePickerPopover;
class TemplateStore;

// The bottom bar's choice of naming template: "Template:", the chosen template's name
// (or "Default") and a chevron; pressing it opens TemplatePickerPopover above it. The
// choice is the view model's selectedTemplateID; the button is disabled while a batch
// runs, and its name follows the store when templates are renamed or deleted.
class TemplatePicker final : public StyledButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplatePicker)
    Q_PROPERTY(bool presented READ isPresented WRITE setPresented NOTIFY presentedChanged)

public:
    TemplatePicker(RenamerViewModel& viewModel, TemplateStore& store, QWidget* parent = nullptr);

    // The chosen template's display name when the store holds it, else "Default".
    QString buttonLabel() const;
    // The preview's language: the fixed filename language, or the system's for System,
    // as it is right now.
    FilenameLanguage filenameLanguage() const;

    bool isPresented() const;
    void setPresented(bool presented);
    void togglePopover();

    CompatiblePopover* popover() const { return popover_; }
    // The open popover's content, else null.
    TemplatePickerPopover* popoverContent() const { return content_; }

signals:
    void presentedChanged(bool presented);

private:
    void refresh();
    void representPopover();

    QPointer<RenamerViewModel> viewModel_;
    QPointer<TemplateStore> store_;
    CompatiblePopover* popover_;
    QPointer<TemplatePickerPopover> content_;
};

}  // namespace orvik
