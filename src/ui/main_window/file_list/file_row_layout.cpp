/*
 * Works out where the parts of one file row go and cuts its texts to fit, without painting
 * anything. The file's status chooses the lines through namesFor, and columnHeight adds those
 * lines up, both for the row's height and for the point where the constructor starts the names
 * column. The constructor works from the outside in: card, icon, pill and rename button first,
 * then the column in the room left between them. The lines it stacks must be the ones columnHeight
 * counted, or the column sits off centre. Text widths come from FileRowStyle, which keeps those
 * already measured.
 */
#include "ui/main_window/file_list/file_row_layout.h"

#include <algorithm>
#include <cmath>

#include "ui/shared/fonts.h"
#include "ui/shared/symbol_image.h"
#include "workflow/path_parts.h"

namespace orvik {
namespace {

// Rounded up to whole units, so a metric height of 15.3 takes 16 and stacked lines do not cut into
// each other.
qreal lineHeight(const QFontMetricsF& metrics) { return std::ceil(metrics.height()); }

// The position is a set of bits: 0 is a middle row, 1 the first, 2 the last and 3 a single row,
// for which both tests hold.
bool isFirst(int position) { return position & int(FileRowLayout::Position::first); }
bool isLast(int position) { return position & int(FileRowLayout::Position::last); }

QString joinedTags(const QStringList& tags) { return tags.join(QStringLiteral(" · ")); }

}  // namespace

// Members are initialised in the order they are declared, so the fonts must stay declared before
// the metrics and the metrics before the line heights. The tags line is at least as high as its
// symbol, which lets the constructor centre the symbol in it.
FileRowStyle::FileRowStyle()
    : nameFont(Fonts::system(13, QFont::Medium)),
      extensionFont(Fonts::system(13)),
      detailFont(Fonts::system(11.5)),
      messageFont(Fonts::system(12)),
      tagsFont(Fonts::system(11)),
      nameMetrics(nameFont),
      extensionMetrics(extensionFont),
      detailMetrics(detailFont),
      messageMetrics(messageFont),
      tagsMetrics(tagsFont),
      nameLine(std::max(lineHeight(nameMetrics), lineHeight(extensionMetrics))),
      detailLine(lineHeight(detailMetrics)),
      messageLine(lineHeight(messageMetrics)),
      tagsLine(std::max(lineHeight(tagsMetrics), SymbolImage::edgeFor(FileRowLayout::kTagPoints))) {
}

qreal FileRowStyle::width(const QFontMetricsF& metrics, const QString& text) const {
    // Keyed by which of the style's fonts it is, so that a copy of the style reads right.
    const QFontMetricsF* fonts[] = {&nameMetrics, &extensionMetrics, &detailMetrics,
                                    &messageMetrics, &tagsMetrics};
    // Compared by address, not by value: passing detailMetrics gives 2, while an equal copy of it
    // matches nothing and gives 5.
    const int font = int(std::find(std::begin(fonts), std::end(fonts), &metrics) - fonts);
    // Metrics from outside the style are measured directly and not kept, since they have no number
    // to be keyed by.
    if (font == int(std::size(fonts))) return metrics.horizontalAdvance(text);
    const std::pair<int, QString> key(font, text);
    if (const auto it = widths_.constFind(key); it != widths_.constEnd()) return *it;
    // The rows on screen measure the same few texts at every frame; a long list's texts
    // are not all kept.
    if (widths_.size() >= kKeptWidths) widths_.clear();
    const qreal width = metrics.horizontalAdvance(text);
    widths_.insert(key, width);
    return width;
}

QString FileRowStyle::elided(const QFontMetricsF& metrics, const QString& text,
                             Qt::TextElideMode mode, qreal room) const {
    return width(metrics, text) <= room ? text : metrics.elidedText(text, mode, room);
}

// A renamed file without a previous name falls back to the plain file name. So renamedWithPrevious
// implies that previousName is set, and the constructor dereferences it on that ground.
FileRowLayout::Names FileRowLayout::namesFor(const FileItem& item) {
    switch (item.status.kind()) {
        case FileItem::Status::Kind::suggested:
        case FileItem::Status::Kind::alreadyRenamed:
        case FileItem::Status::Kind::noTextFound:
        case FileItem::Status::Kind::failed:
            return Names::nameBox;
        case FileItem::Status::Kind::renamed:
            return item.previousName ? Names::renamedWithPrevious : Names::fileName;
        default:
            return Names::fileName;
    }
}

namespace {

// The names column's height and its line count come from the status alone.
qreal columnHeight(const FileItem& item, const FileRowStyle& style) {
    // Each condition here has its counterpart in the constructor. A failed file without tags takes
    // nameLine + 3 + detailLine + 3 + messageLine; a line added in one place has to be added in
    // the other.
    qreal height = style.nameLine;
    if (FileRowLayout::namesFor(item) != FileRowLayout::Names::fileName)
        height += FileRowLayout::kColumnSpacing + style.detailLine;
    if (item.status.is(FileItem::Status::Kind::failed))
        height += FileRowLayout::kColumnSpacing + style.messageLine;
    if (!item.suggestedTags.isEmpty()) height += FileRowLayout::kColumnSpacing + style.tagsLine;
    return height;
}

qreal contentHeight(const FileItem& item, const FileRowStyle& style, qreal pillHeight) {
    // The tallest of the parts side by side decides, so the content is never lower than the icon's
    // 34.
    qreal height = std::max({FileRowLayout::kIconSize, columnHeight(item, style), pillHeight});
    if (item.isRenamable()) height = std::max(height, FileRowLayout::kRenameSize);
    return height;
}

}  // namespace

// Must mirror the insets the constructor takes off again. With content 34 high, a middle row is 15
// + 34 + 15 + 1 = 65, a first row 81, a last row 80 and a single row 96.
qreal FileRowLayout::height(const FileItem& item, int position, const FileRowStyle& style,
                            qreal pillHeight) {
    return (isFirst(position) ? kCardInset : 0) + kVerticalPadding +
           contentHeight(item, style, pillHeight) + kVerticalPadding +
           (isLast(position) ? kCardInset : 1);
}

FileRowLayout::FileRowLayout(const FileItem& item, const QRectF& rowRect, int position,
                             const FileRowStyle& style, const Input& input) {
    card = QRectF(rowRect.left() + kCardInset, rowRect.top() + (isFirst(position) ? kCardInset : 0),
                  rowRect.width() - 2 * kCardInset, 0);
    // The rectangle starts with no height, and moving its bottom edge gives it one. The unit left
    // free below a row that is not last holds the separator.
    card.setBottom(rowRect.bottom() - (isLast(position) ? kCardInset : 1));
    if (!isLast(position)) separator = QRectF(card.left(), card.bottom(), card.width(), 1);
    content =
        card.adjusted(kHorizontalPadding, kVerticalPadding, -kHorizontalPadding, -kVerticalPadding);
    const qreal midY = content.center().y();

    icon = QRectF(content.left(), midY - kIconSize / 2, kIconSize, kIconSize);
    pill = QRectF(content.right() - input.pillWidth, midY - input.pillHeight / 2, input.pillWidth,
                  input.pillHeight);
    // The left edge of whatever stands at the row's end; the names column has to stop short of it.
    qreal trailing = pill.left();
    if (item.isRenamable()) {
        renameButton = QRectF(pill.left() - kSpacing - kRenameSize, midY - kRenameSize / 2,
                              kRenameSize, kRenameSize);
        trailing = renameButton->left();
    }

    const qreal columnLeft = icon.right() + kSpacing;
    // In a row 600 wide with a pill of 100 and a rename button, the button starts at 431 and the
    // column at 79, so 431 - 38 - 79 = 314 is left. A very narrow row gives 0, not a negative
    // width.
    const qreal available =
        std::max(0.0, trailing - kSpacing - kMinimumGap - kSpacing - columnLeft);
    const Names names = namesFor(item);
    const QString fileName = PathParts::lastComponent(item.url);

    // The natural width of each line, then the column takes the widest, as far as it fits.
    qreal natural = 0;
    qreal boxNameWidth = 0;
    QString extensionText;
    if (names == Names::nameBox) {
        const QString extension = PathParts::extension(item.url);
        if (!extension.isEmpty()) extensionText = u'.' + extension;
        // While the name is edited, the box follows the width of the field's text, not that of the
        // suggested name.
        if (input.editorTextWidth) {
            boxNameWidth = *input.editorTextWidth;
        } else {
            boxNameWidth = item.suggestedName.isEmpty()
                               ? style.width(style.nameMetrics, input.placeholder)
                               : style.width(style.nameMetrics, item.suggestedName);
        }
        const qreal extensionWidth =
            extensionText.isEmpty()
                ? 0
                : kBoxSpacing + style.width(style.extensionMetrics, extensionText);
        natural = boxNameWidth + extensionWidth;
        natural = std::max(natural, style.width(style.detailMetrics, fileName));
    } else {
        natural = style.width(style.nameMetrics, fileName);
        if (names == Names::renamedWithPrevious)
            natural = std::max(natural, style.width(style.detailMetrics, *item.previousName));
    }
    const bool failed = item.status.is(FileItem::Status::Kind::failed);
    if (failed)
        natural = std::max(natural, style.width(style.messageMetrics, item.status.message()));
    const QString tagText = joinedTags(item.suggestedTags);
    if (!item.suggestedTags.isEmpty())
        natural = std::max(natural, SymbolImage::edgeFor(kTagPoints) + kTagSpacing +
                                        style.width(style.tagsMetrics, tagText));
    // Rounding up keeps a text of fractional width from being cut when there is room for it.
    const qreal width = std::min(std::ceil(natural), available);

    qreal y = midY - columnHeight(item, style) / 2;
    // Adds a line at y and moves y past it, so the order of the calls is the order on screen.
    // Cutting in the middle keeps both ends of a name visible, its extension included.
    auto addLine = [&](Line::Role role, const QString& text, const QFontMetricsF& metrics,
                       qreal height) {
        const QRectF rect(columnLeft, y, width, height);
        lines.append({role, rect, style.elided(metrics, text, Qt::ElideMiddle, width)});
        y += height + kColumnSpacing;
    };

    if (names == Names::nameBox) {
        NameBox b;
        b.extensionText = extensionText;
        const qreal extensionWidth =
            extensionText.isEmpty() ? 0 : style.width(style.extensionMetrics, extensionText);
        // The extension gets its width first and the name takes the cut: in a column of 100 with
        // an extension of 25, the name has 100 - 2 - 25 = 73.
        const qreal room =
            std::max(0.0, width - (extensionText.isEmpty() ? 0 : kBoxSpacing) - extensionWidth);
        qreal nameWidth = std::min(boxNameWidth, room);
        if (!input.editorTextWidth) {
            b.placeholder = item.suggestedName.isEmpty();
            b.nameText = style.elided(style.nameMetrics,
                                      b.placeholder ? input.placeholder : item.suggestedName,
                                      Qt::ElideRight, nameWidth);
            // The extension follows the name as cut, not the room it was cut to.
            if (nameWidth < boxNameWidth)
                nameWidth = std::min(nameWidth, style.width(style.nameMetrics, b.nameText));
        }
        b.name = QRectF(columnLeft, y, nameWidth, style.nameLine);
        const qreal extensionLeft = b.name.right() + (extensionText.isEmpty() ? 0 : kBoxSpacing);
        b.extension = QRectF(extensionLeft, y, extensionWidth, style.nameLine);
        b.box = QRectF(columnLeft, y, b.extension.right() - columnLeft, style.nameLine);
        // Reaches beyond the hit area without moving y: its 3 below just fill the spacing before
        // the next line, and its 6 at the left lie outside the column.
        b.background = b.box.adjusted(-kBoxOutsetX, -kBoxOutsetY, kBoxOutsetX, kBoxOutsetY);
        nameBox = b;
        y += style.nameLine + kColumnSpacing;
        addLine(Line::Role::currentName, fileName, style.detailMetrics, style.detailLine);
    } else {
        addLine(Line::Role::fileName, fileName, style.nameMetrics, style.nameLine);
        if (names == Names::renamedWithPrevious)
            addLine(Line::Role::previousName, *item.previousName, style.detailMetrics,
                    style.detailLine);
    }
    if (failed)
        addLine(Line::Role::message, item.status.message(), style.messageMetrics,
                style.messageLine);
    if (!item.suggestedTags.isEmpty()) {
        const qreal symbol = SymbolImage::edgeFor(kTagPoints);
        Tags t;
        t.symbol = QRectF(columnLeft, y + (style.tagsLine - symbol) / 2, symbol, symbol);
        // The symbol keeps its size in a narrow column; only the text gives way, down to nothing.
        const qreal textWidth = std::max(0.0, width - symbol - kTagSpacing);
        t.text = QRectF(t.symbol.right() + kTagSpacing, y, textWidth, style.tagsLine);
        t.joined = style.elided(style.tagsMetrics, tagText, Qt::ElideMiddle, textWidth);
        tags = t;
    }
}

}  // namespace orvik
