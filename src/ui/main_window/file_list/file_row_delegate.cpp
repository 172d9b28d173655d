/*
 * Measures, paints and edits the rows of the file list. Each call reads the row's values from the
 * model into a FileItem, and FileRowLayout turns that item, the row's position and the pill's size
 * into rectangles. Painting, the editor's placement and the tooltips all work from that layout, so
 * they agree on where a part is. The open name field is shared state: createEditor sets it,
 * destroyEditor clears it, and in between the layout and the painting treat its row differently.
 * Typing goes straight into the model, and the view is then told to move the field and repaint the
 * row. Symbols and the card's rounded ends are kept as pictures, since rows are repainted often.
 */
#include "ui/main_window/file_list/file_row_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "ui/main_window/file_list/name_editor.h"
#include "ui/main_window/file_list/status_fades.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/symbol_image.h"
#include "ui/shared/ui_language.h"
#include "workflow/file_list_model.h"

namespace orvik {
namespace {

// The card's shadow: black at 5 %, blurred over about 4 points, 1 point down.
constexpr int kShadowSteps = 4;
constexpr qreal kShadowOpacity = 0.05;
constexpr qreal kSliceScanlines = 64;

// Device pixels per point of what is really painted on. The engine's own device is asked first;
// the painter's device is the fallback when there is no engine or it names none.
qreal devicePixelRatio(const QPainter& painter) {
    // Under QWidget::render into an image the painter's device is still the widget.
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->paintDevice() ? engine->paintDevice()->devicePixelRatioF()
                                           : painter.device()->devicePixelRatioF();
}

// `pixmap` centred on `center`, on whole device pixels so that it stays sharp.
void drawCentered(QPainter& painter, const QPixmap& pixmap, const QPointF& center, qreal dpr) {
    const QSizeF size = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    // Example: a picture 15 points wide centred on x = 20.3 at a ratio of 2 would start at 12.8
    // points, or 25.6 device pixels; that rounds to 26, so it is drawn from 13.0.
    const QPointF topLeft(std::round((center.x() - size.width() / 2) * dpr) / dpr,
                          std::round((center.y() - size.height() / 2) * dpr) / dpr);
    painter.drawPixmap(topLeft, pixmap);
}

}  // namespace

// The fades are held by reference and not owned, so they must live for as long as rows are laid
// out or painted.
FileRowDelegate::FileRowDelegate(const StatusFades& fades, QObject* parent)
    : QAbstractItemDelegate(parent), fades_(fades) {}

// Looked up at each call rather than stored, so a repaint after a change of language shows the new
// words.
QString FileRowDelegate::placeholderText() {
    return UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Type a name…",
                                               "Placeholder of a file row's empty suggested name"));
}

// Reads one row into a FileItem. With Detail::height the id, the url and a failure's message stay
// unset, so such an item serves for the row's height and for showsNameBox, not for painting. An
// invalid index gives a default item.
FileItem FileRowDelegate::itemAt(const QModelIndex& index, Detail detail) {
    // Asked of every row at each layout of the list: the values are taken out of the
    // variants as the types they are, never converted.
    FileItem item;
    if (!index.isValid()) return item;
    const auto kind =
        FileItem::Status::Kind(qvariant_cast<int>(index.data(FileListModel::StatusKindRole)));
    // A row's height needs the status, the names it shows and whether it has tags; not a
    // failure's message.
    const bool message = kind == FileItem::Status::Kind::failed && detail == Detail::all;
    item.status = FileItem::Status::of(
        kind,
        message ? qvariant_cast<QString>(index.data(FileListModel::StatusMessageRole)) : QString());
    item.suggestedName = qvariant_cast<QString>(index.data(FileListModel::SuggestedNameRole));
    item.suggestedTags = qvariant_cast<QStringList>(index.data(FileListModel::SuggestedTagsRole));
    // An invalid variant means there is no previous name; the field then keeps its default instead
    // of becoming an empty string.
    if (const QVariant previous = index.data(FileListModel::PreviousNameRole); previous.isValid())
        item.previousName = qvariant_cast<QString>(previous);
    // A refused row (a name that is not UTF-8) is never renamable, whatever is typed in it.
    item.urlIsExact = qvariant_cast<bool>(index.data(FileListModel::UrlIsExactRole));
    if (detail == Detail::all) {
        item.id = qvariant_cast<QUuid>(index.data(FileListModel::IdRole));
        item.url = qvariant_cast<QString>(index.data(FileListModel::UrlRole));
    }
    return item;
}

