#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <QString>

#include "platform/string_bundle.h"
#include "workflow/file_item.h"

class QPainter;

namespace orvik {

// Paints the status badge of a file: the status's word on one of five colour pairs, in a
// capsule. It holds no widget, so the row delegate and any other view paint the same pill.
// Main thread only (it caches text widths).
class StatusPillPainter {
public:
    using Kind = FileItem::Status::Kind;

    struct Colors {
        QColor text;
        QColor fill;
        bool operator==(const Colors&) const = default;
    };

    static constexpr qreal kHorizontalPadding = 8;
    static constexpr qreal kVerticalPadding = 3;

    // The string-table key of the word each status shows.
    static TextKey labelKey(Kind kind);
    // That word in the interface language.
    static QString label(Kind kind);
    static Colors colors(Kind kind);
    static QFont font();

    StatusPillPainter();

    // The pill's natural size (it never stretches).
    QSizeF size(Kind kind) const;
    // Asked of every row whenever the list is laid out: the font's height is looked up once.
    qreal height() const { return height_; }

    // Paints the pill of `kind` filling `rect`.
    void paint(QPainter& painter, const QRectF& rect, Kind kind) const;

    // A status change `progress` of the way from `from` to `to` (0 to 1, already eased):
    // the fill blends, and the old word fades out while the new one fades in. The caller
    // gives the rect, so that the width can follow the change too.
    void paintTransition(QPainter& painter, const QRectF& rect, Kind from, Kind to,
                         qreal progress) const;

private:
    qreal textWidth(const QString& text) const;
    void paintText(QPainter& painter, const QRectF& rect, const QString& text,
                   const QColor& color) const;

    QFont font_;
    QFontMetricsF metrics_;
    qreal height_;
    mutable QHash<QString, qreal> widths_;
};

}  // namespace orvik
