#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace orvik {

// A symbol image as a view of its own (the design's Image(systemName:)): a square of the
// symbol's size, drawn as vectors at whatever pixel ratio it lands on.
class SymbolView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SymbolView)

public:
    SymbolView(const QString& symbolName, qreal points, const QColor& color,
               QFont::Weight weight = QFont::Normal, QWidget* parent = nullptr);

    QString symbolName() const { return symbolName_; }
    void setSymbolName(const QString& symbolName);
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbolName_;
    qreal points_;
    QColor color_;
    QFont::Weight weight_;
};

}  // namespace orvik
