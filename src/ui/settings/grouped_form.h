#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace orvik {

class FormSection;

// A form in the grouped style: its sections one under the other, aligned to the top, in a
// vertical scroll area whose own background is hidden so that the surface behind it shows
// through.
class GroupedForm final : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupedForm)

public:
    static constexpr int kMargin = 20;
    // Room above the first section for the settings window's close button.
    static constexpr int kTopMargin = 46;
    static constexpr int kSectionSpacing = 18;

    explicit GroupedForm(QWidget* parent = nullptr);

    // A new section at the end.
    FormSection* addSection();
    // Takes `section` over at `index` (-1: at the end).
    void insertSection(int index, FormSection* section);
    QList<FormSection*> sections() const;

private:
    QWidget* content_;
    QVBoxLayout* layout_;
};

}  // namespace orvik
