#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "suggestion/name_template.h"

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace orvik {

class PopoverPickerRow;
class RenamerViewModel;
class TemplateStore;

// The template picker's popover: "Default settings" and every stored template with its
// fields, the example file name of the chosen template (the invoice one while none is
// chosen) and "Edit", which opens the Templates tab of the settings. Choosing a row
// writes the view model's selectedTemplateID and leaves the popover open; it follows the
// store, the selection and the filename language while it is shown.
class TemplatePickerPopover final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplatePickerPopover)

public:
    static constexpr int kWidth = 300;

    TemplatePickerPopover(RenamerViewModel& viewModel, TemplateStore& store,
                          QWidget* parent = nullptr);

    PopoverPickerRow* defaultRow() const { return defaultRow_; }
    // One per template, in the store's order.
    const QList<PopoverPickerRow*>& templateRows() const { return templateRows_; }
    QAbstractButton* editButton() const { return editButton_; }
    QString exampleText() const;

    // The chosen template when the store holds it, else the built-in invoice template.
    NameTemplate previewedTemplate() const;

    // "Edit": chooses the Templates tab, asks for the popover to close, then opens the
    // settings sheet.
    void openTemplateSettings();

signals:
    // The popover is to close.
    void dismissRequested();
    // Rows were added or removed, so the popover's size changed.
    void contentResized();

private:
    void rebuildRows();
    void refreshSelection();
    void refreshPreview();

    QPointer<RenamerViewModel> viewModel_;
    QPointer<TemplateStore> store_;
    QLabel* heading_;
    QLabel* previewHeading_;
    PopoverPickerRow* defaultRow_;
    QVBoxLayout* rowsLayout_;
    QList<PopoverPickerRow*> templateRows_;
    QList<QString> rowIDs_;
    QAbstractButton* editButton_;
    QLabel* example_;
};

}  // namespace orvik
