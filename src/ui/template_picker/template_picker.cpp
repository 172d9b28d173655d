/*
 * Shows the selected template on a button and drives the popover that offers the choices. Changes
 * of the selection, the store or the interface language all end in refresh(), which asks
 * buttonLabel() again and replaces the label. A click and the content's dismiss request both go
 * through setPresented(); the popover itself holds the open state, and its signal is passed on as
 * presentedChanged.
 */
#include "ui/template_picker/template_picker.h"

#include "suggestion/template_store.h"
#include "ui/shared/compatible_popover.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/ui_language.h"
#include "ui/template_picker/template_picker_popover.h"
#include "workflow/renamer_view_model.h"

namespace orvik {

TemplatePicker::TemplatePicker(RenamerViewModel& viewModel, TemplateStore& store, QWidget* parent)
    : StyledButton(PlainButtonStyle(), {}, parent), viewModel_(&viewModel), store_(&store) {
    // Above the button, which sits at the bottom of the window.
    popover_ = compatiblePopover(this, popoverBoundsAnchor(this), Qt::TopEdge, [this] {
        // Runs when the popover asks for its content. content_ is a guarded pointer, so it turns
        // null by itself once that content is deleted.
        auto* content = new TemplatePickerPopover(*viewModel_, *store_);
        content_ = content;
        connect(content, &TemplatePickerPopover::dismissRequested, this,
                [this] { setPresented(false); });
        // Queued, so the bubble is moved from the event loop, after the code that changed the rows
        // has returned.
        connect(content, &TemplatePickerPopover::contentResized, this,
                &TemplatePicker::representPopover, Qt::QueuedConnection);
        return content;
    });
    connect(popover_, &CompatiblePopover::presentedChanged, this,
            &TemplatePicker::presentedChanged);
    connect(this, &QAbstractButton::clicked, this, &TemplatePicker::togglePopover);

    connect(&viewModel, &RenamerViewModel::selectedTemplateIDChanged, this,
            &TemplatePicker::refresh);
    connect(&store, &TemplateStore::templatesChanged, this, &TemplatePicker::refresh);
    auto followBatch = [this] { setEnabled(viewModel_ && !viewModel_->isSuggesting()); };
    connect(&viewModel, &RenamerViewModel::isSuggestingChanged, this, followBatch);
    // The signal reports only changes, so the state at construction is applied here.
    followBatch();

    UILanguage::retranslate(this, [this] {
        setToolTip(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Choose template", "Tooltip of the template picker in the bottom bar")));
        // As retranslate runs this at once, it also builds the first label; the base class was
        // given an empty text.
        refresh();
    });
}

QString TemplatePicker::buttonLabel() const {
    // Each failed step falls through to "Default": no template chosen, or a chosen id the store no
    // longer holds.
    if (viewModel_ && store_)
        if (const std::optional<QString> id = viewModel_->selectedTemplateID())
            if (const std::optional<NameTemplate> found = templateWithID(store_->templates(), *id))
                return found->displayName();
    return UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik", "Default", "Template picker: the button's value while no template is chosen"));
}

FilenameLanguage TemplatePicker::filenameLanguage() const {
    // The fallback covers a view model that has already been destroyed.
    return viewModel_ ? viewModel_->filenameLanguageOption().resolved() : FilenameLanguage::auto_;
}

bool TemplatePicker::isPresented() const { return popover_->isPresented(); }

// Only opening is held back while the button is disabled; closing goes through.
void TemplatePicker::setPresented(bool presented) {
    // A running batch leaves the choice alone: the popover cannot be opened then.
    if (presented && !isEnabled()) return;
    popover_->setPresented(presented);
}

void TemplatePicker::togglePopover() { setPresented(!isPresented()); }

void TemplatePicker::refresh() {
    setLabel(
        {LabelItem::makeText(
             UILanguage::text(QT_TRANSLATE_NOOP3(
                 "Orvik", "Template:", "Template picker: caption before the chosen template")),
             Fonts::system(14), Palette::textSecondary),
         LabelItem::makeText(buttonLabel(), Fonts::system(14, QFont::Medium), Palette::textPrimary),
         LabelItem::makeSymbol(QStringLiteral("chevron.down"), 9, QFont::DemiBold,
                               Palette::textTertiary)},
        5);
}

void TemplatePicker::representPopover() {
    // The bubble keeps hanging above the button when rows come or go while it is shown.
    popover_->reposition();
}

}  // namespace orvik
