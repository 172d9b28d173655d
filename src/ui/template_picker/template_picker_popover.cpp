/*
 * Lays out the picker's popover and keeps it in step with the template store, the view model and
 * the interface language. rebuildRows() makes one row per template and calls refreshSelection(),
 * which marks the chosen row and calls refreshPreview(), so entering at one step brings the later
 * ones up to date. A click on a row only writes to the view model; the mark moves when its
 * selection signal comes back. templateRows_ and rowIDs_ are parallel lists and have to change
 * together.
 */
#include "ui/template_picker/template_picker_popover.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "suggestion/template_store.h"
#include "ui/shared/app_ui_state.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/popover_picker_row.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

// Changes a copy of the widget's own palette, so its other colours are kept. WindowText is the
// role a label draws its text in.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// The section-heading style: small, spaced, shown upper-cased, padded 10 at the sides.
QLabel* sectionHeader() {
    auto* label = new QLabel;
    QFont font = Fonts::system(11, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    // The font does the upper-casing, so the label's text() stays as translated.
    font.setCapitalization(QFont::AllUppercase);
    label->setFont(font);
    setTextColor(label, Palette::textTertiary);
    label->setContentsMargins(10, 0, 10, 0);
    return label;
}

// A line one pixel high that takes the width its layout gives it, drawn as a filled background
// instead of a frame.
class Divider final : public QFrame {
public:
    Divider() {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Without this a child widget leaves its background unpainted, and the Window colour set
        // below would not show.
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Palette::divider);
        setPalette(palette);
    }
};

}  // namespace

TemplatePickerPopover::TemplatePickerPopover(RenamerViewModel& viewModel, TemplateStore& store,
                                             QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), store_(&store) {
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(2);

    heading_ = sectionHeader();
    layout->addWidget(heading_);
    layout->addSpacing(4);

    defaultRow_ = new PopoverPickerRow(PopoverPickerRow::Selection::unselected, QString(),
                                       QString(), PopoverPickerRow::Mark::none);
    layout->addWidget(defaultRow_);
    // Choosing no template is stored as an empty optional, not as an id of its own.
    connect(defaultRow_, &QAbstractButton::clicked, this, [this] {
        if (viewModel_) viewModel_->setSelectedTemplateID(std::nullopt);
    });
    // The template rows get a layout of their own, so they can be thrown away and added again
    // without disturbing the default row above or the divider below.
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(2);
    layout->addLayout(rowsLayout_);

    layout->addSpacing(6);
    layout->addWidget(new Divider);
    layout->addSpacing(6);

    auto* previewRow = new QHBoxLayout;
    // The heading brings its own inset of 10 on the left; the row adds the same on the right for
    // the button.
    previewRow->setContentsMargins(0, 0, 10, 0);
    previewHeading_ = sectionHeader();
    previewRow->addWidget(previewHeading_, 0, Qt::AlignVCenter);
    previewRow->addStretch(1);
    PlainButtonStyle editStyle;
    editStyle.font = Fonts::system(11);
    editStyle.textColor = Palette::accent;
    // The typed pointer is kept for the function below: editButton_ is a QAbstractButton, which
    // has no setLabel.
    auto* edit = new StyledButton(editStyle);
    editButton_ = edit;
    previewRow->addWidget(edit, 0, Qt::AlignVCenter);
    layout->addLayout(previewRow);
    connect(edit, &QAbstractButton::clicked, this, &TemplatePickerPopover::openTemplateSettings);

    example_ = new QLabel;
    example_->setFont(Fonts::monospaced(12));
    setTextColor(example_, Palette::textSecondary);
    example_->setContentsMargins(10, 0, 10, 0);
    example_->setWordWrap(true);
    // Keeps a name that looks like markup from being read as rich text.
    example_->setTextFormat(Qt::PlainText);
    layout->addWidget(example_);

    // Runs at once and so fills in the first texts and rows. It has to come after the rows'
    // layout, the default row and the example label exist, because rebuildRows() reaches all of
    // them.
    UILanguage::retranslate(this, [this, edit] {
        heading_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Choose template", "Heading of the template picker's popover")));
        previewHeading_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Preview", "Template picker: heading above the example file name")));
        defaultRow_->setName(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Default settings", "Template picker: the choice of no template")));
        defaultRow_->setDetail(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "The AI picks the name structure",
                               "Template picker: what choosing no template means")));
        // Neither piece has a colour of its own, so both take the accent colour of editStyle.
        edit->setLabel({LabelItem::makeSymbol(QStringLiteral("pencil"), 11),
                        LabelItem::makeText(UILanguage::text(QT_TRANSLATE_NOOP3(
                            "Orvik", "Edit", "Template picker: opens the template settings")))},
                       4);
        // A row is given its name and summary when it is made, so new texts mean new rows.
        rebuildRows();
    });

    connect(&store, &TemplateStore::templatesChanged, this, [this] {
        rebuildRows();
        // Sent after the rebuild, so whoever repositions the popover finds the new rows in place.
        emit contentResized();
    });
    connect(&viewModel, &RenamerViewModel::selectedTemplateIDChanged, this,
            &TemplatePickerPopover::refreshSelection);
    connect(&viewModel, &RenamerViewModel::filenameLanguageOptionChanged, this,
            &TemplatePickerPopover::refreshPreview);
}