// The flags combine: the only row of a list is both first and last. They depend on the row count,
// so adding a row below the last one changes that row's flags although none of its own data
// changed.
int FileRowDelegate::positionOf(const QModelIndex& index) const {
    int position = 0;
    if (index.row() == 0) position |= int(FileRowLayout::Position::first);
    if (index.row() == index.model()->rowCount(index.parent()) - 1)
        position |= int(FileRowLayout::Position::last);
    return position;
}

// Gathers what the layout needs beyond the item itself: the pill's size, the width of the text
// being typed and the placeholder.
FileRowLayout::Input FileRowDelegate::inputFor(const QModelIndex& index,
                                               const FileItem& item) const {
    FileRowLayout::Input input;
    input.pillHeight = pill_.height();
    input.pillWidth = pill_.size(item.status.kind()).width();
    if (const auto fade = fades_.fadeOf(index.row())) {
        const qreal from = pill_.size(fade->from).width();
        // The width moves with the fade, so the pill does not jump when the status changes.
        // Example: from 60 to 100 points at progress 0.25 gives 60 + 40 * 0.25 = 70.
        input.pillWidth = from + (input.pillWidth - from) * fade->progress;
    }
    // Only the row being edited gets a text width from the field; the others keep the input's
    // default.
    if (editor_ && editingIndex_ == index) input.editorTextWidth = editor_->textWidth();
    input.placeholder = placeholderText();
    return input;
}

// Takes the same inputs as paint, so hit tests, the editor and tooltips find the parts where they
// were drawn. The rectangle given decides the coordinates of the result: viewport coordinates in,
// viewport coordinates out.
FileRowLayout FileRowDelegate::layoutFor(const QModelIndex& index, const QRectF& rect) const {
    const FileItem item = itemAt(index);
    return FileRowLayout(item, rect, positionOf(index), style_, inputFor(index, item));
}

// Rounded up to whole points, so a layout 51.2 high gets a row of 52 and nothing is cut off. Only
// the pill's height goes in, not its width, so a running fade does not alter the row's height. The
// view compares this height with the laid-out one to decide on a new layout.
QSize FileRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    if (!index.isValid()) return {};
    const FileItem item = itemAt(index, Detail::height);
    // As wide as the view: the list makes every row its full width.
    return QSize(
        1, int(std::ceil(FileRowLayout::height(item, positionOf(index), style_, pill_.height()))));
}

QPixmap FileRowDelegate::symbol(const QString& name, qreal points, const QColor& color,
                                QFont::Weight weight, qreal dpr) const {
    // The key must name everything that changes the picture, the alpha of the colour and the pixel
    // ratio included. A parameter added to the drawing but not to the key would bring back a
    // picture made for another value.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(name)
                            .arg(points)
                            .arg(color.rgba())
                            .arg(int(weight))
                            .arg(dpr);
    auto it = symbols_.constFind(key);
    if (it != symbols_.constEnd()) return *it;
    const QPixmap pixmap = SymbolImage::pixmap(name, points, color, weight, dpr);
    symbols_.insert(key, pixmap);
    return pixmap;
}

