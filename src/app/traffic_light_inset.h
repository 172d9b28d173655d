#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "app/window_button.h"

namespace orvik {

// Keeps the window's close, minimise and zoom buttons 4 points right of and 4 points below
// where they were first seen, so that they sit inside the main window's own top bar, and
// puts them back there after the window is resized, becomes active or leaves full screen.
// While the window is in full screen the buttons are left alone. A button the window
// does not have is skipped. Every placement starts from the first-seen origin, so
// repeated placements never move a button further.
class TrafficLightInset final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrafficLightInset)

public:
    static constexpr QPoint kButtonOffset{4, 4};

    explicit TrafficLightInset(QObject* parent = nullptr);

    // Follows `window` from now on (null: none): stops following the previous one, places
    // the buttons once and then after each of the window's resizes, activations and
    // returns from full screen. The remembered origins are kept across windows.
    void setWindow(QWidget* window);
    QWidget* window() const { return window_; }

    // Places the buttons now.
    void reposition();

    // The origin a button of this kind was first seen at, if one was seen.
    std::optional<QPoint> defaultOrigin(WindowButton::Kind kind) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    QHash<int, QPoint> defaultOrigins_;
};

}  // namespace orvik
