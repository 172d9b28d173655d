#pragma once

#include <QWidget>

namespace orvik {

// Says what the application just did to screen readers. Qt 6.4 has no announcement
// event, and the name changes it sends carry the object rather than its words, so each
// message goes on a notification that comes into view: a screen reader speaks a
// notification when it is shown. The notifications are invisible 1-point widgets at the
// window's corner that take no input; a few take turns, so that a message is still
// readable while the next one is being said.
class Announcer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Announcer)

public:
    // Says `message` through the window `context` belongs to; an empty one says nothing.
    static void announce(QWidget* context, const QString& message);

    // The notification that said the latest message in that window, if any.
    static Announcer* latest(const QWidget* context);

    QString message() const { return accessibleName(); }

signals:
    // The message is on the notification and it was shown.
    void announced(const QString& message);

private:
    explicit Announcer(QWidget* window);
    void say(const QString& message);

    quint64 turn_ = 0;
};

}  // namespace orvik
