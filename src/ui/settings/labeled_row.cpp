#include "ui/settings/labeled_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/settings/form_style.h"
#include "ui/shared/option_picker.h"
#include "ui/shared/palette.h"

namespace orvik {

LabeledRow::LabeledRow(QWidget* control, QWidget* parent) : QWidget(parent) {
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(16);
    labels_ = new QVBoxLayout;
    labels_->setContentsMargins(0, 0, 0, 0);
    labels_->setSpacing(2);
    title_ = FormStyle::makeLabel(FormStyle::rowFont(), Palette::textPrimary);
    title_->setWordWrap(true);
    subtitle_ = FormStyle::makeLabel(FormStyle::subtitleFont(), FormStyle::secondaryText);
    subtitle_->setWordWrap(true);
    subtitle_->hide();
    labels_->addWidget(title_);
    labels_->addWidget(subtitle_);
    layout_->addLayout(labels_, 1);
    layout_->setAlignment(labels_, Qt::AlignVCenter);
    setControl(control);
}

void LabeledRow::setLabel(const RowLabel& label) {
    setTitle(label.title);
    setSubtitle(label.subtitle);
}

void LabeledRow::setTitle(const QString& title) {
    title_->setText(title);
    title_->setAccessibleName(title);
    nameControl();
}

void LabeledRow::nameControl() {
    // A button is heard with the row it belongs to; a picker by the row, its value after.
    auto* button = qobject_cast<StyledButton*>(control_);
    if (!button) return;
    button->setAccessibleRow(title_->text(), qobject_cast<OptionPickerBase*>(button)
                                                 ? StyledButton::RowNaming::rowWithTextAsValue
                                                 : StyledButton::RowNaming::textWithRow);
}

void LabeledRow::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    // The text is stored even while a widget stands in for it.
    subtitle_->setVisible(!subtitle.isEmpty() && !subtitleWidget_);
}

void LabeledRow::setSubtitleWidget(QWidget* subtitle) {
    // Deleted at once, so this must not be called from a signal of the old subtitle widget.
    delete subtitleWidget_;
    subtitleWidget_ = subtitle;
    subtitle_->hide();
    if (!subtitle) return;
    labels_->addWidget(subtitle);
    if (isVisible()) subtitle->show();
}

void LabeledRow::setControl(QWidget* control, Placement placement) {
    if (control_ == control) return;
    if (control_) {
        // Later: the old control may be the button whose click asked for the new one.
        control_->hide();
        control_->deleteLater();
    }
    control_ = control;
    if (!control) return;
    nameControl();
    if (placement == Placement::fill) {
        layout_->setStretch(0, 0);
        layout_->addWidget(control, 1, Qt::AlignVCenter);
    } else {
        layout_->setStretch(0, 1);
        layout_->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Into a row on screen: shown now rather than on the next turn of the event loop.
    if (isVisible() &&
        !(control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide)))
        control->show();
}

}  // namespace orvik
