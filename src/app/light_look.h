#pragma once

#include <QObject>
#include <QPalette>

class QApplication;

namespace orvik {

// The application's one look: light, whatever the desktop's theme or dark mode. One style
// (Fusion, without focus rings) and our palette in every colour role and group, so that
// nothing of the platform theme's colours shows through; the theme's per-class palettes
// are overridden too, and put back after every theme change.
class LightLook final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LightLook)

public:
    // Applies the look to `app` and keeps it applied for the life of the application.
    static void install(QApplication& app);

    // Every role of every colour group set from Palette.
    static QPalette palette();

    // The widget classes platform themes give palettes of their own.
    static const char* const* themedClasses();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit LightLook(QApplication& app);
    void apply();

    bool pending_ = false;
};

}  // namespace orvik
