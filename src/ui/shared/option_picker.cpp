/*
 * A button that shows the selected option and opens a popover with one radio row for each option.
 * Options are read by index through optionCount(), optionName() and isOptionSelected(), and a
 * clicked row passes its index to chooseOption(). The popover holds the open state, which the
 * picker forwards. The constructor does not call refresh(); it must run after a change of
 * selection or names for the label and any open rows to follow.
 */
#include "ui/shared/option_picker.h"

#include <QVBoxLayout>

#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/popover_picker_row.h"

namespace orvik {
namespace {

ButtonStyle styleFor(PickerBorder border) {
    if (border == PickerBorder::bordered) return SecondaryButtonStyle();
    return PlainButtonStyle();
}

}  // namespace

OptionPickerBase::OptionPickerBase(std::optional<QString> caption, PickerBorder border,
                                   QWidget* parent)
    : StyledButton(styleFor(border), {}, parent), caption_(std::move(caption)), border_(border) {
    // The builder runs at each opening, so the rows show the options as they are then.
    popover_ = compatiblePopover(this, popoverBoundsAnchor(this), Qt::BottomEdge,
                                 [this] { return buildPopoverContent(); });
    connect(popover_, &CompatiblePopover::presentedChanged, this,
            &OptionPickerBase::presentedChanged);
    connect(this, &QAbstractButton::clicked, this, &OptionPickerBase::togglePopover);
}

void OptionPickerBase::setCaption(std::optional<QString> caption) {
    caption_ = std::move(caption);
    refresh();
}

bool OptionPickerBase::isPresented() const { return popover_->isPresented(); }

void OptionPickerBase::setPresented(bool presented) { popover_->setPresented(presented); }

// While the card is open, a pointer press on the picker is swallowed by the popover's filter, so
// it closes the card without coming here to reopen it.
void OptionPickerBase::togglePopover() { setPresented(!isPresented()); }

// The first selected option wins. With none selected, refresh() shows an empty name.
std::optional<QString> OptionPickerBase::selectedName() const {
    for (int i = 0; i < optionCount(); ++i)
        if (isOptionSelected(i)) return optionName(i);
    return std::nullopt;
}

void OptionPickerBase::refresh() {
    QList<LabelItem> items;
    if (caption_)
        items << LabelItem::makeText(*caption_, Fonts::system(12), Palette::textSecondary);
    items << LabelItem::makeText(selectedName().value_or(QString()),
                                 Fonts::system(12, QFont::Medium), Palette::textPrimary);
    items << LabelItem::makeSymbol(
        isBordered() ? QStringLiteral("chevron.up.chevron.down") : QStringLiteral("chevron.down"),
        9, QFont::DemiBold, Palette::textTertiary);
    setLabel(items, 6);
    // Open rows are updated in place, matched by index. The double limit covers a changed number
    // of options; rows are added or removed only at the next opening.
    const QList<PopoverPickerRow*> open = rows();
    for (int i = 0; i < open.size() && i < optionCount(); ++i) {
        open[i]->setSelected(isOptionSelected(i));
        open[i]->setName(optionName(i));
    }
}

// Empty while closed. Rows are direct children of the content, in the order they were made, so a
// position here is an option's index.
QList<PopoverPickerRow*> OptionPickerBase::rows() const {
    if (!popover_->card()) return {};
    return popover_->card()->content()->findChildren<PopoverPickerRow*>(Qt::FindDirectChildrenOnly);
}

// The widget is returned without a parent, for the card to take over.
QWidget* OptionPickerBase::buildPopoverContent() {
    auto* content = new QWidget;
    content->setMinimumWidth(kMinimumPopoverWidth);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(2);
    for (int i = 0; i < optionCount(); ++i) {
        auto* row = new PopoverPickerRow(
            isOptionSelected(i) ? PopoverPickerRow::Selection::selected
                                : PopoverPickerRow::Selection::unselected,
            optionName(i), std::nullopt, PopoverPickerRow::Mark::radio, content);
        // The picker as context: a row that outlives it does nothing.
        connect(row, &QAbstractButton::clicked, this, [this, i] { chooseOption(i); });
        layout->addWidget(row);
    }
    // Takes up spare height so the rows stay together at the top.
    layout->addStretch(1);
    return content;
}

}  // namespace orvik
