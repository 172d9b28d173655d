/*
 * Turns clicks, keys and accessibility queries on history rows into calls on the model, and keeps
 * no selection of its own. Hit tests take their rectangles from the delegate's entryGeometry(),
 * the same ones it paints with, so what is seen and what is clicked agree. A press only notes the
 * part and the entry's ID; the release acts if it lands on the same pair. When the language
 * changes, the texts must be set before the delegate measures them, and the new layout comes after
 * that.
 */
#include "ui/history/history_list_view.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "ui/history/history_accessible.h"
#include "ui/history/history_dates.h"
#include "ui/history/history_row_delegate.h"
#include "ui/shared/palette.h"
#include "ui/shared/ui_language.h"
#include "workflow/history_list_model.h"

namespace orvik {
namespace {

using Kind = HistoryListModel::RowKind;

// currentIndex() and indexAt() can give an invalid index, whose data reads as 0 and could pass for
// a row kind, so validity is tested first.
bool isEntry(const QModelIndex& index) {
    return index.isValid() && Kind(index.data(HistoryListModel::KindRole).toInt()) == Kind::entry;
}

}  // namespace

HistoryListView::HistoryListView(HistoryListModel* model, QWidget* parent)
    : QListView(parent), model_(model) {
    HistoryAccessible::install();
    setObjectName(QStringLiteral("HistoryList"));
    // The delegate measures once here, while the row texts are still empty; the retranslate
    // callback below measures again after setting them.
    delegate_ = new HistoryRowDelegate(this);
    setItemDelegate(delegate_);
    setModel(model);
    setFrameShape(QFrame::NoFrame);
    // Which rows are selected is the model's to know, and the checkboxes show it. Qt's own
    // selection would be a second one beside it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Headings and entries differ in height, so one row's size must not stand for all.
    setUniformItemSizes(false);
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(20);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Palette::windowBackground);
    palette.setColor(QPalette::Window, Palette::windowBackground);
    setPalette(palette);
    viewport()->setAutoFillBackground(true);

    UILanguage::retranslate(this, [this] {
        revertText_ = UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Revert", "History: button that undoes one rename"));
        revertedText_ = UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Reverted", "History: badge of a rename that was undone"));
        wasText_ = UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "was", "History: before the file's name from before the rename"));
        // The rows' heights depend on the button's text.
        delegate_->refreshMetrics();
        // The view keeps the positions it laid out with the old heights, so measuring again would
        // not move a row by itself.
        scheduleDelayedItemsLayout();
        viewport()->update();
    });
}

// A repaint is enough, because row heights do not depend on the day titles. An empty function
// brings back the system clock.
void HistoryListView::setClock(Clock clock) {
    clock_ = std::move(clock);
    viewport()->update();
}

// Converted to local time before the date is taken: a clock that gives 23:30 UTC means the next
// day for a user two hours ahead.
QDate HistoryListView::today() const {
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    return now.toLocalTime().date();
}

QString HistoryListView::dayTitle(const QModelIndex& index) const {
    return HistoryDates::dayTitle(index.data(HistoryListModel::DayRole).toDate(), today());
}

QString HistoryListView::accessibleName(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    if (!isEntry(index)) return dayTitle(index);
    return index.data(HistoryListModel::NewNameRole).toString();
}

QString HistoryListView::accessibleDescription(const QModelIndex& index) const {
    if (!isEntry(index)) return {};
    // The day too: the headings are not items of their own.
    const QDateTime date = index.data(HistoryListModel::DateRole).toDateTime();
    // Reads, for example, "was a.txt, Today, 3:04 PM", with ", Reverted" added once the rename is
    // undone.
    QString text = wasText_ + u' ' + index.data(HistoryListModel::OldNameRole).toString() +
                   QStringLiteral(", ") +
                   HistoryDates::dayTitle(index.data(HistoryListModel::DayRole).toDate(), today()) +
                   QStringLiteral(", ") + HistoryDates::shortTime(date);
    if (index.data(HistoryListModel::IsRevertedRole).toBool())
        text += QStringLiteral(", ") + revertedText_;
    return text;
}

// toAlignedRect() rounds outwards, so the whole-pixel rectangle still covers the box when its
// edges fall on half a pixel.
QRect HistoryListView::checkboxRect(const QModelIndex& index) const {
    if (!isEntry(index)) return {};
    return delegate_->entryGeometry(index, visualRect(index)).checkbox.toAlignedRect();
}

