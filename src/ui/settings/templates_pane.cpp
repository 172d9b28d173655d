#include "ui/settings/templates_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "suggestion/template_store.h"
#include "ui/settings/form_section.h"
#include "ui/settings/form_style.h"
#include "ui/settings/grouped_form.h"
#include "ui/settings/template_editor_section.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

// The "Default" badge: accent text on a soft accent capsule.
class CapsuleBadge final : public QLabel {
public:
    CapsuleBadge() {
        setTextFormat(Qt::PlainText);
        setFont(Fonts::system(10, QFont::DemiBold));
        FormStyle::setTextColor(this, Palette::accent);
        setContentsMargins(6, 2, 6, 2);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner block ends this painter before QLabel::paintEvent() opens its own, as a
            // widget can have only one active painter at a time. The capsule comes first so that
            // the text lies on top.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(capsule(rect()), Palette::accentSoft);
        }
        QLabel::paintEvent(event);
    }
};

ButtonStyle editStyle() {
    ButtonStyle style = PlainButtonStyle();
    style.horizontalPadding = 2;
    style.verticalPadding = 2;
    return style;
}

}  // namespace

// One row of the list. It keeps the id of the template it shows, which the pane uses to tell
// whether its rows still match the store. The row does not handle its button: the pane connects
// it.
struct TemplateListRow final : QWidget {
    QString id;
    QLabel* name;
    QLabel* summary;
    StyledButton* edit;

    TemplateListRow() {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        name = FormStyle::makeLabel(Fonts::system(13, QFont::Medium), Palette::textPrimary);
        summary = FormStyle::makeLabel(Fonts::system(11), FormStyle::secondaryText);
        texts->addWidget(name);
        texts->addWidget(summary);
        layout->addLayout(texts, 1);
        edit = new StyledButton(editStyle());
        edit->setLabel({LabelItem::makeSymbol(QStringLiteral("pencil"), 13, QFont::Normal,
                                              Palette::textSecondary)});
        layout->addWidget(edit, 0, Qt::AlignTop);
    }

    // Sets everything that depends on the template or the language, so the same row can be
    // refreshed after a rename or a language change without being rebuilt.
    void present(const NameTemplate& shown) {
        id = shown.id;
        // Template names are the user's own, shown as they are.
        name->setText(shown.displayName());
        summary->setText(shown.fieldSummary());
        const QString help = UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Edit", "Help of a template's edit button"));
        edit->setToolTip(help);
        edit->setAccessibleName(help);
        // Each row has an "Edit": the template tells them apart.
        edit->setAccessibleDescription(shown.displayName());
    }
};

TemplatesPane::TemplatesPane(TemplateStore& store, QWidget* parent)
    : SettingsPane(parent), store_(store) {
    list_ = addSection();

    defaultRow_ = new QWidget;
    auto* defaultLayout = new QHBoxLayout(defaultRow_);
    defaultLayout->setContentsMargins(0, 0, 0, 0);
    defaultLayout->setSpacing(8);
    auto* defaultTexts = new QVBoxLayout;
    defaultTexts->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    defaultTitle_ = FormStyle::makeLabel(Fonts::system(13, QFont::Medium), Palette::textPrimary);
    defaultBadge_ = new CapsuleBadge;
    titleLine->addWidget(defaultTitle_);
    titleLine->addWidget(defaultBadge_, 0, Qt::AlignVCenter);
    titleLine->addStretch(1);
    defaultDetail_ = FormStyle::makeLabel(Fonts::system(11), FormStyle::secondaryText);
    defaultDetail_->setWordWrap(true);
    defaultTexts->addLayout(titleLine);
    defaultTexts->addWidget(defaultDetail_);
    defaultLayout->addLayout(defaultTexts, 1);
    list_->addRow(defaultRow_);

    newRow_ = new QWidget;
    auto* newLayout = new QHBoxLayout(newRow_);
    newLayout->setContentsMargins(0, 0, 0, 0);
    newTemplate_ = new StyledButton(FormStyle::buttonStyle());
    newLayout->addWidget(newTemplate_);
    newLayout->addStretch(1);
    list_->addRow(newRow_);
    connect(newTemplate_, &QAbstractButton::clicked, this, &TemplatesPane::newTemplate);

    // Rows are refreshed first, then the editor, which closes here if its template has left the
    // store.
    connect(&store_, &TemplateStore::templatesChanged, this, [this] {
        showTemplates();
        showEditor();
    });
    showTemplates();
    followLanguage();
}

