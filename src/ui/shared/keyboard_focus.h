#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>

class QAbstractButton;
class QKeyEvent;
class QPainter;
class QWidget;

namespace orvik {

// The focus ring shows only while the keyboard is in charge: Tab, Backtab, the arrows
// or any other key moved or used the focus last. A press of the pointer hides it again,
// so a click never leaves a ring behind. Custom-drawn controls ask `showsRing` when they
// paint and draw `paintRing` over themselves.
namespace KeyboardFocus {

// Starts following the keyboard and the pointer, once per application. Every control
// that draws a ring calls it when it is made.
void install();

// Whether the last input came from the keyboard.
bool keyboardInCharge();
// For tests and for moves the keyboard asked for in code: sets who is in charge.
void setKeyboardInCharge(bool keyboard);

// `widget` has the focus and the keyboard is in charge.
bool showsRing(const QWidget* widget);

// The quiet accent outline, drawn just inside `bounds` with rounded corners. On a dark
// fill (the accent buttons) it is a light line a little further in, so that it shows.
void paintRing(QPainter& painter, const QRectF& bounds, qreal cornerRadius,
               bool onDarkFill = false);
// The same outline along any shape.
void paintRing(QPainter& painter, const QPainterPath& shape);

// Return and Enter press a focused button as Space does. Answers true when `event` was
// such a key and the button was clicked.
bool pressOnReturn(QAbstractButton* button, QKeyEvent* event);

// The controls below `within` that Tab visits (tab-focusable, shown, enabled), in the
// order they are read on the page: top to bottom, and left to right within a line.
QList<QWidget*> controlsInReadingOrder(const QWidget* within);
// `controls` put in reading order, positions taken relative to `within`.
void sortInReadingOrder(QList<QWidget*>& controls, const QWidget* within);
// Moves the focus one step along `controls` (cycling), from the focused one; with none of
// them focused, to the first (forward) or the last. Answers false when `controls` is empty.
bool stepFocus(const QList<QWidget*>& controls, bool next);

}  // namespace KeyboardFocus
}  // namespace orvik