// Empty for a reverted entry too, since its trailing place then holds the badge.
QRect HistoryListView::revertButtonRect(const QModelIndex& index) const {
    if (!isEntry(index) || index.data(HistoryListModel::IsRevertedRole).toBool()) return {};
    return delegate_->entryGeometry(index, visualRect(index)).trailing.toAlignedRect();
}

void HistoryListView::toggleRow(const QModelIndex& index) {
    if (!isEntry(index)) return;
    model_->toggleSelection(index.data(HistoryListModel::EntryIDRole).toString());
}

// The state is checked here as well, because Return calls this for whatever row is current, be it
// a heading or already reverted.
void HistoryListView::revertRow(const QModelIndex& index) {
    if (!isEntry(index) || index.data(HistoryListModel::IsRevertedRole).toBool()) return;
    model_->revertEntry(index.data(HistoryListModel::EntryIDRole).toString());
}

// Writes the index even when the answer is none, so that a press on a heading can still make it
// current. The button is tested before the row because it lies inside the row's card.
HistoryListView::Part HistoryListView::partAt(const QPoint& pos, QModelIndex* index) const {
    const QModelIndex at = indexAt(pos);
    if (index) *index = at;
    if (!isEntry(at)) return Part::none;
    const HistoryRowDelegate::EntryGeometry g = delegate_->entryGeometry(at, visualRect(at));
    if (!at.data(HistoryListModel::IsRevertedRole).toBool() && g.trailing.contains(pos))
        return Part::revert;
    // The whole row is the checkbox's hit shape.
    QRectF row = g.card;
    if (!g.divider.isEmpty()) row.setBottom(g.divider.top());
    return row.contains(pos) ? Part::row : Part::none;
}

// The base handler is not called, so focus and the current row are set by hand. The entry is
// remembered by its ID, not its index, since the rows may be rebuilt before the release.
void HistoryListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    QModelIndex index;
    pressedPart_ = partAt(event->position().toPoint(), &index);
    pressedID_ = index.data(HistoryListModel::EntryIDRole).toString();
    pressedInside_ = pressedPart_ != Part::none;
    if (index.isValid()) setCurrentIndex(index);
    if (pressedPart_ == Part::revert) viewport()->update(visualRect(index));
    event->accept();
}

void HistoryListView::mouseMoveEvent(QMouseEvent* event) {
    if (pressedPart_ == Part::none) return;
    QModelIndex index;
    const bool inside = partAt(event->position().toPoint(), &index) == pressedPart_ &&
                        index.data(HistoryListModel::EntryIDRole).toString() == pressedID_;
    // Sliding off the pressed part empties pressedID() and sliding back restores it, so a repaint
    // is due only at those two moments.
    if (inside != pressedInside_) {
        pressedInside_ = inside;
        viewport()->update();
    }
}

// The press is copied out and cleared before acting, as the action can change the model and
// repaint rows that ask for pressedID(). A press on Revert that is released over the file name
// compares revert with row and does nothing.
void HistoryListView::mouseReleaseEvent(QMouseEvent* event) {
    const Part part = pressedPart_;
    const QString id = pressedID_;
    pressedPart_ = Part::none;
    pressedID_.clear();
    pressedInside_ = false;
    if (part == Part::none || event->button() != Qt::LeftButton) return;
    viewport()->update();
    QModelIndex index;
    if (partAt(event->position().toPoint(), &index) != part ||
        index.data(HistoryListModel::EntryIDRole).toString() != id)
        return;
    if (part == Part::revert)
        revertRow(index);
    else
        toggleRow(index);
}

// Qt sends this in place of the second press. Without it the second release would find no pressed
// part, and a quick second click would be lost.
void HistoryListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second click is a click of its own.
    mousePressEvent(event);
}

void HistoryListView::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad carries KeypadModifier, which would otherwise fail the test for no
    // modifiers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Space && modifiers == Qt::NoModifier) {
        toggleRow(currentIndex());
        event->accept();
        return;
    }
    // Return presses the row's own button: Revert.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier && currentIndex().isValid()) {
        // The key is used up even if the row is a heading or already reverted; without a current
        // row it goes on to the base class.
        revertRow(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void HistoryListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // QListView would name the row by its model row, which counts the headings too.
    QAbstractItemView::currentChanged(current, previous);
    // Without the focus test, the event would claim a focus that another widget holds.
    if (!QAccessible::isActive() || !current.isValid() || !hasFocus()) return;
    const int child = HistoryAccessible::childIndexOfRow(this, current.row());
    // A heading has no accessible child, so moving onto one sends no event.
    if (child < 0) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void HistoryListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Rows are as wide as the list.
    scheduleDelayedItemsLayout();
}

}  // namespace orvik
