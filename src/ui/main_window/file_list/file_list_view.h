#pragma once

#include <QListView>
#include <QPersistentModelIndex>

class QTimer;

namespace orvik {

class FileListModel;
class FileRowDelegate;
class NameEditor;
class RenamerViewModel;
class StatusFades;

// The file list: one painted row per file of the view model, on a card inside a
// vertical scroll area. A row's suggested name is edited in place (click its name, or
// Return or F2 on the current row); its Rename button renames that file alone
// (Ctrl+Return on the current row does the same). Assistive tools see every row with its
// names and status, and can press its Rename and open its name field.
class FileListView final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileListView)

public:
    explicit FileListView(RenamerViewModel& viewModel, QWidget* parent = nullptr);
    ~FileListView() override;

    RenamerViewModel& viewModel() const { return viewModel_; }
    FileListModel* fileListModel() const { return model_; }
    FileRowDelegate* rowDelegate() const { return delegate_; }

    // Opens the name field of the row, if the row has one; false when it has not. Opened
    // with the pointer the whole name is selected, as a clicked field does; from the
    // keyboard or an assistive tool the caret waits at the end (a selection would be read
    // out as such before the field).
    enum class OpenedBy { keyboard, pointer };
    bool beginEditing(int row, OpenedBy by = OpenedBy::keyboard);
    // The open name field, if any, and its row (-1 when none is open).
    NameEditor* nameEditor() const;
    int editingRow() const;

    // A row's Rename button: renames that file if it is renamable.
    void renameRow(int row);

    // Where a row's parts are, in viewport coordinates (empty when the row has none).
    QRect nameBoxRect(int row) const;
    QRect renameButtonRect(int row) const;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    enum class Part { none, nameBox, renameButton };
    Part partAt(const QPoint& pos, QModelIndex* index = nullptr) const;
    void setHoveredNameBox(const QModelIndex& index);
    void updateHover(const QPoint& pos);
    void repaintRows(const QList<int>& rows);
    int laidOutHeight(int row) const;
    void notifyAccessibility(int first, int last);
    void prepareOpenedEditor(const QModelIndex& index, OpenedBy by);
    void setKeyboardNavigation(bool on);

    RenamerViewModel& viewModel_;
    FileListModel* model_;
    StatusFades* fades_;
    FileRowDelegate* delegate_;
    // Lays the rows out again after their heights changed, once per turn of the event loop.
    QTimer* relayout_;
    // The current row was reached with the keyboard (Tab into the list, or the arrow
    // keys): only then is it marked.
    bool keyboardNavigation_ = false;
    Part pressedPart_ = Part::none;
    QPersistentModelIndex pressedIndex_;
};

}  // namespace orvik
