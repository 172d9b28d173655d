/*
 * Builds a one-row strip with a warning symbol, two stacked lines of text and a close button, and
 * paints its own background. The constructor makes the labels without text; the callback given to
 * UILanguage::retranslate is the one place that fills them. A click on the close button leaves as
 * dismissRequested, and the strip does not hide itself.
 */
#include "ui/main_window/drop_feedback_notice.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/button_style.h"
#include "ui/fonts.h"
#include "ui/main_window/content_view.h"
#include "ui/main_window/empty_state.h"
#include "ui/main_window/label.h"
#include "ui/palette.h"
#include "ui/styled_button.h"
#include "ui/symbol_view.h"
#include "ui/ui_language.h"

namespace orvik {

DropFeedbackNotice::DropFeedbackNotice(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DropFeedbackNotice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);

    row->addWidget(new SymbolView(QStringLiteral("questionmark.folder"), 12, Palette::warningText,
                                  QFont::Normal, this),
                   0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    title_ = makeLabel(Fonts::system(12, QFont::Medium), Palette::textPrimary, this);
    detail_ = makeLabel(Fonts::system(11), Palette::textSecondary, this);
    texts->addWidget(title_);
    texts->addWidget(detail_);
    row->addLayout(texts);
    // Takes up the spare width, so the texts stay at the left and the close button sits at the
    // right edge.
    row->addStretch(1);

    // The whole 22 × 22 square takes the click.
    dismiss_ = new StyledButton(PlainButtonStyle(), QString(), this);
    dismiss_->setLabel({LabelItem::makeSymbol(QStringLiteral("xmark"), 10, QFont::DemiBold,
                                              Palette::textSecondary)});
    dismiss_->setFixedSize(22, 22);
    row->addWidget(dismiss_, 0, Qt::AlignVCenter);
    connect(dismiss_, &QAbstractButton::clicked, this, &DropFeedbackNotice::dismissRequested);

    UILanguage::retranslate(this, [this] {
        title_->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Nothing here Orvik can rename.",
                               "Drop notice when nothing dropped or picked could be added")));
        // The wording and the count come from the same functions as the empty state's footnote, so
        // the two always agree.
        detail_->setText(EmptyState::supportedTypesText(ContentView::supportedTypeCount()));
        const QString help = UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Dismiss", "Tooltip of the drop notice's close button"));
        dismiss_->setToolTip(help);
        // The button shows only a symbol, so assistive tools need this text to name it.
        dismiss_->setAccessibleName(help);
    });
}

void DropFeedbackNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::surfaceHover);
}

}  // namespace orvik