void TemplatesPane::retranslate() {
    list_->setFooter(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik", "How suggested names are built. Pick one per batch in the main window.",
        "Footer of the template list")));
    defaultTitle_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik", "Default settings", "Template list row: no template, the model decides")));
    defaultBadge_->setText(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Default", "Badge of the default template row")));
    defaultDetail_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik", "No fixed template — the AI picks the best name structure for each file.",
        "Template list: what the default does")));
    newTemplate_->setLabel({LabelItem::makeSymbol(QStringLiteral("plus"), 12),
                            LabelItem::makeText(UILanguage::text(QT_TRANSLATE_NOOP3(
                                "Orvik", "New Template…", "Button: add a naming template")))},
                           5);
    // Built-in names and field labels are in the interface language too.
    showTemplates();
}

void TemplatesPane::showTemplates() {
    const QList<NameTemplate>& templates = store_.templates();
    // Rows are kept when the ids are the same and in the same order, so a rename or a change of
    // fields only updates texts. Otherwise every edit in the open editor would rebuild the whole
    // list. The size is compared first, which keeps templates[i] within range.
    bool sameRows = rows_.size() == templates.size();
    for (qsizetype i = 0; sameRows && i < rows_.size(); ++i)
        sameRows = rows_[i]->id == templates[i].id;
    if (!sameRows) {
        for (TemplateListRow* row : rows_) list_->removeRow(row);
        rows_.clear();
        // Three templates take the indexes 1 to 3, which pushes the "New Template…" row from 1 to
        // 4.
        int index = 1;  // after the default row
        for (const NameTemplate& shown : templates) {
            auto* row = new TemplateListRow;
            // Captured by value below, as the click comes long after this loop's reference has
            // ended.
            const QString id = shown.id;
            connect(row->edit, &QAbstractButton::clicked, this, [this, id] { editTemplate(id); });
            list_->insertRow(index++, row);
            rows_.append(row);
        }
    }
    // Runs for kept and for new rows alike. By now rows_ has one row for each template, in the
    // store's order.
    for (qsizetype i = 0; i < rows_.size(); ++i) rows_[i]->present(templates[i]);
}

// Safe to repeat: with the right editor already open, or none wanted and none open, it changes
// nothing. An id that is not in the store counts as not wanted.
void TemplatesPane::showEditor() {
    const bool wanted = editingID_ && templateWithID(store_.templates(), *editingID_);
    // An editor's template id is fixed at construction, so going to another template takes a new
    // editor.
    if (editor_ && (!wanted || editor_->templateID() != *editingID_)) {
        editor_->hide();
        // Deletion waits for the event loop because this can run inside a signal sent by the
        // editor itself, such as its Done button's click. Hiding takes it off the screen at once,
        // and the pointer is cleared by hand since the object still exists.
        editor_->deleteLater();
        editor_ = nullptr;
    }
    // An editor that stays open needs no refresh here; it listens to the store on its own.
    if (!wanted || editor_) return;
    auto* editor = new TemplateEditorSection(store_, *editingID_);
    connect(editor, &TemplateEditorSection::closeRequested, this, &TemplatesPane::closeEditor);
    form()->insertSection(-1, editor);
    editor_ = editor;
}

// An id the store does not know opens nothing but is remembered, so the editor appears if a later
// change of the store brings that template.
void TemplatesPane::editTemplate(const QString& id) {
    editingID_ = id;
    showEditor();
}

void TemplatesPane::newTemplate() {
    // The new template is shown by the store's change; then it opens.
    const QString id = store_.add({TemplateField::date, TemplateField::title});
    editTemplate(id);
}

void TemplatesPane::closeEditor() {
    // Cleared first, because showEditor() removes the editor only when its template is no longer
    // wanted. After a deletion the editor may already be gone, and then this just forgets the id.
    editingID_.reset();
    showEditor();
}

// Null when no row shows the id.
QAbstractButton* TemplatesPane::editButton(const QString& id) const {
    for (TemplateListRow* row : rows_)
        if (row->id == id) return row->edit;
    return nullptr;
}

// Read from the labels, so this gives the text on screen rather than what the store holds.
QStringList TemplatesPane::rowNames() const {
    QStringList out;
    for (TemplateListRow* row : rows_) out << row->name->text();
    return out;
}

QStringList TemplatesPane::rowSummaries() const {
    QStringList out;
    for (TemplateListRow* row : rows_) out << row->summary->text();
    return out;
}

}  // namespace orvik
