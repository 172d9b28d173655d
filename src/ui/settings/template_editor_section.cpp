/*
 * Edits one naming template in place, with the store holding the only copy that counts. Each edit
 * reads the template afresh through edited(), changes one part and writes it back with
 * store_.update; templatesChanged then runs showTemplate, which refreshes the header, name field,
 * chips and preview. A built-in template gets no name field and no delete button, so later code
 * checks for those before using them. Deleting goes through a confirmation sheet and ends by
 * asking for the editor to be closed.
 */
#include "ui/settings/template_editor_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui_language_bundle.h"
#include "suggestion/filename_language.h"
#include "suggestion/template_store.h"
#include "ui/settings/field_chip.h"
#include "ui/settings/field_chip_row.h"
#include "ui/settings/form_style.h"
#include "ui/settings/form_text_field.h"
#include "ui/settings/labeled_row.h"
#include "ui/shared/compatible_popover.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/popover_picker_row.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

constexpr int kPopoverMinimumWidth = 140;

}  // namespace

TemplateEditorSection::TemplateEditorSection(TemplateStore& store, QString templateID,
                                             QWidget* parent)
    : FormSection(parent), store_(store), templateID_(std::move(templateID)) {
    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(4);
    headerEdit_ = FormStyle::makeLabel(FormStyle::headerFont(), Palette::textPrimary);
    QLabel* dot = FormStyle::makeLabel(FormStyle::headerFont(), Palette::textPrimary);
    // The separator is the same in every language, so it is set once here and not in retranslate.
    dot->setText(QStringLiteral("\u00B7"));
    headerName_ = FormStyle::makeLabel(FormStyle::headerFont(), Palette::textPrimary);
    headerLayout->addWidget(headerEdit_);
    headerLayout->addWidget(dot);
    headerLayout->addWidget(headerName_);
    headerLayout->addStretch(1);
    setHeaderWidget(header);

    if (!isBuiltIn()) {
        nameField_ = new FormTextField(13);
        nameRow_ = new LabeledRow;
        nameRow_->setControl(nameField_, LabeledRow::Placement::fill);
        addRow(nameRow_);
        // Every change, not only typing: a paste or an assistive tool sets the text too.
        // The field showing the stored name again writes nothing.
        connect(nameField_, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (edited().name.value_or(QString()) != text) setName(text);
        });
    }

    chipRow_ = new FieldChipRow;
    addRow(chipRow_);
    connect(chipRow_, &FieldChipRow::removeRequested, this, &TemplateEditorSection::removeField);
    connect(chipRow_, &FieldChipRow::fieldDropped, this,
            [this](TemplateField dragged, TemplateField target) { moveField(dragged, target); });
    // No target stands for the end of the list; reordered then appends the field.
    connect(chipRow_, &FieldChipRow::fieldDroppedAtEnd, this,
            [this](TemplateField dragged) { moveField(dragged, std::nullopt); });
    StyledButton* addField = chipRow_->addFieldButton();
    // The popover gets a function rather than a finished widget, so its list can be made from the
    // fields missing at that moment instead of those missing now.
    addFieldPopover_ = compatiblePopover(addField, popoverBoundsAnchor(addField), Qt::BottomEdge,
                                         [this] { return buildAddFieldPopover(); });
    connect(addField, &QAbstractButton::clicked, this,
            [this] { addFieldPopover_->setPresented(true); });

    preview_ = FormStyle::makeLabel(Fonts::monospaced(12), Palette::textSecondary);
    preview_->setWordWrap(true);
    preview_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    preview_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    previewRow_ = new LabeledRow;
    previewRow_->setControl(preview_, LabeledRow::Placement::fill);
    addRow(previewRow_);

    auto* buttons = new QWidget;
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    if (!isBuiltIn()) {
        delete_ = new StyledButton(FormStyle::buttonStyle(FormStyle::ButtonRole::destructive));
        buttonLayout->addWidget(delete_);
        connect(delete_, &QAbstractButton::clicked, this, &TemplateEditorSection::confirmDelete);
    }
    buttonLayout->addStretch(1);
    done_ = new StyledButton(FormStyle::buttonStyle());
    buttonLayout->addWidget(done_);
    connect(done_, &QAbstractButton::clicked, this, &TemplateEditorSection::closeRequested);
    addRow(buttons);

    // This is how the editor's own writes come back to the screen too: setName and writeFields
    // update the store and touch no widget.
    connect(&store_, &TemplateStore::templatesChanged, this, &TemplateEditorSection::showTemplate);
    // Comes after all rows are built, since retranslate and the showTemplate call at its end use
    // them.
    UILanguage::retranslate(this, [this] { retranslate(); });
}

// Returns a copy, so changes to it count only once they are passed to store_.update. If the id is
// no longer in the store, as right after a deletion, the first built-in template stands in and
// callers need no case for a missing one.
NameTemplate TemplateEditorSection::edited() const {
    if (std::optional<NameTemplate> stored = templateWithID(store_.templates(), templateID_))
        return *stored;
    return NameTemplate::builtIns().first();
}

