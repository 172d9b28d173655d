#pragma once

#include <QPoint>
#include <QWidget>

#include "suggestion/name_template.h"

class QMimeData;

namespace orvik {

class StyledButton;

// A field of the edited template as a chip: its label and, while the template has two or
// more fields, a remove mark. The chip can be dragged, carrying the field's raw value as
// text ("type" for the document type), and takes drops of text: a text that is one of the
// six raw values goes before this chip (fieldDropped); any other text is refused. Nothing
// changes while a drag only hovers.
class FieldChip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FieldChip)

public:
    FieldChip(TemplateField field, const QString& label, QWidget* parent = nullptr);

    TemplateField field() const { return field_; }
    QString label() const { return label_; }
    // Absent while the template has a single field.
    StyledButton* removeButton() const { return remove_; }
    void setRemovable(bool removable);
    void setTexts(const QString& label, const QString& removeHelp);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void removeRequested(orvik::TemplateField field);
    // `dragged` was dropped on this chip.
    void fieldDropped(orvik::TemplateField dragged, orvik::TemplateField target);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QSizeF labelSize() const;
    void startDrag();

    TemplateField field_;
    QString label_;
    QString removeHelp_;
    StyledButton* remove_ = nullptr;
    QPoint pressPos_;
    bool pressed_ = false;
};

// A drop's text read as a field: the first text item when it is exactly one of the six raw
// values, else nothing.
std::optional<TemplateField> droppedField(const QMimeData* data);

}  // namespace orvik
