/*
 * Lays items out in equal columns, as many as the width allows, with every row as high as the
 * tallest item. Measuring and placing share arrange(), so the height reported for a width matches
 * what setGeometry then fills.
 */
#include "ui/formats/adaptive_grid_layout.h"

#include <QWidget>
#include <algorithm>

namespace orvik {

AdaptiveGridLayout::AdaptiveGridLayout(int minimumColumnWidth, int columnSpacing, int rowSpacing,
                                       QWidget* parent)
    : QLayout(parent),
      minimumColumnWidth_(minimumColumnWidth),
      columnSpacing_(columnSpacing),
      rowSpacing_(rowSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt gives null once the list is empty, which ends the loop.
AdaptiveGridLayout::~AdaptiveGridLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void AdaptiveGridLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* AdaptiveGridLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int AdaptiveGridLayout::columnsFor(int width) const {
    // The last column needs no spacing after it, so one spacing is added to the width before
    // dividing. With a minimum of 100 and spacing 10, 320 gives 330 / 110 = 3 columns and 319
    // gives 2. A narrower width still gets one.
    return std::max(1, (width + columnSpacing_) / (minimumColumnWidth_ + columnSpacing_));
}

int AdaptiveGridLayout::rowHeight() const {
    int height = 0;
    for (const QLayoutItem* item : items_) height = std::max(height, item->sizeHint().height());
    return height;
}

int AdaptiveGridLayout::arrange(const QRect& rect, bool apply) const {
    if (items_.isEmpty()) return 0;
    const int columns = columnsFor(rect.width());
    // Rounds up, so a partly filled last row counts: 7 items in 3 columns make 3 rows.
    const int rows = int((items_.size() + columns - 1) / columns);
    const int height = rowHeight();
    if (apply) {
        const qreal cell = qreal(rect.width() - (columns - 1) * columnSpacing_) / columns;
        for (qsizetype i = 0; i < items_.size(); ++i) {
            const int column = int(i % columns), row = int(i / columns);
            // Edges from the exact share, so the spare pixels spread over the columns.
            const int left = rect.left() + qRound(column * (cell + columnSpacing_));
            // Width 322 in 3 columns with spacing 10 gives cells of 100.67, placed at 0–101,
            // 111–211 and 221–322.
            const int right = rect.left() + qRound(column * (cell + columnSpacing_) + cell);
            items_[i]->setGeometry(
                QRect(left, rect.top() + row * (height + rowSpacing_), right - left, height));
        }
    }
    return rows * height + (rows - 1) * rowSpacing_;
}

int AdaptiveGridLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

// The height comes from heightForWidth; these only name the smallest cell.
QSize AdaptiveGridLayout::sizeHint() const { return {minimumColumnWidth_, rowHeight()}; }

QSize AdaptiveGridLayout::minimumSize() const { return sizeHint(); }

void AdaptiveGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

}  // namespace orvik