void TemplateEditorSection::retranslate() {
    headerEdit_->setText(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Edit", "Header of the template editor")));
    if (nameRow_) {
        nameRow_->setTitle(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Name", "Template editor row: the template's name")));
        // The field has no text of its own to be read out by, so it takes the row's title and
        // changes language with it.
        nameField_->setAccessibleName(nameRow_->titleLabel()->text());
        nameField_->setPlaceholderText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Untitled", "Placeholder of the template name field")));
    }
    previewRow_->setTitle(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Preview", "Template editor row: an example file name")));
    if (delete_)
        delete_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Delete Template…", "Button: delete the naming template being edited")));
    done_->setText(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Done", "Button: close the template editor")));
    chipRow_->retranslate();
    // Renews the header name and the preview along with the fixed texts. It is also the
    // constructor's only route to the first content, as it does not call showTemplate itself.
    showTemplate();
}

// Makes the widgets match the stored template. It runs after every change of the store, including
// each letter typed here, so it leaves alone what is already right: setting the field's text again
// would move the cursor while the user types.
void TemplateEditorSection::showTemplate() {
    const NameTemplate shown = edited();
    headerName_->setText(shown.displayName());
    if (nameField_) {
        const QString name = shown.name.value_or(QString());
        // Only a change from elsewhere reaches the field; typing already shows itself.
        if (nameField_->text() != name) nameField_->setText(name);
    }
    // Typing a name arrives here with the same fields, and then the chips stay as they are. The
    // count catches a chip row that does not match although the remembered list does.
    if (shown.fields != shownFields_ || chipRow_->chips().size() != shown.fields.size()) {
        shownFields_ = shown.fields;
        chipRow_->setFields(shown.fields);
    }
    preview_->setText(exampleFilename(systemDefault(), shown.fields));
}

// An emptied field stores an empty name, not an absent one. The comparisons here treat both alike
// through value_or.
void TemplateEditorSection::setName(const QString& name) {
    NameTemplate changed = edited();
    changed.name = name;
    store_.update(changed);
}

void TemplateEditorSection::writeFields(const QList<TemplateField>& fields) {
    NameTemplate changed = edited();
    changed.fields = fields;
    store_.update(changed);
}

void TemplateEditorSection::removeField(TemplateField field) {
    QList<TemplateField> fields = edited().fields;
    // No minimum is kept: removing the last field writes an empty list.
    fields.removeAll(field);
    writeFields(fields);
}

// Appends without looking for a duplicate. The caller must offer only fields not yet in use, which
// the popover does by listing missingFields.
void TemplateEditorSection::addField(TemplateField field) {
    QList<TemplateField> fields = edited().fields;
    fields.append(field);
    writeFields(fields);
    addFieldPopover_->setPresented(false);
}

// The result follows the order of allTemplateFields, not that of the template, so the popover
// lists fields in a steady order.
QList<TemplateField> TemplateEditorSection::missingFields() const {
    const QList<TemplateField> fields = edited().fields;
    QList<TemplateField> missing;
    for (TemplateField field : allTemplateFields)
        if (!fields.contains(field)) missing.append(field);
    return missing;
}

// Works on its own copy of the list and returns it with the field placed directly before the
// target, or at the end when there is no target or the target is not in the list. A field dropped
// on itself gives nullopt, which tells moveField to write nothing.
std::optional<QList<TemplateField>> TemplateEditorSection::reordered(
    QList<TemplateField> fields, TemplateField field, std::optional<TemplateField> target) {
    if (target && *target == field) return std::nullopt;
    fields.removeAll(field);
    // Looked up after the removal, which shifts the later fields. In A, B, C, D, moving A onto C
    // leaves B, C, D with C at 1, giving B, A, C, D; the index from before, 2, would put A behind
    // C.
    const qsizetype at = target ? fields.indexOf(*target) : -1;
    if (at >= 0)
        fields.insert(at, field);
    else
        fields.append(field);
    return fields;
}

void TemplateEditorSection::moveField(TemplateField field, std::optional<TemplateField> target) {
    if (std::optional<QList<TemplateField>> fields = reordered(edited().fields, field, target))
        writeFields(*fields);
}

// Makes the popover's content, one row for each missing field. A click goes through addField,
// which writes the template and then closes the popover.
QWidget* TemplateEditorSection::buildAddFieldPopover() {
    auto* content = new QWidget;
    content->setMinimumWidth(kPopoverMinimumWidth);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(2);
    for (TemplateField field : missingFields()) {
        auto* row = new PopoverPickerRow(PopoverPickerRow::Selection::unselected, label(field),
                                         std::nullopt, PopoverPickerRow::Mark::none, content);
        row->setKind(PopoverPickerRow::Kind::action);
        connect(row, &QAbstractButton::clicked, this, [this, field] { addField(field); });
        layout->addWidget(row);
    }
    layout->addStretch(1);
    return content;
}

void TemplateEditorSection::confirmDelete() {
    // While confirmation_ is set, another click on the delete button does not present a second
    // sheet.
    if (confirmation_) return;
    // Built in code, so looked up the way texts outside views are.
    auto* sheet = new ConfirmationSheet(
        localized(QT_TRANSLATE_NOOP3("Orvik", "Delete Template…",
                                     "Title of the confirmation before deleting a template")),
        localized(QT_TRANSLATE_NOOP3("Orvik", "Delete",
                                     "Confirmation button: delete the naming template")),
        localized(QT_TRANSLATE_NOOP3("Orvik", "Cancel",
                                     "Confirmation button: keep the naming template")));
    confirmation_ = sheet;
    // Only confirming touches the store, so cancelling needs no handler here.
    connect(sheet, &ConfirmationSheet::confirmed, this, [this] {
        // The deletion can refresh this editor before it is closed, when its id is already gone;
        // the fallback in edited() covers that moment.
        store_.deleteTemplate(templateID_);
        emit closeRequested();
    });
    SheetHost::of(this)->present(sheet);
}

}  // namespace orvik
