#pragma once

#include <QLineEdit>

namespace orvik {

// A text field in the light look: white, with the palette's 1-point border and rounded
// corners, placeholder in the tertiary text colour.
class FormTextField final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormTextField)

public:
    explicit FormTextField(qreal fontPoints, QWidget* parent = nullptr);

    // Shows `placeholder` and reads it out as the field's name (its label is hidden).
    void setPrompt(const QString& placeholder);
};

}  // namespace orvik
