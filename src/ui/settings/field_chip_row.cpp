/*
 * Shows the edited template as a line of chips and passes their signals on, adding one of its own
 * for a drop beside them. setFields makes one chip per field in list order, and the same list
 * decides whether chips can be removed and whether the add button shows. A drop or a click on a
 * mark only emits a signal; the chips stay as they are until setFields is called with the new
 * list. A language change renews the texts in place and keeps the chips.
 */
#include "ui/settings/field_chip_row.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>

#include "ui/settings/field_chip.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

ButtonStyle addFieldStyle() {
    ButtonStyle style = PlainButtonStyle();
    style.font = Fonts::system(11);
    style.textColor = Palette::accent;
    style.horizontalPadding = 0;
    style.verticalPadding = 2;
    return style;
}

QString removeHelp() {
    return UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Remove Field", "Help of the mark that removes a field chip"));
}

}  // namespace

FieldChipRow::FieldChipRow(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kSpacing);
    addField_ = new StyledButton(addFieldStyle());
    layout_->addWidget(addField_, 0, Qt::AlignVCenter);
    layout_->addStretch(1);
    retranslate();
}

void FieldChipRow::retranslate() {
    // A label of title and icon: the icon leads.
    addField_->setLabel({LabelItem::makeSymbol(QStringLiteral("plus"), 11, QFont::Normal),
                         LabelItem::makeText(UILanguage::text(QT_TRANSLATE_NOOP3(
                             "Orvik", "Add Field", "Button: add a field to the naming template")))},
                        4);
    for (FieldChip* chip : chips_) chip->setTexts(label(chip->field()), removeHelp());
}

void FieldChipRow::setFields(const QList<TemplateField>& fields) {
    for (FieldChip* chip : chips_) {
        layout_->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    // The last remaining field gets no mark, so the marks cannot empty the template.
    const bool removable = fields.size() >= 2;
    int index = 0;
    for (TemplateField field : fields) {
        auto* chip = new FieldChip(field, label(field), this);
        chip->setRemovable(removable);
        // Comes after setRemovable, which made the mark while its help text was still empty.
        chip->setTexts(label(field), removeHelp());
        connect(chip, &FieldChip::removeRequested, this, &FieldChipRow::removeRequested);
        connect(chip, &FieldChip::fieldDropped, this, &FieldChipRow::fieldDropped);
        // Counting from 0 keeps the chips ahead of the button and the stretch: three chips take 0
        // to 2, the button moves to 3.
        layout_->insertWidget(index++, chip, 0, Qt::AlignVCenter);
        // A child added to a visible parent stays hidden until shown; before that, showing the row
        // shows its chips too.
        if (isVisible()) chip->show();
        chips_.append(chip);
    }
    bool missing = false;
    for (TemplateField field : allTemplateFields) missing = missing || !fields.contains(field);
    addField_->setVisible(missing);
}

void FieldChipRow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FieldChipRow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FieldChipRow::dropEvent(QDropEvent* event) {
    const std::optional<TemplateField> dragged = droppedField(event->mimeData());
    if (!dragged) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit fieldDroppedAtEnd(*dragged);
}

}  // namespace orvik
