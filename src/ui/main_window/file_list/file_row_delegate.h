#pragma once

#include <QAbstractItemDelegate>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <memory>

#include "ui/main_window/file_list/file_row_layout.h"
#include "ui/main_window/file_list/status_pill_painter.h"

namespace orvik {

class NameEditor;
class StatusFades;

// Paints the rows of the file list and makes the field in which a row's suggested name
// is edited. Every keystroke in the field goes straight into the view model; closing the
// field writes nothing more. A row is read from its index's roles alone, so that a proxy
// model in between still shows each row's own file.
class FileRowDelegate final : public QAbstractItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileRowDelegate)

public:
    explicit FileRowDelegate(const StatusFades& fades, QObject* parent = nullptr);

    // The file of a row as its roles give it: everything a row shows (`all`), or only
    // what its height depends on (`height`: no id, no location, no failure message).
    enum class Detail { height, all };
    static FileItem itemAt(const QModelIndex& index, Detail detail = Detail::all);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The layout of the row at `index` in `rect`, as painted.
    FileRowLayout layoutFor(const QModelIndex& index, const QRectF& rect) const;

    // The row whose name box the pointer is over (the view follows the pointer).
    void setHoveredNameBox(const QPersistentModelIndex& index) { hoveredNameBox_ = index; }
    QPersistentModelIndex hoveredNameBox() const { return hoveredNameBox_; }

    // The open name field and its row, if any.
    NameEditor* editor() const { return editor_; }
    QPersistentModelIndex editingIndex() const { return editingIndex_; }

    const FileRowStyle& style() const { return style_; }
    const StatusPillPainter& pillPainter() const { return pill_; }

    static QString placeholderText();

signals:
    // The open field's text changed: the row and the field's width follow it.
    void editorTextChanged(const QModelIndex& index);

private:
    int positionOf(const QModelIndex& index) const;
    FileRowLayout::Input inputFor(const QModelIndex& index, const FileItem& item) const;
    QPixmap symbol(const QString& name, qreal points, const QColor& color, QFont::Weight weight,
                   qreal dpr) const;
    void paintCard(QPainter& painter, const QRectF& rowRect, const FileRowLayout& layout,
                   int position, const QColor& fill, qreal dpr) const;

    const StatusFades& fades_;
    FileRowStyle style_;
    StatusPillPainter pill_;
    QPersistentModelIndex hoveredNameBox_;
    mutable QPointer<NameEditor> editor_;
    mutable QPersistentModelIndex editingIndex_;
    mutable QHash<QString, QPixmap> symbols_;
    mutable QHash<QString, QPixmap> ends_;  // the card's rounded ends, by size and look
};

}  // namespace orvik
