/*
 * Builds the strip shown when a drop or pick added nothing, by filling in the title, detail and
 * trailing slots of NoticeStrip. A click on the cross is passed on as dismissRequested; nothing
 * here hides the strip, so whoever owns it has to act on that signal.
 */
#include "ui/main_window/drop_feedback_notice.h"

#include <QLabel>

#include "ui/main_window/content_view.h"
#include "ui/main_window/empty_state.h"
#include "ui/shared/button_style.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"

namespace orvik {

DropFeedbackNotice::DropFeedbackNotice(QWidget* parent)
    : NoticeStrip(QStringLiteral("questionmark.folder"), parent) {
    setObjectName(QStringLiteral("DropFeedbackNotice"));

    // The whole 22 × 22 square takes the click.
    dismiss_ = new StyledButton(PlainButtonStyle(), QString(), this);
    dismiss_->setLabel({LabelItem::makeSymbol(QStringLiteral("xmark"), 10, QFont::DemiBold,
                                              Palette::textSecondary)});
    dismiss_->setFixedSize(22, 22);
    addTrailing(dismiss_);
    connect(dismiss_, &QAbstractButton::clicked, this, &DropFeedbackNotice::dismissRequested);

    UILanguage::retranslate(this, [this] {
        titleLabel()->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Nothing here Orvik can rename.",
                               "Drop notice when nothing dropped or picked could be added")));
        // The same sentence and count as the empty state's footnote, so the two places can't
        // disagree.
        detailLabel()->setText(EmptyState::supportedTypesText(ContentView::supportedTypeCount()));
        const QString help = UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Dismiss", "Tooltip of the drop notice's close button"));
        dismiss_->setToolTip(help);
        // The button shows a symbol and no text, so a screen reader depends on this name.
        dismiss_->setAccessibleName(help);
    });
}

}  // namespace orvik
