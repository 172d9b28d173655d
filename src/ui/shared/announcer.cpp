#include "ui/shared/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/shared/sheet_host.h"

namespace orvik {
namespace {

constexpr int kVoices = 3;
quint64 turns = 0;

QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(Announcer::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

QList<Announcer*> voicesOf(const QWidget* window) {
    return window->findChildren<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

Announcer::Announcer(QWidget* window) : QWidget(window) {
    static const bool installed = [] {
        QAccessible::installFactory(&makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("Announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // What is said while a sheet is open (a revert from the history) is said all the same.
    setProperty(SheetHost::kStaysReachable, true);
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::announce(QWidget* context, const QString& message) {
    if (!context || message.trimmed().isEmpty()) return;
    QWidget* window = context->window();
    const QList<Announcer*> voices = voicesOf(window);
    Announcer* voice = nullptr;
    if (voices.size() < kVoices) {
        voice = new Announcer(window);
    } else {
        // The one that spoke longest ago.
        voice = *std::min_element(voices.cbegin(), voices.cend(),
                                  [](Announcer* a, Announcer* b) { return a->turn_ < b->turn_; });
    }
    voice->turn_ = ++turns;
    voice->say(message);
}

Announcer* Announcer::latest(const QWidget* context) {
    if (!context) return nullptr;
    const QList<Announcer*> voices = voicesOf(context->window());
    if (voices.isEmpty()) return nullptr;
    return *std::max_element(voices.cbegin(), voices.cend(),
                             [](Announcer* a, Announcer* b) { return a->turn_ < b->turn_; });
}

void Announcer::say(const QString& message) {
    // Out of view first, so that coming into view is news even for the same words.
    hide();
    setAccessibleName(message);
    show();
    emit announced(message);
}

}  // namespace orvik
