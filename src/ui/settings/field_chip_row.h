#pragma once

#include <QList>
#include <QWidget>

#include "suggestion/name_template.h"

class QHBoxLayout;

namespace orvik {

class FieldChip;
class StyledButton;

// The row of field chips, then the "Add Field" button while a field is missing, then free
// space. The whole row takes drops of text: one that lands outside every chip and names a
// field goes to the end (fieldDroppedAtEnd); any other text is refused.
class FieldChipRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FieldChipRow)

public:
    static constexpr int kSpacing = 6;

    explicit FieldChipRow(QWidget* parent = nullptr);

    // Makes the chips anew for `fields` (the old ones go once control returns to the event
    // loop, as one of them may be the source of the drag that changed the list).
    void setFields(const QList<TemplateField>& fields);
    QList<FieldChip*> chips() const { return chips_; }
    StyledButton* addFieldButton() const { return addField_; }
    // Labels and help texts in the interface language.
    void retranslate();

signals:
    void removeRequested(orvik::TemplateField field);
    void fieldDropped(orvik::TemplateField dragged, orvik::TemplateField target);
    void fieldDroppedAtEnd(orvik::TemplateField dragged);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QHBoxLayout* layout_;
    QList<FieldChip*> chips_;
    StyledButton* addField_;
};

}  // namespace orvik
