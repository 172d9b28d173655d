/*
 * Turns the view model's counts, byte size and last duration into a list of symbol and value pairs
 * and paints them in a row. Every change, whether from the model, the language or the locale, goes
 * through one refresh, which rebuilds the list and stops there if it equals the one shown.
 * Measuring and painting walk the same list with the same constants and character widths, so a
 * change to one has to be made in the other as well.
 */
#include "ui/main_window/file_list/statistics_capsule.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

#include "ui/main_window/file_list/byte_count_formatter.h"
#include "ui/shared/announcer.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/symbol_image.h"
#include "ui/shared/ui_language.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

constexpr qreal kHorizontalPadding = 14;
constexpr qreal kVerticalPadding = 7;
constexpr qreal kSpacing = 10;
constexpr qreal kItemSpacing = 5;
constexpr qreal kSymbolPoints = 11;
constexpr qreal kSeparatorHeight = 12;

}  // namespace

StatisticsCapsule::StatisticsCapsule(RenamerViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      valueFont_(Fonts::system(12, QFont::Medium)),
      valueMetrics_(valueFont_) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The widest of the ten digits sets the cell for all of them: with advances between 6.5 and 7,
    // each digit takes 7.
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
        digitWidth_ = std::max(digitWidth_, valueMetrics_.horizontalAdvance(digit));
    connect(&viewModel_, &RenamerViewModel::countsChanged, this, &StatisticsCapsule::refresh);
    connect(&viewModel_, &RenamerViewModel::lastSuggestSecondsChanged, this,
            &StatisticsCapsule::refresh);
    // A run's start and end are heard with the figures as they then read.
    // Once the change is complete (a run's end also sets its duration).
    connect(
        &viewModel_, &RenamerViewModel::isSuggestingChanged, this,
        [this] {
            // Brings the accessible name up to date before it is read out; it costs little when
            // the other signals have already refreshed the figures.
            refresh();
            Announcer::announce(this, accessibleName());
        },
        Qt::QueuedConnection);
    // "Zero KB" and "bytes" are words of the interface language.
    UILanguage::retranslate(this, [this] { refresh(); });
}

QString StatisticsCapsule::secondsText(double seconds) {
    // Not looked up and not localized: printf's own format.
    return QString::asprintf("%.1fs", seconds);
}

void StatisticsCapsule::refresh() {
    QList<Item> items;
    items.append(
        {QStringLiteral("doc.on.doc"),
         QStringLiteral("%1/%2").arg(viewModel_.processedCount()).arg(viewModel_.fileCount())});
    items.append({QStringLiteral("internaldrive"),
                  ByteCountFormatter::fileStyle(viewModel_.totalByteSize(), locale())});
    // Without a duration the item is left out altogether, and its separator with it.
    if (const std::optional<double> seconds = viewModel_.lastSuggestSeconds())
        items.append({QStringLiteral("clock"), secondsText(*seconds)});
    // Several signals can arrive for one change; equal figures cause neither a layout nor a
    // repaint.
    if (items == items_) return;
    // Taken before the list is replaced, since the size is worked out from the items held at that
    // moment.
    const QSize before = sizeHint();
    items_ = std::move(items);
    QStringList values;
    for (const Item& item : std::as_const(items_)) values << item.value;
    setAccessibleName(values.join(QStringLiteral(", ")));
    // From "3/10" to "4/10" the size stays and a repaint is enough; from "9/10" to "10/10" it
    // grows by a digit and the layout has to know.
    if (sizeHint() != before) updateGeometry();
    update();
}

void StatisticsCapsule::changeEvent(QEvent* event) {
    // The size is written with the locale's decimal separator.
    if (event->type() == QEvent::LocaleChange) refresh();
    QWidget::changeEvent(event);
}

qreal StatisticsCapsule::valueWidth(const QString& text) const {
    qreal width = 0;
    // Measured one character at a time, without kerning, because the value is also drawn that way.
    for (QChar c : text) width += c.isDigit() ? digitWidth_ : valueMetrics_.horizontalAdvance(c);
    return width;
}

QSizeF StatisticsCapsule::contentSize() const {
    qreal width = 0;
    const qreal symbol = SymbolImage::edgeFor(kSymbolPoints);
    for (qsizetype i = 0; i < items_.size(); ++i) {
        // A gap, a line one unit wide and another gap: 21 between two items, so 42 in all for
        // three.
        if (i > 0) width += kSpacing + 1 + kSpacing;
        width += symbol + kItemSpacing + valueWidth(items_[i].value);
    }
    const qreal height = std::max({symbol, valueMetrics_.height(), kSeparatorHeight});
    return {width, height};
}

QSize StatisticsCapsule::sizeHint() const {
    const QSizeF content = contentSize();
    // Rounded up, so that a fraction of a pixel never cuts into the padding.
    return QSize(int(std::ceil(content.width() + 2 * kHorizontalPadding)),
                 int(std::ceil(content.height() + 2 * kVerticalPadding)));
}

void StatisticsCapsule::paintValue(QPainter& painter, qreal x, qreal centerY,
                                   const QString& text) const {
    const qreal top = centerY - valueMetrics_.height() / 2;
    // Text drawn at a point stands on its baseline, so the ascent is added to the top of a line
    // centred on centerY.
    const qreal baseline = top + valueMetrics_.ascent();
    for (QChar c : text) {
        const qreal advance = valueMetrics_.horizontalAdvance(c);
        if (c.isDigit()) {
            // A narrow digit is centred in its cell: one with an advance of 5 in a cell of 7
            // starts 1 further right.
            painter.drawText(QPointF(x + (digitWidth_ - advance) / 2, baseline), QString(c));
            x += digitWidth_;
        } else {
            painter.drawText(QPointF(x, baseline), QString(c));
            x += advance;
        }
    }
}

void StatisticsCapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shape takes the natural size, not the widget's, and is centred: a larger widget leaves
    // room around it instead of stretching it.
    const QRectF bounds(QPointF(0, 0), QSizeF(sizeHint()));
    const QRectF shape(QPointF((width() - bounds.width()) / 2, (height() - bounds.height()) / 2),
                       bounds.size());
    painter.fillPath(capsule(shape), Palette::surface);
    painter.setPen(QPen(Palette::border, 1));
    // A pen of width 1 is centred on its path; moved in by half, the outline stays within the
    // filled shape.
    painter.drawPath(capsule(shape.adjusted(0.5, 0.5, -0.5, -0.5)));

    const qreal centerY = shape.center().y();
    const qreal symbol = SymbolImage::edgeFor(kSymbolPoints);
    qreal x = shape.left() + kHorizontalPadding;
    painter.setFont(valueFont_);
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (i > 0) {
            x += kSpacing;
            painter.fillRect(QRectF(x, centerY - kSeparatorHeight / 2, 1, kSeparatorHeight),
                             Palette::border);
            x += 1 + kSpacing;
        }
        SymbolImage::paint(painter, QRectF(x, centerY - symbol / 2, symbol, symbol),
                           items_[i].symbolName, Palette::textSecondary);
        x += symbol + kItemSpacing;
        // Text is drawn with the pen, which was last set here to the border colour for the
        // outline.
        painter.setPen(Palette::textPrimary);
        paintValue(painter, x, centerY, items_[i].value);
        x += valueWidth(items_[i].value);
    }
}

}  // namespace orvik
