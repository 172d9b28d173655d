/*
 * Keeps one flag for the whole application, whether the keyboard or the pointer was used last, and
 * builds the focus ring and keyboard movement on it. install() puts a filter on the application
 * that updates the flag from keys, presses and focus changes; a change repaints the focused
 * widget, which then asks showsRing() and draws with paintRing(). The remaining functions list
 * controls in reading order, step the focus through them and let Return press a button.
 */
#include "ui/shared/keyboard_focus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"

namespace orvik::KeyboardFocus {
namespace {

constexpr qreal kRingWidth = 2;
constexpr int kRingAlpha = 150;

// Starts as false, so no ring shows before the first key. It is handed out by reference because it
// is both read and set through this function.
bool& inCharge() {
    static bool keyboard = false;
    return keyboard;
}

// Only the focused widget can show a ring, so no other needs repainting.
void repaintFocus() {
    if (QWidget* focus = QApplication::focusWidget()) focus->update();
}

// Watches every key and pointer press of the application.
class Tracker final : public QObject {
public:
    explicit Tracker(QObject* parent) : QObject(parent) {}

protected:
    // Only watches: it passes the event on in every case, so controls receive their input
    // unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                // A modifier alone does not count, so holding Shift for a click brings up no ring.
                const bool modifierOnly = key == Qt::Key_Control || key == Qt::Key_Shift ||
                                          key == Qt::Key_Alt || key == Qt::Key_Meta;
                if (!modifierOnly) setKeyboardInCharge(true);
                break;
            }
            // Other reasons leave the flag alone. A popover moves the focus with PopupFocusReason,
            // so its first row shows a ring when a key opened it and none when a click did.
            case QEvent::FocusIn: {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                    setKeyboardInCharge(true);
                else if (reason == Qt::MouseFocusReason)
                    setKeyboardInCharge(false);
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
                setKeyboardInCharge(false);
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// Repeated calls do nothing while the tracker lives. It belongs to the application, and the
// QPointer turns null with it, so a later application gets a new one. Called before the
// application exists, this has no effect and can be repeated.
void install() {
    static QPointer<Tracker> tracker;
    if (tracker || !qApp) return;
    tracker = new Tracker(qApp);
    qApp->installEventFilter(tracker);
}

bool keyboardInCharge() { return inCharge(); }

void setKeyboardInCharge(bool keyboard) {
    if (inCharge() == keyboard) return;
    inCharge() = keyboard;
    repaintFocus();
}

bool showsRing(const QWidget* widget) { return widget && widget->hasFocus() && inCharge(); }

void paintRing(QPainter& painter, const QRectF& bounds, qreal cornerRadius, bool onDarkFill) {
    // Half the pen's width keeps the stroke inside the bounds: 1 normally, 2.5 on a dark fill. The
    // radius shrinks by the same amount, so a corner of 8 becomes 7 or 5.5 and stays parallel to
    // the control's own.
    const qreal inset = kRingWidth / 2 + (onDarkFill ? 1.5 : 0);
    const QPainterPath shape = roundedRect(bounds.adjusted(inset, inset, -inset, -inset),
                                           std::max<qreal>(0, cornerRadius - inset));
    if (!onDarkFill) {
        paintRing(painter, shape);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A control painted dimmed still gets its ring at full strength; save() and restore() give the
    // caller its own settings back.
    painter.setOpacity(1);
    QColor light = Palette::onAccent;
    light.setAlpha(190);
    painter.setPen(QPen(light, kRingWidth - 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

// The stroke is centered on the shape, so 1 pixel falls outside it; the caller has to leave that
// room.
void paintRing(QPainter& painter, const QPainterPath& shape) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1);
    QColor color = Palette::accent;
    color.setAlpha(kRingAlpha);
    painter.setPen(QPen(color, kRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

bool pressOnReturn(QAbstractButton* button, QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // Enter on the keypad carries KeypadModifier and counts; Ctrl+Return and the like are left to
    // the caller.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    event->accept();
    // A held key or a disabled button still uses up the event and gives true, but there is no
    // click, so holding Return presses once.
    if (event->isAutoRepeat() || !button->isEnabled()) return true;
    button->click();
    return true;
}

QList<QWidget*> controlsInReadingOrder(const QWidget* within) {
    QList<QWidget*> controls;
    const QWidget* start = within;
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // start. Visibility is taken relative to `within`, so controls are found even while it is
    // hidden itself. A widget with a focus proxy is left out because it passes its focus on.
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain())
        if (within->isAncestorOf(w) && w->isVisibleTo(within) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !controls.contains(w))
            controls.append(w);
    sortInReadingOrder(controls, within);
    return controls;
}

void sortInReadingOrder(QList<QWidget*>& controls, const QWidget* within) {
    struct Placed {
        QWidget* widget;
        QRect box;
    };
    QList<Placed> placed;
    for (QWidget* w : controls)
        placed.append({w, QRect(w->mapTo(within, QPoint(0, 0)), w->size())});
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.box.center().y() < b.box.center().y();
    });
    // Controls that share a line (their boxes overlap vertically) are read left to right.
    for (qsizetype begin = 0; begin < placed.size();) {
        qsizetype end = begin + 1;
        int bottom = placed[begin].box.bottom();
        // The line's bottom grows with each box that joins. A box at x 100 from y 0 to 19 and one
        // at x 0 from y 4 to 23 overlap, so the second is read first although its center is lower.
        // Equal positions keep their incoming order.
        while (end < placed.size() && placed[end].box.top() < bottom) {
            bottom = std::max(bottom, placed[end].box.bottom());
            ++end;
        }
        std::stable_sort(placed.begin() + begin, placed.begin() + end,
                         [](const Placed& a, const Placed& b) { return a.box.x() < b.box.x(); });
        begin = end;
    }
    controls.clear();
    for (const Placed& p : placed) controls.append(p.widget);
}

bool stepFocus(const QList<QWidget*>& controls, bool next) {
    if (controls.isEmpty()) return false;
    const qsizetype count = controls.size();
    QWidget* focus = QApplication::focusWidget();
    qsizetype index = controls.indexOf(focus);
    // The focus may sit on a child inside one of the controls; that control then counts as the
    // current one.
    if (index < 0)
        for (qsizetype i = 0; i < count; ++i)
            if (controls[i]->isAncestorOf(focus)) index = i;
    // Going back adds count - 1 instead of subtracting 1, as % would give a negative index at 0.
    // With three controls, 0 goes back to 2 and 2 goes forward to 0.
    index = index < 0 ? (next ? 0 : count - 1) : (index + (next ? 1 : count - 1)) % count;
    controls[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace orvik::KeyboardFocus
