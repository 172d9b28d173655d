#pragma once

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QStringList>

#include "ui/shared/announcer.h"

namespace orvik::test {

// Hears what the application says to screen readers, as one does: each notification that
// comes into view, with the words its accessible interface gives. (Qt sends no
// accessibility events without a platform bridge, which the offscreen platform lacks, so
// the coming into view is taken where it happens.) A notification that is disabled, as what
// lies beneath a sheet is, counts as not heard.
class Announcements final : public QObject {
public:
    Announcements() { qApp->installEventFilter(this); }
    ~Announcements() override { qApp->removeEventFilter(this); }

    const QStringList& said() const { return said_; }
    void clear() { said_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<Announcer*>(watched)) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(watched);
            if (node && node->role() == QAccessible::Notification && !node->state().invisible &&
                !node->state().disabled)
                said_ << node->text(QAccessible::Name);
        }
        return false;
    }

private:
    QStringList said_;
};

}  // namespace orvik::test
