/*
 * Measures, lays out and draws the rows of the history list. refreshMetrics() caches line heights
 * and the button and badge sizes from the view's texts; sizeHint() and entryGeometry() build on
 * that cache, so it must be renewed whenever those texts change. entryGeometry() is the one source
 * of positions, for painting here and for the view's hit tests. Painting goes from back to front:
 * the row's slice of the card, then the heading or the entry on it.
 */
#include "ui/history/history_row_delegate.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include "ui/history/history_dates.h"
#include "ui/history/history_list_view.h"
#include "ui/shared/button_style.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/symbol_image.h"
#include "workflow/history_list_model.h"

namespace orvik {
namespace {

using Kind = HistoryListModel::RowKind;

// A row: 6 and 3 around a rounded background, 10 and 9 inside it, its items 12 apart.
constexpr qreal kRowOuterH = 6, kRowOuterV = 3, kRowInnerH = 10, kRowInnerV = 9, kItemGap = 12;
// kNameLineGap parts the two lines of names, kWasGap the word "was" from the old name after it.
constexpr qreal kCheckbox = 18, kTimeWidth = 42, kNameLineGap = 2, kWasGap = 4;
// Header: padded 16 at the sides, 14 above and 6 below.
constexpr qreal kHeaderH = 16, kHeaderTop = 14, kHeaderBottom = 6;
constexpr qreal kBadgeH = 8, kBadgeV = 3;
constexpr qreal kRevertedCheckboxOpacity = 0.3;

// Takes a valid index for granted: the view checks its indexes before it asks for entryGeometry(),
// and Qt paints and measures existing rows.
bool isEntry(const QModelIndex& index) {
    return Kind(index.data(HistoryListModel::KindRole).toInt()) == Kind::entry;
}

// A role without data reads as false, so an entry not marked as last in its section gets a
// divider.
bool flag(const QModelIndex& index, int role) { return index.data(role).toBool(); }

}  // namespace

// The view is still being constructed when it makes its delegate, so only its texts are read here,
// and they are empty at this point. The fonts must be set before refreshMetrics(), which measures
// with them.
HistoryRowDelegate::HistoryRowDelegate(HistoryListView* view)
    : QStyledItemDelegate(view), view_(view), buttonStyle_(SecondaryButtonStyle()) {
    headerFont_ = Fonts::system(11, QFont::DemiBold);
    headerFont_.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    // The capitals come from the font at drawing time; the title itself keeps its case, which is
    // how dayTitle() also gives it to assistive tools.
    headerFont_.setCapitalization(QFont::AllUppercase);
    newNameFont_ = Fonts::system(13, QFont::Medium);
    smallFont_ = Fonts::system(11.5);
    timeFont_ = Fonts::system(11);
    badgeFont_ = Fonts::system(11, QFont::Medium);
    refreshMetrics();
}

// Only renews the cached numbers. The caller has to ask the view for a new layout, or the rows
// keep their old heights.
void HistoryRowDelegate::refreshMetrics() {
    headerLine_ = QFontMetricsF(headerFont_).height();
    newNameLine_ = QFontMetricsF(newNameFont_).height();
    smallLine_ = QFontMetricsF(smallFont_).height();
    // Rounded up, since row heights are whole pixels and rounding down could cut the text: a line
    // of 13.4 gives 14 + 13.4 + 6 = 33.4, so 34.
    headerHeight_ = qCeil(kHeaderTop + headerLine_ + kHeaderBottom);
    const QFontMetricsF button(buttonStyle_.font);
    buttonSize_ = {
        button.horizontalAdvance(view_->revertText()) + 2 * buttonStyle_.horizontalPadding,
        button.height() + 2 * buttonStyle_.verticalPadding};
    const QFontMetricsF badge(badgeFont_);
    badgeSize_ = {badge.horizontalAdvance(view_->revertedText()) + 2 * kBadgeH,
                  badge.height() + 2 * kBadgeV};
    const qreal names = newNameLine_ + kNameLineGap + smallLine_;
    // The tallest item decides. Button and badge both count, whichever the row shows, so a row
    // keeps its height when a revert swaps one for the other.
    entryContentHeight_ =
        qCeil(std::max({kCheckbox, names, buttonSize_.height(), badgeSize_.height()}));
}

// Adds up what entryGeometry() takes off again, so the two must change together. With a content
// height of 34, an entry is 2 * (3 + 9) + 34 = 58 high, 59 with a divider, and 58 + 12 = 70 as the
// last row of the list.
QSize HistoryRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    int height;
    if (isEntry(index)) {
        height = int(2 * (kRowOuterV + kRowInnerV)) + entryContentHeight_;
        if (!flag(index, HistoryListModel::IsLastInSectionRole)) height += 1;  // the divider
    } else {
        height = headerHeight_;
    }
    if (flag(index, HistoryListModel::IsLastRowRole)) height += kCardBottomPadding;
    return {view_->viewport()->width(), height};
}

