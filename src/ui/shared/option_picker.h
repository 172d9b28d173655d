#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "ui/shared/compatible_popover.h"
#include "ui/shared/styled_button.h"

namespace orvik {

class PopoverPickerRow;

// Whether a picker's button has the secondary button's border (with an up-down chevron)
// or none (with a down chevron).
enum class PickerBorder { none, bordered };

// The part of OptionPicker that does not depend on the id type: the button showing
// caption, value and chevron, and the popover with one radio row per option.
class OptionPickerBase : public StyledButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionPickerBase)
    Q_PROPERTY(bool presented READ isPresented WRITE setPresented NOTIFY presentedChanged)

public:
    static constexpr int kMinimumPopoverWidth = 180;

    std::optional<QString> caption() const { return caption_; }
    void setCaption(std::optional<QString> caption);
    PickerBorder border() const { return border_; }
    bool isBordered() const { return border_ == PickerBorder::bordered; }

    bool isPresented() const;
    void setPresented(bool presented);
    // What a click on the button does.
    void togglePopover();

    // The name of the first option whose id equals the selection, if any.
    std::optional<QString> selectedName() const;

    // Shows the selection and the names again (call after the bound value changed
    // elsewhere).
    void refresh();

    CompatiblePopover* popover() const { return popover_; }
    // The rows of the open popover, in option order (empty while closed).
    QList<PopoverPickerRow*> rows() const;

signals:
    void presentedChanged(bool presented);

protected:
    OptionPickerBase(std::optional<QString> caption, PickerBorder border, QWidget* parent);

    virtual int optionCount() const = 0;
    virtual QString optionName(int index) const = 0;
    virtual bool isOptionSelected(int index) const = 0;
    // A row's action: selects the option at `index`.
    virtual void chooseOption(int index) = 0;

private:
    QWidget* buildPopoverContent();

    std::optional<QString> caption_;
    PickerBorder border_;
    CompatiblePopover* popover_;
};

// A button showing the current choice that opens a popover listing the choices, each
// with a radio mark. `Id` only needs equality. The selection is a two-way binding: the
// picker reads it through `get` and writes a chosen id through `set`.
template <typename Id>
class OptionPicker final : public OptionPickerBase {
    Q_DISABLE_COPY_MOVE(OptionPicker)

public:
    struct Option {
        Id id;
        QString name;
    };
    struct Binding {
        std::function<Id()> get;
        std::function<void(const Id&)> set;
    };

    OptionPicker(std::optional<QString> caption, QList<Option> options, Binding selection,
                 PickerBorder border, QWidget* parent = nullptr)
        : OptionPickerBase(std::move(caption), border, parent),
          options_(std::move(options)),
          selection_(std::move(selection)) {
        refresh();
    }

    const QList<Option>& options() const { return options_; }
    // New names (a change of interface language) or choices.
    void setOptions(QList<Option> options) {
        options_ = std::move(options);
        refresh();
    }

    // Writes `id` to the selection, then closes the popover.
    void selectOption(const Id& id) {
        if (selection_.set) selection_.set(id);
        setPresented(false);
        refresh();
    }

protected:
    int optionCount() const override { return int(options_.size()); }
    QString optionName(int index) const override { return options_[index].name; }
    bool isOptionSelected(int index) const override {
        return selection_.get && options_[index].id == selection_.get();
    }
    void chooseOption(int index) override {
        // A row left over from a longer list of options that was replaced while the
        // popover was open has no option any more.
        if (index < 0 || index >= options_.size()) return;
        // Copy: writing the selection may replace the options.
        const Id id = options_[index].id;
        selectOption(id);
    }

private:
    QList<Option> options_;
    Binding selection_;
};

}  // namespace orvik
