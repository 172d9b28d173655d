#pragma once

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <memory>

namespace orvik::test {

// Drags from `source` with the mouse as a user does (press, then a move beyond the drag
// distance) and returns a copy of what the drag carries. The offscreen platform ends every
// drag at once without a drop, so the drop itself is handed over by `deliverDrop`.
inline std::unique_ptr<QMimeData> startDrag(QWidget* source, QPoint from) {
    QTest::mousePress(source, Qt::LeftButton, {}, from);
    QTest::mouseMove(source, from + QPoint(QApplication::startDragDistance() + 4, 0));
    QTest::mouseMove(source, from + QPoint(QApplication::startDragDistance() + 8, 0));
    QTest::mouseRelease(source, Qt::LeftButton, {},
                        from + QPoint(QApplication::startDragDistance() + 8, 0));
    auto copy = std::make_unique<QMimeData>();
    const QList<QDrag*> drags = source->findChildren<QDrag*>();
    if (drags.isEmpty() || !drags.last()->mimeData()) return nullptr;
    const QMimeData* data = drags.last()->mimeData();
    for (const QString& format : data->formats()) copy->setData(format, data->data(format));
    return copy;
}

// A text as another application offers it in a drag.
inline std::unique_ptr<QMimeData> textFromElsewhere(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// Hands a drag of `data` over `window` to the widget under `pos` (window coordinates) and
// drops it there, the way a Qt window passes on the window system's drag events: to the
// deepest widget under the point that takes drops, entering, moving, then dropping.
// Returns the action the drop was accepted with, or Qt::IgnoreAction when it was refused.
inline Qt::DropAction deliverDrop(QWidget* window, QPoint pos, const QMimeData& data,
                                  Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                                  Qt::DropAction proposed = Qt::CopyAction) {
    QWidget* target = window->childAt(pos);
    if (!target) target = window;
    while (target && !target->isWindow() && !target->acceptDrops()) target = target->parentWidget();
    if (!target || !target->acceptDrops()) return Qt::IgnoreAction;
    const QPoint local = target->mapFrom(window, pos);
    QDragEnterEvent enter(local, actions, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(proposed);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return Qt::IgnoreAction;
    QDragMoveEvent move(local, actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(enter.dropAction());
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return Qt::IgnoreAction;
    }
    QDropEvent drop(QPointF(local), actions, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(move.dropAction());
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// Drops `data` on `target` at `at` (its own coordinates), through its window.
inline Qt::DropAction dropOn(QWidget* target, QPoint at, const QMimeData& data) {
    QWidget* window = target->window();
    return deliverDrop(window, target->mapTo(window, at), data);
}

}  // namespace orvik::test
