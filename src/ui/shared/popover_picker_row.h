#pragma once

#include <QAbstractButton>
#include <optional>

namespace orvik {

// One choice in a popover list: an optional radio mark, a title and an optional second
// line, on a rounded selected background. The whole row, clear parts included, is
// clickable; it stretches to the width it is offered. Choosing it emits `clicked`, from
// the pointer, Space or Return. Assistive tools see a choice row as a radio button,
// checked while selected, and an action row (one that adds something) as a menu item.
class PopoverPickerRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopoverPickerRow)

public:
    enum class Selection { unselected, selected };
    enum class Mark { none, radio };
    enum class Kind { choice, action };

    PopoverPickerRow(Selection selection, const QString& name, std::optional<QString> detail,
                     Mark mark, QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    QString name() const { return name_; }
    std::optional<QString> detail() const { return detail_; }
    bool showsRadio() const { return showsRadio_; }
    Kind kind() const { return kind_; }
    void setKind(Kind kind) { kind_ = kind; }

    void setSelected(bool selected);
    void setName(const QString& name);
    void setDetail(std::optional<QString> detail);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool selected_;
    QString name_;
    std::optional<QString> detail_;
    bool showsRadio_;
    Kind kind_ = Kind::choice;
};

}  // namespace orvik
