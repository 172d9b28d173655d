/*
 * Shifts the window's buttons by a fixed offset and does so again when the followed window
 * resizes, is activated or leaves full screen. reposition() does all the placing and remembers
 * each button's first position, by kind, before moving it. The buttons must therefore be where
 * they belong before the first call.
 */
#include "app/traffic_light_inset.h"

#include <QEvent>
#include <QWindowStateChangeEvent>

namespace orvik {

TrafficLightInset::TrafficLightInset(QObject* parent) : QObject(parent) {}

void TrafficLightInset::setWindow(QWidget* window) {
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    if (!window_) return;
    reposition();
    window_->installEventFilter(this);
}

std::optional<QPoint> TrafficLightInset::defaultOrigin(WindowButton::Kind kind) const {
    const auto found = defaultOrigins_.constFind(int(kind));
    if (found == defaultOrigins_.constEnd()) return std::nullopt;
    return *found;
}

void TrafficLightInset::reposition() {
    if (!window_) return;
    // Resizes and activations in full screen end here, and no origin is recorded in that state.
    if (window_->isFullScreen()) return;
    for (WindowButton::Kind kind :
         {WindowButton::Kind::close, WindowButton::Kind::minimize, WindowButton::Kind::zoom}) {
        WindowButton* button = WindowButton::find(window_, kind);
        if (!button) continue;
        // Recorded once and never overwritten: a button first seen at (12, 10) goes to (16, 14)
        // however often this runs, instead of drifting to (20, 18).
        if (!defaultOrigins_.contains(int(kind))) defaultOrigins_.insert(int(kind), button->pos());
        // Widget coordinates count y downward, so "down" is +4.
        button->move(defaultOrigins_.value(int(kind)) + kButtonOffset);
    }
}

bool TrafficLightInset::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::Resize:
            case QEvent::WindowActivate:
                reposition();
                break;
            case QEvent::WindowStateChange: {
                const auto* change = static_cast<QWindowStateChangeEvent*>(event);
                // Other state changes, such as minimising, are passed over; both the old and the
                // new state are needed to tell that full screen was left.
                if ((change->oldState() & Qt::WindowFullScreen) && !window_->isFullScreen())
                    reposition();
                break;
            }
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace orvik
