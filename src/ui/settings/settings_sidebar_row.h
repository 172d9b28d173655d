#pragma once

#include <QAbstractButton>
#include <QFont>

namespace orvik {

// A row of the settings sidebar, a button whose whole rectangle reacts: a symbol and a
// title. A tab row is one of an exclusive set (assistive tools see a radio button that is
// checked while its tab is shown) and, when selected, sits on an accent rounded
// rectangle in white; the link row (Documentation) is a plain button in the secondary
// colour with a smaller symbol.
class SettingsSidebarRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsSidebarRow)

public:
    enum class Kind { tab, link };

    SettingsSidebarRow(Kind kind, const QString& symbolName, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QString symbolName() const { return symbolName_; }
    bool isSelected() const { return isChecked(); }
    // Unlike a checked radio button, a selected row may be cleared (no tab highlighted).
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    qreal symbolPoints() const;
    QFont::Weight symbolWeight() const;
    qreal symbolFrameWidth() const;

    Kind kind_;
    QString symbolName_;
};

}  // namespace orvik
