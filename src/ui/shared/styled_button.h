#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>
#include <optional>

#include "ui/shared/button_style.h"

namespace orvik {

// One piece of a button's label: a text or a symbol. Pieces without their own font or
// colour take the button style's.
struct LabelItem {
    enum class Kind { text, symbol };
    Kind kind = Kind::text;
    QString text;
    QString symbolName;
    qreal symbolPoints = 13;
    QFont::Weight symbolWeight = QFont::Normal;
    std::optional<QFont> font;
    std::optional<QColor> color;
    bool underline = false;

    static LabelItem makeText(QString text, std::optional<QFont> font = std::nullopt,
                              std::optional<QColor> color = std::nullopt);
    static LabelItem makeSymbol(QString symbolName, qreal points,
                                QFont::Weight weight = QFont::Normal,
                                std::optional<QColor> color = std::nullopt);
};

// A push button drawn by a ButtonStyle around a label: a centred horizontal row of
// texts and symbols. Its size follows the label plus the style's padding. Its action is
// whatever is connected to `clicked`.
class StyledButton : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StyledButton)

public:
    explicit StyledButton(ButtonStyle style, const QString& text = {}, QWidget* parent = nullptr);

    const ButtonStyle& buttonStyle() const { return style_; }
    void setButtonStyle(ButtonStyle style);

    // Replaces the label with one text.
    void setText(const QString& text);
    // Replaces the label with `items`, `spacing` apart.
    void setLabel(QList<LabelItem> items, qreal spacing = 6);
    const QList<LabelItem>& label() const { return items_; }

    // How assistive tools hear a button that sits in a labelled row: its text followed
    // by the row ("Open, Website"), or, for a button that shows a value (a picker), the
    // row as its name and the text as its description.
    enum class RowNaming { textWithRow, rowWithTextAsValue };
    void setAccessibleRow(const QString& row, RowNaming naming);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The label's natural size, without padding.
    QSizeF labelSize() const;
    void paintLabel(QPainter& painter, const QRectF& rect) const;

private:
    QFont fontOf(const LabelItem& item) const;
    QSizeF itemSize(const LabelItem& item) const;
    void paintContent(QPainter& painter) const;
    void updateAccessibleName();

    ButtonStyle style_;
    QList<LabelItem> items_;
    qreal spacing_ = 6;
    QString accessibleRow_;
    RowNaming rowNaming_ = RowNaming::textWithRow;
};

}  // namespace orvik