// Works inwards from the item's rectangle, then from left to right. In a list 600 wide the card
// spans 16 to 584 and the content 32 to 568; the checkbox starts at 32, the time at 62 and the
// names at 116. A button 60 wide starts at 508, which leaves the names 508 - 24 - 116 = 368.
HistoryRowDelegate::EntryGeometry HistoryRowDelegate::entryGeometry(const QModelIndex& index,
                                                                    const QRect& itemRect) const {
    EntryGeometry g;
    const bool lastRow = flag(index, HistoryListModel::IsLastRowRole);
    const bool divider = !flag(index, HistoryListModel::IsLastInSectionRole);
    QRectF area(itemRect);
    area.setLeft(area.left() + kCardInset);
    area.setRight(area.right() - kCardInset);
    if (lastRow) area.setBottom(area.bottom() - kCardBottomPadding);
    // Taken before the divider is cut off, so the card's slice includes the divider's strip while
    // the row background below does not.
    g.card = area;
    if (divider) {
        g.divider = QRectF(area.left(), area.bottom() - 1, area.width(), 1);
        area.setBottom(area.bottom() - 1);
    }
    g.row = area.adjusted(kRowOuterH, kRowOuterV, -kRowOuterH, -kRowOuterV);
    const QRectF content = g.row.adjusted(kRowInnerH, kRowInnerV, -kRowInnerH, -kRowInnerV);
    const qreal midY = content.center().y();
    qreal x = content.left();
    g.checkbox = QRectF(x, midY - kCheckbox / 2, kCheckbox, kCheckbox);
    x += kCheckbox + kItemGap;
    g.time = QRectF(x, content.top(), kTimeWidth, content.height());
    x += kTimeWidth + kItemGap;
    // The badge takes the button's place once the entry is reverted, and its own width then
    // decides how much room the names get.
    const QSizeF trailing =
        flag(index, HistoryListModel::IsRevertedRole) ? badgeSize_ : buttonSize_;
    // Placed from the right edge and centred in height. The names get what remains, held at zero
    // when the list is too narrow for them.
    g.trailing = QRectF(content.right() - trailing.width(), midY - trailing.height() / 2,
                        trailing.width(), trailing.height());
    // The flexible space between the names and the trailing item keeps both gaps.
    g.names = QRectF(x, content.top(), std::max(0.0, g.trailing.left() - 2 * kItemGap - x),
                     content.height());
    return g;
}

void HistoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // The painter is shared by all rows, so the clip, fonts and opacity set here must not reach
    // the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // Needed by paintCard(), whose shapes reach well past the row and would otherwise paint over
    // its neighbours.
    painter->setClipRect(option.rect);
    paintCard(*painter, option.rect, index);
    if (isEntry(index))
        paintEntry(*painter, option.rect, index);
    else
        paintHeader(*painter, option.rect, index);
    painter->restore();
}

void HistoryRowDelegate::paintCard(QPainter& painter, const QRect& itemRect,
                                   const QModelIndex& index) const {
    // The whole card's shape, cut to this row: rounded above the first row and below the
    // last, straight through everything in between.
    QRectF card(itemRect);
    card.setLeft(card.left() + kCardInset);
    card.setRight(card.right() - kCardInset);
    const bool first = index.row() == 0;
    const bool last = flag(index, HistoryListModel::IsLastRowRole);
    // Pushes the rounded corners of an inner edge outside the clip, so only straight sides show.
    // It has to stay larger than the corner radius and the shadow's spread together, here 10 + 4.
    constexpr qreal kBeyond = 40;
    card.setTop(first ? card.top() : card.top() - kBeyond);
    // The last row is taller by this padding, which leaves the strip below the card to the shadow
    // and the window's background.
    card.setBottom(last ? card.bottom() - kCardBottomPadding : card.bottom() + kBeyond);
    const QPainterPath shape = continuousRoundedRect(card, kCardRadius);
    // A soft shadow: black at 5 %, 4 points of blur, 1 point down.
    painter.setPen(Qt::NoPen);
    // Four shapes, each one larger than the last, stack up to a soft edge: next to the card all
    // four overlap, at 4 * 3 of 255 or nearly 5 %, while the outermost ring has just one, about 1
    // %.
    for (int i = 1; i <= 4; ++i)
        painter.fillPath(
            continuousRoundedRect(card.adjusted(-i, -i + 1, i, i + 1), kCardRadius + i),
            QColor(0, 0, 0, 3));
    // Painted after the shadow, because the shadow's shapes also fill the inside of the card.
    painter.fillPath(shape, Palette::surface);
}

void HistoryRowDelegate::paintHeader(QPainter& painter, const QRect& itemRect,
                                     const QModelIndex& index) const {
    // The text starts at 16 + 16 = 32, in line with the checkboxes of the entries, which start at
    // 16 + 6 + 10.
    const QRectF text(itemRect.left() + kCardInset + kHeaderH, itemRect.top() + kHeaderTop,
                      itemRect.width() - 2 * (kCardInset + kHeaderH), headerLine_);
    painter.setFont(headerFont_);
    painter.setPen(Palette::textTertiary);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(headerFont_)
                         .elidedText(view_->dayTitle(index), Qt::ElideRight, text.width()));
}

