#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>
#include <utility>

#include "workflow/file_item.h"

namespace orvik {

// The fonts and line heights of a file row, made once.
struct FileRowStyle {
    FileRowStyle();

    QFont nameFont;       // 13 pt medium: the file name, the suggested name
    QFont extensionFont;  // 13 pt regular: ".pdf" after the suggested name
    QFont detailFont;     // 11.5 pt: the current or previous name under the first line
    QFont messageFont;    // 12 pt: the failure message
    QFont tagsFont;       // 11 pt: the tags line
    QFontMetricsF nameMetrics, extensionMetrics, detailMetrics, messageMetrics, tagsMetrics;
    qreal nameLine, detailLine, messageLine, tagsLine;

    // The width of `text` in the font of `metrics` (one of the above), measured once.
    qreal width(const QFontMetricsF& metrics, const QString& text) const;
    // `text` cut to `room` as elidedText cuts it; as it is when it fits.
    QString elided(const QFontMetricsF& metrics, const QString& text, Qt::TextElideMode mode,
                   qreal room) const;

private:
    static constexpr qsizetype kKeptWidths = 4096;
    mutable QHash<std::pair<int, QString>, qreal> widths_;
};

// Where everything of one file row goes, and which text each line shows (already cut to
// fit). Painting, hit tests and the name editor's place all come from here, so they
// always agree.
class FileRowLayout {
public:
    // The card's margin around the rows; the first row carries it above, the last below.
    static constexpr qreal kCardInset = 16;
    static constexpr qreal kCardRadius = 10;
    static constexpr qreal kHorizontalPadding = 16;
    static constexpr qreal kVerticalPadding = 15;
    static constexpr qreal kSpacing = 13;
    static constexpr qreal kIconSize = 34;
    static constexpr qreal kIconRadius = 9;
    static constexpr qreal kIconPoints = 15;
    static constexpr qreal kColumnSpacing = 3;
    static constexpr qreal kMinimumGap = 12;
    static constexpr qreal kRenameSize = 24;
    static constexpr qreal kRenameRadius = 6;
    static constexpr qreal kRenamePoints = 10.5;
    static constexpr qreal kBoxSpacing = 2;
    static constexpr qreal kBoxOutsetX = 6;
    static constexpr qreal kBoxOutsetY = 3;
    static constexpr qreal kBoxRadius = 5;
    static constexpr qreal kTagPoints = 9;
    static constexpr qreal kTagSpacing = 4;

    enum class Names { fileName, renamedWithPrevious, nameBox };
    enum class Position { first = 1, last = 2 };  // flags; a single row is both

    // How the first part of the names column looks for `item`.
    static Names namesFor(const FileItem& item);
    // Whether the row shows the editable suggested-name box.
    static bool showsNameBox(const FileItem& item) { return namesFor(item) == Names::nameBox; }

    // The height of the row, insets and separator included; cheap (no text is measured),
    // as the list asks it of every row.
    static qreal height(const FileItem& item, int position, const FileRowStyle& style,
                        qreal pillHeight);

    struct Line {
        enum class Role { fileName, previousName, currentName, message };
        Role role;
        QRectF rect;
        QString text;  // cut to fit
    };
    struct NameBox {
        QRectF box;         // the hit area: the name and the extension
        QRectF background;  // the rounded field behind them
        QRectF name;        // the name button's label, or the editor's text
        QString nameText;   // cut at its end; empty while editing
        bool placeholder = false;
        QRectF extension;
        QString extensionText;  // "." and the extension, or empty
    };
    struct Tags {
        QRectF symbol;
        QRectF text;
        QString joined;  // cut to fit
    };

    struct Input {
        qreal pillWidth = 0;
        qreal pillHeight = 0;
        // While the row's name is being edited: the width of the editor's text.
        std::optional<qreal> editorTextWidth;
        QString placeholder;  // "Type a name…"
    };

    FileRowLayout(const FileItem& item, const QRectF& rowRect, int position,
                  const FileRowStyle& style, const Input& input);

    QRectF card;  // this row's part of the card
    std::optional<QRectF> separator;
    QRectF content;
    QRectF icon;
    QList<Line> lines;
    std::optional<NameBox> nameBox;
    std::optional<Tags> tags;
    std::optional<QRectF> renameButton;
    QRectF pill;
};

}  // namespace orvik
