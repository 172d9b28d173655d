#include "ui/main_window/file_list/file_list_view.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "ui/main_window/file_list/file_list_accessible.h"
#include "ui/main_window/file_list/file_row_delegate.h"
#include "ui/main_window/file_list/name_editor.h"
#include "ui/main_window/file_list/status_fades.h"
#include "ui/shared/palette.h"
#include "ui/shared/ui_language.h"
#include "workflow/file_list_model.h"
#include "workflow/path_parts.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

// Beyond this many rows to repaint, one repaint of the whole viewport is cheaper.
constexpr int kRowRepaintLimit = 32;

}  // namespace

FileListView::FileListView(RenamerViewModel& viewModel, QWidget* parent)
    : QListView(parent),
      viewModel_(viewModel),
      model_(new FileListModel(&viewModel, this)),
      fades_(new StatusFades(*model_, FileListModel::StatusKindRole, this)),
      delegate_(new FileRowDelegate(*fades_, this)),
      relayout_(new QTimer(this)) {
    FileListAccessible::install();
    setModel(model_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(20);
    setUniformItemSizes(false);
    setMouseTracking(true);
    setDragEnabled(false);
    setAutoScroll(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Palette::windowBackground);
    p.setColor(QPalette::Window, Palette::windowBackground);
    setPalette(p);
    // The rows paint the background around their card; paintEvent the rest.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    relayout_->setSingleShot(true);
    relayout_->setInterval(0);
    connect(relayout_, &QTimer::timeout, this, [this] { doItemsLayout(); });
    connect(fades_, &StatusFades::rowsNeedPaint, this, &FileListView::repaintRows);
    connect(delegate_, &FileRowDelegate::editorTextChanged, this, [this](const QModelIndex& index) {
        updateEditorGeometries();
        update(index);
    });
    connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] {
        setHoveredNameBox({});
        pressedIndex_ = QPersistentModelIndex();
        FileListAccessible::rowsCleared(this);
    });
    // Texts of the rows (the pill's words, the placeholder) follow the interface language.
    UILanguage::retranslate(this, [this] {
        setAccessibleName(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Files", "Read out for the main window's list of files")));
        viewport()->update();
        updateEditorGeometries();
    });
}

FileListView::~FileListView() = default;

NameEditor* FileListView::nameEditor() const { return delegate_->editor(); }

// Gives -1 also when an editor still exists but its row has gone.
int FileListView::editingRow() const {
    const QPersistentModelIndex index = delegate_->editingIndex();
    return delegate_->editor() && index.isValid() ? index.row() : -1;
}

bool FileListView::beginEditing(int row, OpenedBy by) {
    const QModelIndex index = model_->index(row);
    if (!index.isValid() || !FileRowLayout::showsNameBox(
                                FileRowDelegate::itemAt(index, FileRowDelegate::Detail::height)))
        return false;
    if (NameEditor* editor = nameEditor(); editor && delegate_->editingIndex() == index) {
        // Already editing: nothing more to open.
        editor->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (currentIndex() != index) setCurrentIndex(index);
    scrollTo(index);
    if (!QListView::edit(index, AllEditTriggers, nullptr)) return false;
    prepareOpenedEditor(index, by);
    return true;
}

void FileListView::renameRow(int row) {
    const QModelIndex index = model_->index(row);
    if (!index.isValid()) return;
    // Renaming may open the folder-access panel, which runs an event loop: take the id
    // now.
    const QUuid id = index.data(FileListModel::IdRole).toUuid();
    const bool focused = hasFocus() && currentIndex().row() == row;
    viewModel_.rename(id);
    // The outcome is heard: the focused row says its own changes.
    if (const std::optional<int> now = viewModel_.indexOfID(id); now && !focused)
        FileListAccessible::announceRow(this, *now);
}

bool FileListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only rows that show the name box have a field to open.
    if (!event && index.isValid() &&
        !FileRowLayout::showsNameBox(
            FileRowDelegate::itemAt(index, FileRowDelegate::Detail::height)))
        return false;
    const bool wasEditing = nameEditor() != nullptr;
    if (!QListView::edit(index, trigger, event)) return false;
    if (!wasEditing)
        prepareOpenedEditor(index, event && event->type() == QEvent::MouseButtonRelease
                                       ? OpenedBy::pointer
                                       : OpenedBy::keyboard);
    return true;
}

void FileListView::prepareOpenedEditor(const QModelIndex& index, OpenedBy by) {
    NameEditor* editor = nameEditor();
    if (!editor || editingRow() != index.row()) return;
    // Heard as the field of its row.
    editor->setAccessibleDescription(
        PathParts::lastComponent(index.data(FileListModel::UrlRole).toString()));
    if (by == OpenedBy::pointer) return;
    editor->deselect();
    editor->setCursorPosition(int(editor->text().size()));
}

void FileListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QListView::closeEditor(editor, hint);
    // Back on the list, the row it was edited in is the focus, and is heard as such
    // (rather than the list as a whole).
    if (!hasFocus() || !currentIndex().isValid() || !QAccessible::isActive()) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(currentIndex().row());
    QAccessible::updateAccessibility(&event);
}

QRect FileListView::nameBoxRect(int row) const {
    const QModelIndex index = model_->index(row);
    if (!index.isValid()) return {};
    const FileRowLayout layout = delegate_->layoutFor(index, QRectF(visualRect(index)));
    // Rounds outwards to whole pixels: a box from 10.4 to 30.6 becomes 10 to 31.
    return layout.nameBox ? layout.nameBox->box.toAlignedRect() : QRect();
}

QRect FileListView::renameButtonRect(int row) const {
    const QModelIndex index = model_->index(row);
    if (!index.isValid()) return {};
    const FileRowLayout layout = delegate_->layoutFor(index, QRectF(visualRect(index)));
    return layout.renameButton ? layout.renameButton->toAlignedRect() : QRect();
}

// `where` is filled even when the answer is Part::none, so a caller can tell a row's empty space
// from the area below the rows.
FileListView::Part FileListView::partAt(const QPoint& pos, QModelIndex* where) const {
    const QModelIndex index = indexAt(pos);
    if (where) *where = index;
    if (!index.isValid()) return Part::none;
    const FileRowLayout layout = delegate_->layoutFor(index, QRectF(visualRect(index)));
    if (layout.renameButton && layout.renameButton->contains(pos)) return Part::renameButton;
    if (layout.nameBox && layout.nameBox->box.contains(pos)) return Part::nameBox;
    return Part::none;
}

void FileListView::setHoveredNameBox(const QModelIndex& index) {
    const QPersistentModelIndex before = delegate_->hoveredNameBox();
    // Called on every mouse move, so an unchanged box must cost no repaint. Otherwise both the box
    // left and the box entered are repainted.
    if (before == index) return;
    delegate_->setHoveredNameBox(index);
    if (before.isValid()) update(before);
    if (index.isValid()) update(index);
}

void FileListView::updateHover(const QPoint& pos) {
    QModelIndex index;
    // The position may lie outside the viewport, since scrolling passes in the cursor wherever it
    // is.
    const bool over = viewport()->rect().contains(pos) && partAt(pos, &index) == Part::nameBox;
    setHoveredNameBox(over ? index : QModelIndex());
}

void FileListView::setKeyboardNavigation(bool on) {
    if (keyboardNavigation_ == on) return;
    keyboardNavigation_ = on;
    if (currentIndex().isValid()) update(currentIndex());
}

void FileListView::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    const bool keyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                          reason == Qt::ShortcutFocusReason;
    if (keyboard) setKeyboardNavigation(true);
    QListView::focusInEvent(event);
    if (!keyboard || !model() || model()->rowCount() == 0) return;
    // Tabbing in makes a row current (the first when none is) and tells assistive tools
    // which one, as the focus within the list.
    if (!currentIndex().isValid())
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
    if (QAccessible::isActive() && currentIndex().isValid()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(currentIndex().row());
        QAccessible::updateAccessibility(&focus);
    }
}

void FileListView::initViewItemOption(QStyleOptionViewItem* option) const {
    QListView::initViewItemOption(option);
    // The base class may set this bit from the window's own state, so it is set or cleared here
    // and keyboardNavigation_ alone decides.
    if (keyboardNavigation_) {
        option->state |= QStyle::State_KeyboardFocusChange;
    } else {
        option->state &= ~QStyle::State_KeyboardFocusChange;
    }
}

void FileListView::mousePressEvent(QMouseEvent* event) {
    setKeyboardNavigation(false);
    // Forgetting the old press first means that another button, or a press beside the parts,
    // leaves nothing to act on at release.
    pressedPart_ = Part::none;
    pressedIndex_ = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton) {
        QModelIndex index;
        pressedPart_ = partAt(event->position().toPoint(), &index);
        pressedIndex_ = index;
    }
    QListView::mousePressEvent(event);
}

void FileListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    QModelIndex index;
    const Part part = partAt(event->position().toPoint(), &index);
    const Part pressed = pressedPart_;
    const bool same = pressedIndex_.isValid() && index == pressedIndex_;
    pressedPart_ = Part::none;
    pressedIndex_ = QPersistentModelIndex();
    if (!same || part != pressed) return;
    if (part == Part::renameButton) {
        renameRow(index.row());
    } else if (part == Part::nameBox) {
        beginEditing(index.row(), OpenedBy::pointer);
    }
}

// Two quick clicks arrive as press, release, double click, release. Without this the second
// release would find no pressed part.
void FileListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second click is a click like the first (the rows do nothing on double clicks).
    mousePressEvent(event);
}