void HistoryRowDelegate::paintEntry(QPainter& painter, const QRect& itemRect,
                                    const QModelIndex& index) const {
    const EntryGeometry g = entryGeometry(index, itemRect);
    const bool selected = flag(index, HistoryListModel::IsSelectedRole);
    const bool reverted = flag(index, HistoryListModel::IsRevertedRole);

    if (selected) painter.fillPath(continuousRoundedRect(g.row, 8), Palette::selectedRowBackground);
    if (!g.divider.isEmpty()) painter.fillRect(g.divider, Palette::divider);

    // Checkbox.
    painter.save();
    // Fades the checkbox alone; the inner save and restore keep the opacity away from the time and
    // the names.
    if (reverted) painter.setOpacity(kRevertedCheckboxOpacity);
    painter.fillPath(continuousRoundedRect(g.checkbox, 5),
                     selected ? Palette::accent : Palette::surface);
    painter.setPen(QPen(selected ? Palette::accent : Palette::borderStrong, 1.0));
    painter.setBrush(Qt::NoBrush);
    // Drawn half a pixel further in, with the radius reduced to match, so that the 1-wide outline
    // lies wholly inside the box.
    painter.drawPath(continuousRoundedRect(g.checkbox.adjusted(0.5, 0.5, -0.5, -0.5), 4.5));
    if (selected) {
        const qreal edge = SymbolImage::edgeFor(9);
        SymbolImage::paint(painter,
                           QRectF(g.checkbox.center().x() - edge / 2,
                                  g.checkbox.center().y() - edge / 2, edge, edge),
                           QStringLiteral("checkmark"), Palette::onAccent, QFont::Bold);
    }
    painter.restore();

    // Time: 42 wide, wrapping rather than cut should a locale write it long.
    painter.setFont(timeFont_);
    painter.setPen(Palette::textTertiary);
    painter.drawText(g.time, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     HistoryDates::shortTime(index.data(HistoryListModel::DateRole).toDateTime()));

    // Names: the new one over "was" and the old one, each on one line, cut in the middle.
    const QFontMetricsF newMetrics(newNameFont_), smallMetrics(smallFont_);
    // The two lines are centred as one block, since a taller button or badge can make the row
    // higher than the names need.
    const qreal namesHeight = newMetrics.height() + kNameLineGap + smallMetrics.height();
    const qreal top = g.names.center().y() - namesHeight / 2;
    QFont newFont = newNameFont_;
    newFont.setStrikeOut(reverted);
    painter.setFont(newFont);
    painter.setPen(reverted ? Palette::textTertiary : Palette::textPrimary);
    const QString newName = index.data(HistoryListModel::NewNameRole).toString();
    // The rectangle is 1 wider than the width the name is cut to, which leaves room for fractions
    // in the text's measured width.
    painter.drawText(QRectF(g.names.left(), top, g.names.width() + 1, newMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     newMetrics.elidedText(newName, Qt::ElideMiddle, g.names.width()));
    painter.setFont(smallFont_);
    painter.setPen(Palette::textTertiary);
    const qreal lineTop = top + newMetrics.height() + kNameLineGap;
    const QString was = view_->wasText();
    // "was" is served first and the old name gets the rest: with 100 for the names and 22 for
    // "was", 100 - 22 - 4 = 74 remain. In a very narrow list that reaches zero, not below.
    const qreal wasWidth = std::min(smallMetrics.horizontalAdvance(was), g.names.width());
    painter.drawText(QRectF(g.names.left(), lineTop, wasWidth + 1, smallMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, was);
    const qreal oldLeft = g.names.left() + wasWidth + kWasGap;
    const qreal oldWidth = std::max(0.0, g.names.right() - oldLeft);
    painter.drawText(QRectF(oldLeft, lineTop, oldWidth + 1, smallMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     smallMetrics.elidedText(index.data(HistoryListModel::OldNameRole).toString(),
                                             Qt::ElideMiddle, oldWidth));

    // The Reverted badge, or the Revert button in the secondary style.
    if (reverted) {
        painter.fillPath(capsule(g.trailing), Palette::warningFill);
        painter.setFont(badgeFont_);
        painter.setPen(Palette::warningText);
        painter.drawText(g.trailing, Qt::AlignCenter | Qt::TextSingleLine, view_->revertedText());
    } else {
        const ButtonStyle& style = buttonStyle_;
        const QString pressedID = view_->pressedID();
        // pressedID() is empty while no press is held inside its part, and that must not count as
        // a match with an entry.
        const bool pressed = !pressedID.isEmpty() &&
                             pressedID == index.data(HistoryListModel::EntryIDRole).toString();
        style.paintBackground(painter, g.trailing, pressed);
        painter.setFont(style.font);
        painter.setPen(style.textColor);
        painter.drawText(g.trailing, Qt::AlignCenter | Qt::TextSingleLine, view_->revertText());
    }
}

}  // namespace orvik