void FileRowDelegate::paintCard(QPainter& painter, const QRectF& rowRect,
                                const FileRowLayout& layout, int position, const QColor& fill,
                                qreal dpr) const {
    // The card runs through all rows; each row paints its own slice of it together with
    // the window's background around it (the list paints none under the rows, so every
    // pixel is filled once). The rounded ends come from pictures made once; the straight
    // part between them is plain rectangles. Both stay clear of what the raster engine
    // hands to worker threads (fills of more than about 95 spans), which for a row costs
    // far more than the fill itself: the straight part goes in slices of 64 device lines
    // and its shadow in whole pixel columns.
    const bool first = position & int(FileRowLayout::Position::first);
    const bool last = position & int(FileRowLayout::Position::last);
    // How far a rounded end stretches from the card's edge: twice the corner radius, the 4 shadow
    // layers and 2 points to spare. A radius of 12 would give 24 + 4 + 2 = 30.
    const qreal reach = 2 * FileRowLayout::kCardRadius + kShadowSteps + 2;
    const QRectF card = layout.card;
    qreal straightTop = first ? card.top() + reach : rowRect.top();
    qreal straightBottom = last ? card.bottom() - reach : rowRect.bottom();
    // In a lone row too short for both ends they meet in the middle and no straight part is left.
    // Example: a card from 10 to 60 with a reach of 30 gives 40 and 30, so both become 35.
    if (straightTop > straightBottom)
        straightTop = straightBottom = std::round((straightTop + straightBottom) / 2);

    painter.save();
    // The straight parts are plain rectangles; smoothing would blend their edges where slices and
    // neighbouring rows meet.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Draws one rounded end from its stored picture, making the picture first if there is none.
    // The key holds sizes, the position flags, the pixel ratio and the fill, but no row
    // coordinates, so an end can be drawn again after scrolling.
    auto end = [&](const QRectF& strip, bool top) {
        if (strip.height() <= 0) return;
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                .arg(top)
                                .arg(position)
                                .arg(strip.width())
                                .arg(strip.height())
                                .arg(rowRect.height())
                                .arg(dpr)
                                .arg(fill.rgba());
        QPixmap picture = ends_.value(key);
        if (picture.isNull()) {
            picture = QPixmap((strip.size() * dpr).toSize());
            picture.setDevicePixelRatio(dpr);
            // Filled with the window's background first, so the picture is opaque and the strip
            // needs no fill beneath it.
            picture.fill(Palette::windowBackground);
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            // Shifts the painter so that the strip's corner is the picture's origin; the shapes
            // below can then use the row's coordinates.
            p.translate(-strip.topLeft());
            QRectF shape = card;
            // On a side where the card goes on into the next row, the shape is stretched past the
            // row. Its rounded corners there fall outside the picture and the edge runs straight
            // through.
            if (!first) shape.setTop(rowRect.top() - reach);
            if (!last) shape.setBottom(rowRect.bottom() + reach);
            QColor shadow(0, 0, 0);
            shadow.setAlphaF(kShadowOpacity / kShadowSteps);
            // Four faint layers, spread by 3.5, 2.5, 1.5 and 0.5 points, lie on top of each other.
            // Each has an alpha of 0.05 / 4 = 0.0125, so the shadow is darkest next to the card,
            // where the most layers overlap.
            for (int step = kShadowSteps; step >= 1; --step) {
                const qreal spread = step - 0.5;
                p.fillPath(continuousRoundedRect(
                               shape.translated(0, 1).adjusted(-spread, -spread, spread, spread),
                               FileRowLayout::kCardRadius + spread),
                           shadow);
            }
            p.fillPath(continuousRoundedRect(shape, FileRowLayout::kCardRadius), fill);
            p.end();
            // Widths change with every resize of the window, so old pictures would pile up; past
            // 16 entries all are dropped. The picture in hand is a copy of its own and is still
            // drawn.
            if (ends_.size() > 16) ends_.clear();
            ends_.insert(key, picture);
        }
        painter.drawPixmap(strip.topLeft(), picture);
    };
    if (first)
        end(QRectF(rowRect.left(), rowRect.top(), rowRect.width(), straightTop - rowRect.top()),
            true);
    if (last)
        end(QRectF(rowRect.left(), straightBottom, rowRect.width(),
                   rowRect.bottom() - straightBottom),
            false);

    // The limit counts device lines, while the loop steps in points: 64 at a ratio of 1, 32 at 2,
    // and 42 at 1.5 (42.67 rounded down). At least 1, or the loop would not advance.
    const qreal slice = std::max(1.0, std::floor(kSliceScanlines / dpr));
    for (qreal top = straightTop; top < straightBottom; top += slice) {
        const qreal height = std::min(slice, straightBottom - top);
        painter.fillRect(QRectF(rowRect.left(), top, card.left() - rowRect.left(), height),
                         Palette::windowBackground);
        painter.fillRect(QRectF(card.right(), top, rowRect.right() - card.right(), height),
                         Palette::windowBackground);
        painter.fillRect(QRectF(card.left(), top, card.width(), height), fill);
        // The blur of the shadow, as the layers of the rounded ends add up along a
        // straight edge: 3.5, 2.5, 1.5 and 0.5 layers in the columns outward.
        for (int column = 0; column < kShadowSteps; ++column) {
            QColor shadow(0, 0, 0);
            // With 0.0125 per layer, the column next to the card gets 3.5 layers, an alpha of
            // 0.04375, and the outermost 0.5 layers, 0.00625.
            shadow.setAlphaF(kShadowOpacity / kShadowSteps * (kShadowSteps - column - 0.5));
            painter.fillRect(QRectF(card.left() - column - 1, top, 1, height), shadow);
            painter.fillRect(QRectF(card.right() + column, top, 1, height), shadow);
        }
    }
    painter.restore();
    // After the restore, so it is drawn with the caller's render hints, and over the card's fill,
    // which would otherwise cover it.
    if (layout.separator) painter.fillRect(*layout.separator, Palette::divider);
}