void TemplatePickerPopover::rebuildRows() {
    // Deleting a row also takes it out of the layout and ends its connections. The list holds
    // dangling pointers until it is cleared on the next line.
    for (PopoverPickerRow* row : templateRows_) delete row;
    templateRows_.clear();
    rowIDs_.clear();
    if (store_) {
        for (const NameTemplate& nameTemplate : store_->templates()) {
            auto* row = new PopoverPickerRow(
                PopoverPickerRow::Selection::unselected, nameTemplate.displayName(),
                nameTemplate.fieldSummary(), PopoverPickerRow::Mark::none, this);
            // Copied into the slot by value, because the loop's reference is gone by the time the
            // row is clicked.
            const QString id = nameTemplate.id;
            connect(row, &QAbstractButton::clicked, this, [this, id] {
                if (viewModel_) viewModel_->setSelectedTemplateID(id);
            });
            rowsLayout_->addWidget(row);
            templateRows_.append(row);
            rowIDs_.append(id);
        }
    }
    // New rows start unselected, so the mark has to be set again; this also renews the preview, as
    // the chosen template's fields may have changed.
    refreshSelection();
}

void TemplatePickerPopover::refreshSelection() {
    const std::optional<QString> selection =
        viewModel_ ? viewModel_->selectedTemplateID() : std::nullopt;
    // With rows "a" and "b": no selection marks the default row, "b" marks the second template
    // row, and a deleted "c" marks neither a template row nor the default one.
    defaultRow_->setSelected(!selection.has_value());
    // Exact text comparison; an id the store no longer holds selects no row at all.
    for (qsizetype i = 0; i < templateRows_.size(); ++i)
        templateRows_[i]->setSelected(selection && *selection == rowIDs_[i]);
    refreshPreview();
}

// Returns a copy, so the caller does not depend on the store's list. For an id the store has lost,
// the preview falls back to the invoice template although no row is marked.
NameTemplate TemplatePickerPopover::previewedTemplate() const {
    const std::optional<QString> selection =
        viewModel_ ? viewModel_->selectedTemplateID() : std::nullopt;
    if (selection && store_)
        if (std::optional<NameTemplate> found = templateWithID(store_->templates(), *selection))
            return *found;
    // Looked up among the built-ins, so changes in the store do not matter here. That list must
    // keep an entry with the id "invoice", since the result is dereferenced directly.
    return *templateWithID(NameTemplate::builtIns(), QStringLiteral("invoice"));
}

void TemplatePickerPopover::refreshPreview() {
    // Resolved anew on each call instead of being kept, so the example uses the language that
    // holds at that moment.
    const FilenameLanguage language =
        viewModel_ ? viewModel_->filenameLanguageOption().resolved() : FilenameLanguage::auto_;
    example_->setText(exampleFilename(language, previewedTemplate().fields));
}

QString TemplatePickerPopover::exampleText() const { return example_->text(); }

void TemplatePickerPopover::openTemplateSettings() {
    // Stored before the sheet is asked for, so the choice of tab is already there when the
    // settings open.
    Defaults::standard().setString(SettingsKey::settingsSelectedTab, QStringLiteral("templates"));
    // The handler may close the popover that holds this widget, so the line after it uses no
    // member.
    emit dismissRequested();
    AppUIState::shared().setShowingSettings(true);
}

}  // namespace orvik
