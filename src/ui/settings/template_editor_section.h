#pragma once

#include <QPointer>
#include <optional>

#include "suggestion/name_template.h"
#include "ui/settings/form_section.h"
#include "ui/shared/sheet_host.h"

class QLabel;

namespace orvik {

class CompatiblePopover;
class FieldChipRow;
class FormTextField;
class LabeledRow;
class StyledButton;
class TemplateStore;

// Edits one naming template in place, as a further section of the Templates pane: its name
// (user templates only), its fields as chips that are reordered by dragging, removed and
// added, a preview of an example name, and deletion (user templates only) after a
// confirmation. It holds no copy of the template: every read and every change starts from
// the store's current list, and every change is written to the store at once.
class TemplateEditorSection final : public FormSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplateEditorSection)

public:
    TemplateEditorSection(TemplateStore& store, QString templateID, QWidget* parent = nullptr);

    QString templateID() const { return templateID_; }
    // The stored template with the id; the built-in invoice template when there is none.
    NameTemplate edited() const;
    bool isBuiltIn() const { return NameTemplate::isBuiltInID(templateID_); }

    // The name exactly as typed (a cleared field stores the empty name).
    void setName(const QString& name);
    void removeField(TemplateField field);
    void addField(TemplateField field);
    // Every field not in the template, in the order fields are offered.
    QList<TemplateField> missingFields() const;
    // Puts `field` directly before `target`, or at the end without one.
    void moveField(TemplateField field, std::optional<TemplateField> target);
    // The reordering rule: the fields with every `field` taken out and put back directly
    // before the first `target`, or at the end when there is no target or it is not in the
    // shortened list. Nothing (no change, nothing written) when `target` is `field`.
    static std::optional<QList<TemplateField>> reordered(QList<TemplateField> fields,
                                                         TemplateField field,
                                                         std::optional<TemplateField> target);

    // "Delete Template…": asks first; "Delete" removes the template and closes the editor.
    void confirmDelete();

    QLabel* headerTitle() const { return headerName_; }
    FormTextField* nameField() const { return nameField_; }
    FieldChipRow* chipRow() const { return chipRow_; }
    CompatiblePopover* addFieldPopover() const { return addFieldPopover_; }
    QLabel* preview() const { return preview_; }
    StyledButton* deleteButton() const { return delete_; }
    StyledButton* doneButton() const { return done_; }
    ConfirmationSheet* confirmation() const { return confirmation_; }

signals:
    // "Done", or the template deleted: the pane closes the editor.
    void closeRequested();

private:
    void retranslate();
    void showTemplate();
    void writeFields(const QList<TemplateField>& fields);
    QWidget* buildAddFieldPopover();

    TemplateStore& store_;
    const QString templateID_;
    QLabel* headerEdit_;
    QLabel* headerName_;
    LabeledRow* nameRow_ = nullptr;
    FormTextField* nameField_ = nullptr;
    FieldChipRow* chipRow_;
    CompatiblePopover* addFieldPopover_;
    LabeledRow* previewRow_;
    QLabel* preview_;
    StyledButton* delete_ = nullptr;
    StyledButton* done_;
    QList<TemplateField> shownFields_;
    QPointer<ConfirmationSheet> confirmation_;
};

}  // namespace orvik
