#pragma once

#include <QLayout>
#include <QList>

namespace orvik {

// Lays its items out in rows from the leading edge: as many columns as fit at the
// minimum column width, sharing the width equally, each item stretched to its cell.
class AdaptiveGridLayout final : public QLayout {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdaptiveGridLayout)

public:
    AdaptiveGridLayout(int minimumColumnWidth, int columnSpacing, int rowSpacing,
                       QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    // The number of columns at `width`: at least one.
    int columnsFor(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;
    int rowHeight() const;

    QList<QLayoutItem*> items_;
    int minimumColumnWidth_;
    int columnSpacing_;
    int rowSpacing_;
};

}  // namespace orvik
