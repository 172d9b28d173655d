#include "ui/settings/grouped_form.h"

#include <QVBoxLayout>

#include "ui/settings/form_section.h"

namespace orvik {

GroupedForm::GroupedForm(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // The scroll background is hidden: nothing of the area paints behind the sections.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    layout_ = new QVBoxLayout(content_);
    layout_->setContentsMargins(kMargin, kTopMargin, kMargin, kMargin);
    layout_->setSpacing(kSectionSpacing);
    layout_->addStretch(1);
    setWidget(content_);
    content_->setAutoFillBackground(false);
}

FormSection* GroupedForm::addSection() {
    auto* section = new FormSection;
    insertSection(-1, section);
    return section;
}

void GroupedForm::insertSection(int index, FormSection* section) {
    const int count = layout_->count() - 1;  // the stretch stays last
    layout_->insertWidget(index < 0 || index > count ? count : index, section);
    // Into a form on screen: shown now rather than on the next turn of the event loop, so
    // that it can take focus at once. (Into a form not yet shown it comes with the form.)
    if (content_->isVisible() &&
        !(section->isHidden() && section->testAttribute(Qt::WA_WState_ExplicitShowHide)))
        section->show();
}

QList<FormSection*> GroupedForm::sections() const {
    QList<FormSection*> out;
    for (int i = 0; i < layout_->count(); ++i)
        if (auto* section = qobject_cast<FormSection*>(layout_->itemAt(i)->widget()))
            out.append(section);
    return out;
}

}  // namespace orvik
