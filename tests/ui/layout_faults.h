#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <algorithm>

#include "ui/shared/styled_button.h"

namespace orvik::test {

inline QString describe(QWidget* widget) {
    QString text;
    if (auto* button = qobject_cast<StyledButton*>(widget)) {
        for (const LabelItem& item : button->label())
            if (item.kind == LabelItem::Kind::text) text += item.text;
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
    }
    if (text.isEmpty()) text = widget->accessibleName();
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text);
}

inline bool isControl(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return !label->text().isEmpty();
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
           qobject_cast<QAbstractScrollArea*>(widget);
}

// What is wrong with the layout of `window` as shown: controls reaching past any widget
// that holds them (a scroll area's viewport may cut them above and below, where they
// scroll, never at the sides), and buttons narrower than their text.
inline QStringList layoutFaults(QWidget* window) {
    QStringList faults;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // A popup is checked as a window of its own.
        if (widget->window() != window || !widget->isVisibleTo(window) || !isControl(widget))
            continue;
        QRect r = widget->rect();
        QWidget* child = widget;
        for (QWidget* holder = widget->parentWidget(); holder && child != window;
             child = holder, holder = holder->parentWidget()) {
            r.translate(child->pos());
            auto* area = qobject_cast<QAbstractScrollArea*>(holder->parentWidget());
            if (area && area->viewport() == holder) {
                if (r.left() < 0 || r.right() > holder->width() - 1) {
                    faults << QStringLiteral(
                                  "%1 reaches past the sides of a scroll area (%2 of %3)")
                                  .arg(describe(widget))
                                  .arg(r.right() + 1)
                                  .arg(holder->width());
                    break;
                }
                r = r.intersected(holder->rect());
                if (r.isEmpty()) break;  // scrolled out of sight
            } else if (!holder->rect().contains(r)) {
                faults << QStringLiteral("%1 at %2,%3 %4×%5 lies outside %6 of %7×%8")
                              .arg(describe(widget))
                              .arg(r.x())
                              .arg(r.y())
                              .arg(r.width())
                              .arg(r.height())
                              .arg(QString::fromLatin1(holder->metaObject()->className()))
                              .arg(holder->width())
                              .arg(holder->height());
                break;
            }
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // A button's minimum is where its text still shows whole (or elided, for the
            // few that are made to elide).
            const int needed =
                qobject_cast<StyledButton*>(widget)
                    ? button->sizeHint().width()
                    : std::max(button->minimumSizeHint().width(),
                               button->fontMetrics().horizontalAdvance(button->text()));
            if (button->width() < needed)
                faults << QStringLiteral("%1 is %2 wide for a text that needs %3")
                              .arg(describe(widget))
                              .arg(button->width())
                              .arg(needed);
        }
    }
    return faults;
}

}  // namespace orvik::test
