#pragma once

#include <QPointer>
#include <optional>

#include "ui/settings/settings_pane.h"
#include "ui/settings/template_editor_section.h"

class QAbstractButton;
class QLabel;

namespace orvik {

class FormSection;
class StyledButton;
class TemplateListRow;
class TemplateStore;

// The Templates tab: the default of using no template, the store's templates in order,
// each with its edit button, "New Template…", and below the list the editor of the one
// template being edited. The list follows every change of the store.
class TemplatesPane final : public SettingsPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplatesPane)

public:
    explicit TemplatesPane(TemplateStore& store, QWidget* parent = nullptr);

    std::optional<QString> editingID() const { return editingID_; }
    // Opens the editor on the template, in place of any other.
    void editTemplate(const QString& id);
    // Adds a template of the fields date and title and opens it.
    void newTemplate();
    void closeEditor();

    // Shown only while the edited template is in the store.
    TemplateEditorSection* editor() const { return editor_; }
    // The edit button of the first row showing the template.
    QAbstractButton* editButton(const QString& id) const;
    // The name and the field summary of each template row, in list order.
    QStringList rowNames() const;
    QStringList rowSummaries() const;
    StyledButton* newTemplateButton() const { return newTemplate_; }

protected:
    void retranslate() override;

private:
    void showTemplates();
    void showEditor();

    TemplateStore& store_;
    std::optional<QString> editingID_;
    FormSection* list_;
    QWidget* defaultRow_;
    QLabel* defaultTitle_;
    QLabel* defaultBadge_;
    QLabel* defaultDetail_;
    QList<TemplateListRow*> rows_;
    QWidget* newRow_;
    StyledButton* newTemplate_;
    QPointer<TemplateEditorSection> editor_;
};

}  // namespace orvik
