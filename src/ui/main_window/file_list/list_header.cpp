/*
 * Builds the bar above the file list, with the statistics in the middle and the two buttons at the
 * right. Clearing goes straight to the view model, while adding files is only passed on as a
 * signal for the owner to act on. Both buttons follow the view model's suggesting state and are
 * disabled while it runs.
 */
#include "ui/main_window/file_list/list_header.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "ui/main_window/file_list/statistics_capsule.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"
#include "workflow/renamer_view_model.h"

namespace orvik {

ListHeader::ListHeader(RenamerViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      capsule_(new StatisticsCapsule(viewModel, this)),
      addFiles_(new StyledButton(PlainButtonStyle(), {}, this)),
      clear_(new StyledButton(PlainButtonStyle(), {}, this)) {
    // Two layers: the capsule centred in the whole width, the buttons over it at the end.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(0);
    layout->addWidget(capsule_, 0, 0, Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(16);
    // The stretch takes all spare width, which pushes the buttons to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(addFiles_, 0, Qt::AlignVCenter);
    buttons->addWidget(clear_, 0, Qt::AlignVCenter);
    layout->addLayout(buttons, 0, 0);

    // Both buttons are created with empty labels and get their text only here, so wording that
    // depends on the language belongs inside this function.
    UILanguage::retranslate(this, [this] {
        addFiles_->setLabel(
            {LabelItem::makeSymbol(QStringLiteral("plus"), 11, QFont::DemiBold, Palette::accent),
             LabelItem::makeText(
                 UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Add Files…",
                                                     "Button above the file list: pick more "
                                                     "files to add")),
                 Fonts::system(13, QFont::Medium), Palette::accent)},
            5);
        clear_->setLabel({LabelItem::makeText(
            UILanguage::text(
                QT_TRANSLATE_NOOP3("Orvik", "Clear", "Button above the file list: empty the list")),
            Fonts::system(13), Palette::textSecondary)});
    });

    connect(addFiles_, &StyledButton::clicked, this, &ListHeader::addFilesRequested);
    connect(clear_, &StyledButton::clicked, this, [this] { viewModel_.clear(); });
    connect(&viewModel_, &RenamerViewModel::isSuggestingChanged, this, &ListHeader::updateEnabled);
    // The signal reports changes only, so the state at construction has to be read once by hand.
    updateEnabled();
}

void ListHeader::updateEnabled() {
    // Asks the view model for the current state, so the connection and the constructor can share
    // this method.
    const bool idle = !viewModel_.isSuggesting();
    addFiles_->setEnabled(idle);
    clear_->setEnabled(idle);
}

}  // namespace orvik