void FileListView::mouseMoveEvent(QMouseEvent* event) {
    updateHover(event->position().toPoint());
    QListView::mouseMoveEvent(event);
}

bool FileListView::viewportEvent(QEvent* event) {
    // No move event follows once the mouse has left, so the hover ends here.
    if (event->type() == QEvent::Leave) setHoveredNameBox({});
    return QListView::viewportEvent(event);
}

void FileListView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    // Scrolling moves rows under a resting mouse without a move event. The base class goes first,
    // so the rows are already in their new places.
    updateHover(viewport()->mapFromGlobal(QCursor::pos()));
}

void FileListView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // The Enter key of the number pad carries the keypad modifier, which would otherwise fail the
    // exact comparisons below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (current.isValid() && modifiers == Qt::NoModifier && (enter || event->key() == Qt::Key_F2)) {
        beginEditing(current.row());
        // The key counts as handled even if the row has no field to open.
        event->accept();
        return;
    }
    if (current.isValid() && enter && modifiers == Qt::ControlModifier) {
        renameRow(current.row());
        event->accept();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Set before the base class moves the current row, so the new row is painted with its
            // mark.
            setKeyboardNavigation(true);
            break;
        default:
            break;
    }
    QListView::keyPressEvent(event);
}

void FileListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles) {
    const int first = topLeft.row(), last = bottomRight.row();
    // A status without the name box takes the field away (its name was reset, or the
    // file was renamed); nothing of the field is written back.
    const int editing = editingRow();
    if (editing >= first && editing <= last &&
        !FileRowLayout::showsNameBox(
            FileRowDelegate::itemAt(model_->index(editing), FileRowDelegate::Detail::height)))
        closeEditor(nameEditor(), QAbstractItemDelegate::NoHint);

    // Past QListView's own handler, which schedules a layout of every row for any change,
    // and the next visualRect (the next file of a Rename All) carries it out at once.
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);

    // Rows whose height changed (a status, a failure message, tags) are laid out again
    // once control is back in the event loop, for all the changes of that turn together.
    if (!relayout_->isActive()) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        for (int row = first; row <= last; ++row) {
            if (delegate_->sizeHint(option, model_->index(row)).height() != laidOutHeight(row)) {
                relayout_->start();
                break;
            }
        }
    }
    if (NameEditor* editor = nameEditor(); editor && editing >= first && editing <= last)
        updateEditorGeometries();
    notifyAccessibility(first, last);
}

int FileListView::laidOutHeight(int row) const {
    // The list's rect of a row takes its height from the row's size now, laid out or
    // not; where the next row begins (or the content ends) is what the layout made of it.
    const int top = rectForIndex(model_->index(row)).top();
    const int next = row + 1 < model_->rowCount() ? rectForIndex(model_->index(row + 1)).top()
                                                  : contentsSize().height();
    return next - top;
}

void FileListView::paintEvent(QPaintEvent* event) {
    // Pending layouts run first; otherwise the last row's position below could be out of date.
    executeDelayedItemsLayout();
    // Rows run from the top over the whole width; below the last one lies the background.
    const int rows = model_->rowCount();
    // bottom() is the last pixel inside the row, hence the 1: a last row at 300, 60 high, covers
    // up to 360. With no rows, the whole viewport is background.
    const int covered =
        rows > 0 ? std::max(0, visualRect(model_->index(rows - 1)).bottom() + 1) : 0;
    const QRect rest =
        QRect(0, covered, viewport()->width(), viewport()->height() - covered) & event->rect();
    if (!rest.isEmpty()) {
        // The painter ends with this block, before the base class opens its own on the same
        // viewport.
        QPainter painter(viewport());
        // In slices, as the rows do: taller fills go to worker threads at a high price.
        const int slice = std::max(1, int(64 / viewport()->devicePixelRatioF()));
        // At a pixel ratio of 2 a slice is 32 high, so a rest of 140 takes four full slices and
        // one of 12. The minimum of 1 keeps the loop moving.
        for (int top = rest.top(); top <= rest.bottom(); top += slice)
            painter.fillRect(
                QRect(rest.left(), top, rest.width(), std::min(slice, rest.bottom() + 1 - top)),
                Palette::windowBackground);
    }
    QListView::paintEvent(event);
}

void FileListView::repaintRows(const QList<int>& rows) {
    // Up to 32 rows are repainted one by one; from 33 on, the whole viewport.
    if (rows.size() > kRowRepaintLimit) {
        viewport()->update();
        return;
    }
    for (int row : rows) update(model_->index(row));
}

void FileListView::notifyAccessibility(int first, int last) {
    // Costs nothing until an assistive tool has asked for the rows.
    FileListAccessible::rowsChanged(this, first, last);
}

}  // namespace orvik
