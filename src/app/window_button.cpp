/*
 * Draws a round title-bar button and keeps the buttons of one window in step. They find each other
 * as direct children of the same parent, so the pointer entering or leaving one changes the hover
 * flag of them all. That flag, the window's activation and the pressed state are combined afresh
 * in each paintEvent(); the other handlers only ask for a repaint.
 */
#include "app/window_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/shared/keyboard_focus.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

// The ring is a full disc painted first; what the slightly smaller fill leaves uncovered shows as
// the rim.
struct Colors {
    QColor fill;
    QColor ring;
    QColor mark;
};

Colors colorsFor(WindowButton::Kind kind) {
    switch (kind) {
        case WindowButton::Kind::close:
            return {QColor(0xFF, 0x5F, 0x57), QColor(0xE2, 0x46, 0x3F), QColor(0x4D, 0x00, 0x00)};
        case WindowButton::Kind::minimize:
            return {QColor(0xFE, 0xBC, 0x2E), QColor(0xE1, 0xA1, 0x16), QColor(0x99, 0x57, 0x00)};
        case WindowButton::Kind::zoom:
            return {QColor(0x28, 0xC8, 0x40), QColor(0x1D, 0xAD, 0x2B), QColor(0x00, 0x65, 0x00)};
    }
    return {};
}

}  // namespace

WindowButton::WindowButton(Kind kind, QWidget* window) : QAbstractButton(window), kind_(kind) {
    setFixedSize(kSize);
    // Tab reaches the window's buttons as it reaches every other button.
    setFocusPolicy(Qt::TabFocus);
    KeyboardFocus::install();
    // Above the sheets' backdrop, as a title bar's buttons are.
    setProperty(SheetHost::kStaysReachable, true);
    setCursor(Qt::ArrowCursor);
    // The name ends in the enum's number, for example WindowButton0 for close, so renumbering Kind
    // changes the names as well as the places from layoutOrigin().
    setObjectName(QStringLiteral("WindowButton%1").arg(int(kind)));
    UILanguage::retranslate(this, [this] { retranslate(); });
}

void WindowButton::retranslate() {
    // Icon-only: assistive tools find the buttons by these names.
    switch (kind_) {
        case Kind::close:
            setAccessibleName(UILanguage::text(
                QT_TRANSLATE_NOOP3("Orvik", "Close", "Window button that closes the window")));
            break;
        case Kind::minimize:
            setAccessibleName(UILanguage::text(QT_TRANSLATE_NOOP3(
                "Orvik", "Minimize", "Window button that minimizes the window to the dock/panel")));
            break;
        case Kind::zoom:
            setAccessibleName(UILanguage::text(QT_TRANSLATE_NOOP3(
                "Orvik", "Zoom",
                "Window button that fills the screen with the window or restores it")));
            break;
    }
}

// Gives x = 7, 27 and 47 for close, minimize and zoom. At 14 points wide, neighbours are 6 points
// apart, and 6 + 16 + 6 fills the 28-point strip evenly.
QPoint WindowButton::layoutOrigin(Kind kind) { return QPoint(7 + 20 * int(kind), 6); }

// Looks at direct children only: a button moved into a nested widget would no longer be found, and
// would drop out of the shared hover. Should two have the same kind, the first found is returned.
WindowButton* WindowButton::find(const QWidget* window, Kind kind) {
    if (!window) return nullptr;
    for (WindowButton* button :
         window->findChildren<WindowButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (button->kind() == kind) return button;
    return nullptr;
}

void WindowButton::setGroupHovered(bool hovered) {
    // Without a change there is nothing to repaint.
    if (groupHovered_ == hovered) return;
    groupHovered_ = hovered;
    update();
}

// When the pointer goes straight from one button to the next, Qt sends the leave before the enter,
// so the flags are cleared and then set again. Kinds the window lacks are skipped.
void WindowButton::enterEvent(QEnterEvent* event) {
    for (Kind kind : {Kind::close, Kind::minimize, Kind::zoom})
        if (WindowButton* button = find(parentWidget(), kind)) button->setGroupHovered(true);
    QAbstractButton::enterEvent(event);
}

void WindowButton::leaveEvent(QEvent* event) {
    for (Kind kind : {Kind::close, Kind::minimize, Kind::zoom})
        if (WindowButton* button = find(parentWidget(), kind)) button->setGroupHovered(false);
    QAbstractButton::leaveEvent(event);
}

bool WindowButton::event(QEvent* event) {
    // Children hear of their window's activation only through these (the palette, the
    // same for both states, asks for no repaint), and the colours follow it.
    switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ActivationChange:
        case QEvent::Show:
            update();
            break;
        default:
            break;
    }
    // The base class still gets each event, including those that asked for a repaint.
    return QAbstractButton::event(event);
}

void WindowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The centre is (7, 8) and the radius 6, so the circle spans 1 to 13 across and 2 to 14 down,
    // inside the 14 by 16 widget.
    const QPointF centre(kSize.width() / 2.0, kSize.height() / 2.0);
    const qreal radius = kDiameter / 2;

    Colors colors = colorsFor(kind_);
    // Hovering counts as active, so the buttons of a window in the background regain their colours
    // under the pointer.
    const bool active = window()->isActiveWindow() || groupHovered_;
    if (!active) colors = {QColor(0xDD, 0xDD, 0xDD), QColor(0xC8, 0xC8, 0xC8), Qt::transparent};
    // Applied after the grey is chosen, so that whichever fill is in use darkens while pressed;
    // the rim keeps its colour.
    if (isDown()) colors.fill = colors.fill.darker(118);

    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.ring);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(colors.fill);
    // A radius of 5.5 over the ring's 6 leaves a rim half a point wide.
    painter.drawEllipse(centre, radius - 0.5, radius - 0.5);
    // Drawn before the return below, as keyboard focus has to show without the pointer too.
    if (KeyboardFocus::showsRing(this))
        KeyboardFocus::paintRing(painter, QRectF(rect()), kSize.height() / 2.0);
    if (!groupHovered_) return;

    QColor mark = colors.mark;
    mark.setAlphaF(0.75);
    painter.setPen(QPen(mark, 1.0, Qt::SolidLine, Qt::RoundCap));
    // The diagonal arms reach 2.3 × √2, about 3.25 points from the centre, close to the 3.0 of the
    // straight marks.
    const qreal a = 2.3;
    switch (kind_) {
        case Kind::close:
            painter.drawLine(centre + QPointF(-a, -a), centre + QPointF(a, a));
            painter.drawLine(centre + QPointF(-a, a), centre + QPointF(a, -a));
            break;
        case Kind::minimize:
            painter.drawLine(centre + QPointF(-3.0, 0), centre + QPointF(3.0, 0));
            break;
        case Kind::zoom:
            painter.drawLine(centre + QPointF(-3.0, 0), centre + QPointF(3.0, 0));
            painter.drawLine(centre + QPointF(0, -3.0), centre + QPointF(0, 3.0));
            break;
    }
}

void WindowButton::keyPressEvent(QKeyEvent* event) {
    // A key handled here goes no further; others, such as Space, get the base class's button
    // handling.
    if (KeyboardFocus::pressOnReturn(this, event)) return;
    QAbstractButton::keyPressEvent(event);
}

}  // namespace orvik
