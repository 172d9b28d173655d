/*
 * Sizes and draws one sidebar row from the same numbers: sizeHint and paintEvent both take the
 * symbol's size and column width from the small helpers that depend on the kind, so a change there
 * moves layout and drawing together. Selection is nothing but the button's checked state, which
 * setSelected changes from code and whose toggling repaints the row. Key presses are offered to
 * KeyboardFocus before the base button sees them.
 */
#include "ui/settings/settings_sidebar_row.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QtMath>

#include "ui/shared/fonts.h"
#include "ui/shared/keyboard_focus.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/symbol_image.h"

namespace orvik {
namespace {
constexpr qreal kPadH = 10, kPadV = 6, kSpacing = 6, kRadius = 6;
}

SettingsSidebarRow::SettingsSidebarRow(Kind kind, const QString& symbolName, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), symbolName_(symbolName) {
    setFont(Fonts::system(12));
    // Reached by Tab, not by a click. SettingsView::showTab later replaces this policy on the tab
    // rows; the link row keeps it.
    setFocusPolicy(Qt::TabFocus);
    KeyboardFocus::install();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (kind_ == Kind::tab) {
        setCheckable(true);
        setAutoExclusive(true);
    }
    connect(this, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
}

void SettingsSidebarRow::setSelected(bool selected) {
    if (kind_ != Kind::tab || isChecked() == selected) return;
    if (!selected) {
        // An exclusive button refuses to be cleared while it is the checked one.
        setAutoExclusive(false);
        setChecked(false);
        // Back in the exclusive set, so that checking a sibling later clears this row again.
        setAutoExclusive(true);
        return;
    }
    setChecked(true);
}

qreal SettingsSidebarRow::symbolPoints() const { return kind_ == Kind::tab ? 11 : 9; }

QFont::Weight SettingsSidebarRow::symbolWeight() const {
    return kind_ == Kind::tab ? QFont::Normal : QFont::DemiBold;
}

// A tab symbol is centred in a fixed column, so every tab title starts at the same x, 10 + 15 + 6
// = 31, however wide the symbol is. The link's frame is just its symbol.
qreal SettingsSidebarRow::symbolFrameWidth() const {
    return kind_ == Kind::tab ? 15 : SymbolImage::edgeFor(symbolPoints());
}

QSize SettingsSidebarRow::sizeHint() const {
    const QFontMetricsF metrics(font());
    const qreal height = std::max(metrics.height(), SymbolImage::edgeFor(symbolPoints()));
    const qreal width = symbolFrameWidth() + kSpacing + metrics.horizontalAdvance(text());
    // Rounded up so that a fraction never costs the title its last letter: a tab title 60.3 wide
    // needs 15 + 6 + 60.3 + 20 = 101.3 and gets 102.
    return QSize(qCeil(width + 2 * kPadH), qCeil(height + 2 * kPadV));
}

void SettingsSidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool selected = kind_ == Kind::tab && isChecked();
    if (selected) painter.fillPath(continuousRoundedRect(rect(), kRadius), Palette::accent);
    const QColor ink = selected             ? Palette::onAccent
                       : kind_ == Kind::tab ? Palette::textPrimary
                                            : Palette::textSecondary;

    const qreal midY = height() / 2.0;
    const qreal edge = SymbolImage::edgeFor(symbolPoints());
    const qreal frame = symbolFrameWidth();
    SymbolImage::paint(painter, QRectF(kPadH + (frame - edge) / 2, midY - edge / 2, edge, edge),
                       symbolName_, ink, symbolWeight());
    const qreal x = kPadH + frame + kSpacing;
    const QFontMetricsF metrics(font());
    painter.setFont(font());
    painter.setPen(ink);
    // The title is elided to this width but drawn in a rectangle one unit wider, which leaves room
    // for rounding.
    const qreal available = width() - x - kPadH;
    painter.drawText(QRectF(x, midY - metrics.height() / 2, available + 1, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(text(), Qt::ElideRight, available));
    if (KeyboardFocus::showsRing(this)) KeyboardFocus::paintRing(painter, rect(), kRadius);
}

void SettingsSidebarRow::keyPressEvent(QKeyEvent* event) {
    if (KeyboardFocus::pressOnReturn(this, event)) return;
    QAbstractButton::keyPressEvent(event);
}

}  // namespace orvik
