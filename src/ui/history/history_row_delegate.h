#pragma once

#include <QFont>
#include <QRectF>
#include <QStyledItemDelegate>

#include "ui/shared/button_style.h"

namespace orvik {

class HistoryListView;

// Paints the history list: the day headers and the entry rows on one rounded card that
// runs through all rows (each row paints its slice of it), with the checkbox, the time,
// the new and old names, and the "Revert" button or the "Reverted" badge.
class HistoryRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryRowDelegate)

public:
    // Space between the list's edges and the card, and under the card's last row.
    static constexpr int kCardInset = 16;
    static constexpr int kCardBottomPadding = 12;
    static constexpr qreal kCardRadius = 10;

    // Where the parts of an entry row lie, in the view's coordinates.
    struct EntryGeometry {
        QRectF card;  // this row's slice of the card
        QRectF row;   // the rounded background of a selected row
        QRectF checkbox;
        QRectF time;
        QRectF names;
        QRectF trailing;  // the Revert button, or the Reverted badge
        QRectF divider;   // empty for the last row of a section
    };

    explicit HistoryRowDelegate(HistoryListView* view);

    // Works the row heights out again (the button's text changed with the language).
    void refreshMetrics();

    EntryGeometry entryGeometry(const QModelIndex& index, const QRect& itemRect) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    void paintCard(QPainter& painter, const QRect& itemRect, const QModelIndex& index) const;
    void paintHeader(QPainter& painter, const QRect& itemRect, const QModelIndex& index) const;
    void paintEntry(QPainter& painter, const QRect& itemRect, const QModelIndex& index) const;

    HistoryListView* view_;
    QFont headerFont_, newNameFont_, smallFont_, timeFont_, badgeFont_;
    ButtonStyle buttonStyle_;
    // Worked out once: every row asks for them, a thousand at a time.
    int headerHeight_ = 0;
    int entryContentHeight_ = 0;
    QSizeF buttonSize_, badgeSize_;
    qreal headerLine_ = 0, newNameLine_ = 0, smallLine_ = 0;
};

}  // namespace orvik