// Paints the whole row, from the card up to the pill. The card must come first, as it fills every
// pixel of the row, and the painter's state is put back at the end for the next row.
void FileRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    if (!index.isValid()) return;
    const FileItem item = itemAt(index);
    const int position = positionOf(index);
    const QRectF rowRect(option.rect);
    // Built here instead of through layoutFor because the item is needed for painting too and
    // would otherwise be read from the model twice.
    const FileRowLayout layout(item, rowRect, position, style_, inputFor(index, item));
    const qreal dpr = devicePixelRatio(*painter);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // Reached with the keyboard, the current row is marked: the rows have no selection
    // look of their own.
    const bool keyboardFocus =
        option.state & QStyle::State_HasFocus && option.state & QStyle::State_KeyboardFocusChange;
    paintCard(*painter, rowRect, layout, position,
              keyboardFocus ? Palette::selectedRowBackground : Palette::surface, dpr);

    // Kind icon.
    painter->fillPath(continuousRoundedRect(layout.icon, FileRowLayout::kIconRadius),
                      Palette::accentSoft);
    drawCentered(*painter,
                 symbol(item.symbolName(), FileRowLayout::kIconPoints, Palette::iconForeground,
                        QFont::Normal, dpr),
                 layout.icon.center(), dpr);

    // Names column.
    for (const FileRowLayout::Line& line : layout.lines) {
        switch (line.role) {
            case FileRowLayout::Line::Role::fileName:
                painter->setFont(style_.nameFont);
                painter->setPen(Palette::textPrimary);
                break;
            case FileRowLayout::Line::Role::previousName:
            case FileRowLayout::Line::Role::currentName:
                painter->setFont(style_.detailFont);
                painter->setPen(Palette::textTertiary);
                break;
            case FileRowLayout::Line::Role::message:
                painter->setFont(style_.messageFont);
                painter->setPen(Palette::errorText);
                break;
        }
        // One point wider than measured, so that rounding in the text's width does not clip its
        // last letter.
        painter->drawText(line.rect.adjusted(0, 0, 1, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line.text);
    }

    if (layout.nameBox) {
        const FileRowLayout::NameBox& box = *layout.nameBox;
        // The open field shows the name itself, so the name is not painted beneath it; the
        // extension still is. Editing wins over hovering, with a full fill and the accent border
        // instead of a half-transparent fill and the plain one.
        const bool editing = editor_ && editingIndex_ == index;
        const bool hovered = hoveredNameBox_ == index;
        const QPainterPath field = continuousRoundedRect(box.background, FileRowLayout::kBoxRadius);
        if (editing || hovered) {
            QColor fill = Palette::surfaceHover;
            if (!editing) fill.setAlphaF(0.5);
            painter->fillPath(field, fill);
            painter->setPen(QPen(editing ? Palette::accent : Palette::border, 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(continuousRoundedRect(box.background.adjusted(0.5, 0.5, -0.5, -0.5),
                                                    FileRowLayout::kBoxRadius - 0.5));
        }
        if (!editing) {
            painter->setFont(style_.nameFont);
            painter->setPen(box.placeholder ? Palette::textTertiary : Palette::textPrimary);
            painter->drawText(box.name.adjusted(0, 0, 1, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, box.nameText);
        }
        if (!box.extensionText.isEmpty()) {
            painter->setFont(style_.extensionFont);
            painter->setPen(Palette::textTertiary);
            painter->drawText(box.extension.adjusted(0, 0, 1, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              box.extensionText);
        }
    }

    if (layout.tags) {
        drawCentered(*painter,
                     symbol(QStringLiteral("tag"), FileRowLayout::kTagPoints, Palette::textTertiary,
                            QFont::Normal, dpr),
                     layout.tags->symbol.center(), dpr);
        painter->setFont(style_.tagsFont);
        painter->setPen(Palette::textTertiary);
        painter->drawText(layout.tags->text.adjusted(0, 0, 1, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          layout.tags->joined);
    }

    if (layout.renameButton) {
        painter->setPen(QPen(Palette::borderStrong, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(continuousRoundedRect(layout.renameButton->adjusted(0.5, 0.5, -0.5, -0.5),
                                                FileRowLayout::kRenameRadius - 0.5));
        drawCentered(*painter,
                     symbol(QStringLiteral("checkmark"), FileRowLayout::kRenamePoints,
                            Palette::textSecondary, QFont::DemiBold, dpr),
                     layout.renameButton->center(), dpr);
    }

    // The layout's pill rectangle already has the width for this progress, as inputFor asked for
    // the same fade.
    if (const auto fade = fades_.fadeOf(index.row())) {
        pill_.paintTransition(*painter, layout.pill, fade->from, fade->to, fade->progress);
    } else {
        pill_.paint(*painter, layout.pill, item.status.kind());
    }
    painter->restore();
}

// Makes the name field and records it as the open one. Returning null for a row without a name box
// is what makes the view's edit() report that nothing was opened.
QWidget* FileRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    if (!index.isValid() || !FileRowLayout::showsNameBox(itemAt(index, Detail::height)))
        return nullptr;
    auto* editor = new NameEditor(parent);
    editor->setPlaceholderText(placeholderText());
    editor->setAccessibleName(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Suggested name", "Label of the field of a file row's name")));
    // Recorded at once, as the layout, the painting and the view's nameEditor() and editingRow()
    // all rely on these two. The index is persistent, so it follows its row when others are added
    // or removed.
    editor_ = editor;
    editingIndex_ = index;
    // The method is const by Qt's interface, but the signals are emitted from a delegate that is
    // not.
    auto* self = const_cast<FileRowDelegate*>(this);
    connect(editor, &NameEditor::finished, self,
            [self, editor] { emit self->closeEditor(editor, QAbstractItemDelegate::NoHint); });
    // There is no cancel: every keystroke is in the view model already, so Escape only
    // ends the edit.
    connect(editor, &NameEditor::cancelled, self,
            [self, editor] { emit self->closeEditor(editor, QAbstractItemDelegate::NoHint); });
    connect(editor, &QLineEdit::textChanged, self, [self, editor](const QString& text) {
        // Ignores a field that is no longer the open one, and one whose row has been removed,
        // which makes the persistent index invalid.
        if (self->editor_ != editor || !self->editingIndex_.isValid()) return;
        // A copy, because setData can lead the view to close the editor, and destroyEditor then
        // clears the member before the signal below is emitted.
        const QModelIndex index = self->editingIndex_;
        // Into the model the row came from, whichever that is.
        const_cast<QAbstractItemModel*>(index.model())->setData(index, text);
        emit self->editorTextChanged(index);
    });
    return editor;
}

// The record is cleared before the widget goes, so the row is painted with its name again. Another
// editor than the recorded one leaves the record alone.
void FileRowDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == editor_) {
        editor_.clear();
        editingIndex_ = QPersistentModelIndex();
    }
    QAbstractItemDelegate::destroyEditor(editor, index);
}

void FileRowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* field = qobject_cast<NameEditor*>(editor);
    if (!field || !index.isValid()) return;
    // Called again after each keystroke has reached the model: setting the same text
    // would move the cursor to the end.
    const QString name = index.data(FileListModel::SuggestedNameRole).toString();
    // Example: with the caret after "ab" in "abc", typing "x" puts "abxc" into the model; the
    // texts are then equal and the caret stays after the "x".
    if (field->text() != name) field->setText(name);
}

// Writes the field's text when the view commits an editor. Keystrokes have normally brought the
// model to the same text already.
void FileRowDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    auto* field = qobject_cast<NameEditor*>(editor);
    if (!field || !index.isValid()) return;
    // A status that took the field away (the name was reset) is not written over.
    if (!FileRowLayout::showsNameBox(itemAt(index, Detail::height))) return;
    model->setData(index, field->text());
}

void FileRowDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    if (!index.isValid()) return;
    const FileRowLayout layout = layoutFor(index, QRectF(option.rect));
    // Without a name box there is no place for the field; it keeps its geometry until the view
    // closes it.
    if (!layout.nameBox) return;
    const QRectF name = layout.nameBox->name;
    const int height = editor->sizeHint().height();
    // The field is wider than the name by its text margin on both sides, so its letters lie where
    // the painted ones were. Example with a margin of 2: a name at x = 100, 80 wide, gives a field
    // at 98, 84 wide. Vertically, a height of 21 around a centre of 30 runs from 19.5 to 40.5 and
    // is widened to whole points, 19 to 41.
    editor->setGeometry(QRectF(name.left() - NameEditor::kTextMargin,
                               name.center().y() - height / 2.0,
                               name.width() + 2 * NameEditor::kTextMargin, height)
                            .toAlignedRect());
}

// Chooses the tooltip by what lies under the pointer: the button's own words over the Rename
// button, the failure message elsewhere on the row.
bool FileRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!event || !view || event->type() != QEvent::ToolTip) return false;
    QString text;
    if (index.isValid()) {
        const FileRowLayout layout = layoutFor(index, QRectF(option.rect));
        if (layout.renameButton && layout.renameButton->contains(event->pos())) {
            text = UILanguage::text(
                QT_TRANSLATE_NOOP3("Orvik", "Rename", "Tooltip of a file row's rename button"));
        } else {
            // The failure message, as it is; no tooltip for the other statuses.
            text = index.data(FileListModel::StatusMessageRole).toString();
        }
    }
    // An empty text hides a tooltip still showing from another row. The event counts as handled
    // either way, so true is returned.
    if (text.isEmpty()) {
        QToolTip::hideText();
    } else {
        // The row's rectangle is the tooltip's area: it disappears once the pointer leaves the
        // row.
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    }
    return true;
}

}  // namespace orvik
