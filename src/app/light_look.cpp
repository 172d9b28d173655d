/*
 * Builds one light palette from the Palette colours, sets it for the application and for the
 * themed classes, and sets it again when something else replaces it. The constructor sets the
 * style, applies the palettes and only then starts filtering the application's events. The filter
 * changes no colour itself: it queues apply(), and pending_ folds a burst of events into a single
 * pass.
 */
#include "app/light_look.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>

#include "app/app_style.h"
#include "ui/shared/palette.h"

namespace orvik {
namespace {

// The classes the platform themes hand palettes of their own (QPlatformTheme::Palette).
constexpr const char* kThemedClasses[] = {
    "QToolButton",      "QAbstractButton", "QCheckBox",
    "QRadioButton",     "QHeaderView",     "QAbstractItemView",
    "QMessageBoxLabel", "QTabBar",         "QLabel",
    "QGroupBox",        "QMenu",           "QMenuBar",
    "QTextEdit",        "QTextControl",    "QLineEdit",
    "QComboBox",        "QTipLabel",       nullptr};

}  // namespace

const char* const* LightLook::themedClasses() { return kThemedClasses; }

// Active and Inactive get identical colours, so a window looks the same when it loses focus.
// Disabled differs in four roles only: WindowText, Text and ButtonText take textTertiary, and
// Highlight takes borderStrong instead of accent.
QPalette LightLook::palette() {
    QPalette palette;
    QColor disabledText = Palette::textTertiary;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? disabledText : Palette::textPrimary;
        palette.setColor(group, QPalette::Window, Palette::windowBackground);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, Palette::popoverBackground);
        palette.setColor(group, QPalette::AlternateBase, Palette::surface);
        palette.setColor(group, QPalette::ToolTipBase, Palette::popoverBackground);
        palette.setColor(group, QPalette::ToolTipText, Palette::textPrimary);
        palette.setColor(group, QPalette::PlaceholderText, Palette::textTertiary);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, Palette::surface);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, Palette::onAccent);
        palette.setColor(group, QPalette::Light, Palette::popoverBackground);
        palette.setColor(group, QPalette::Midlight, Palette::surfaceHover);
        palette.setColor(group, QPalette::Mid, Palette::border);
        palette.setColor(group, QPalette::Dark, Palette::borderStrong);
        palette.setColor(group, QPalette::Shadow, Palette::iconForeground);
        palette.setColor(group, QPalette::Highlight,
                         disabled ? Palette::borderStrong : Palette::accent);
        palette.setColor(group, QPalette::HighlightedText, Palette::onAccent);
        palette.setColor(group, QPalette::Link, Palette::accent);
        palette.setColor(group, QPalette::LinkVisited, Palette::accentPressed);
        palette.setColor(group, QPalette::NoRole, Qt::transparent);
    }
    return palette;
}

// No pointer is kept because the application, as parent, owns the object and deletes it.
void LightLook::install(QApplication& app) { new LightLook(app); }

LightLook::LightLook(QApplication& app) : QObject(&app) {
    // Read by Qt only at start: the desktop's style hints are not wanted either.
    QApplication::setStyle(new AppStyle);
    apply();
    app.installEventFilter(this);
}

void LightLook::apply() {
    // Cleared before the palettes are set, so that a change arriving while they are being set
    // queues another pass instead of being lost.
    pending_ = false;
    const QPalette light = palette();
    QApplication::setPalette(light);
    // Setting a palette without a class name overrides the class palettes set earlier, so the
    // classes must come after it. The loop stops at the table's closing nullptr.
    for (const char* const* name = kThemedClasses; *name; ++name)
        QApplication::setPalette(light, *name);
    QToolTip::setPalette(light);
}

bool LightLook::eventFilter(QObject* watched, QEvent* event) {
    // A theme change (dark mode switched on, another colour scheme) makes Qt hand the
    // theme's palettes out again; take ours back once it has settled.
    const bool themeChanged = event->type() == QEvent::ThemeChange;
    // An application-wide filter sees the events of other objects too, so the palette change
    // counts only when it is addressed to the application itself.
    const bool paletteChanged =
        event->type() == QEvent::ApplicationPaletteChange && watched == qApp;
    if ((themeChanged || paletteChanged) && !pending_) {
        pending_ = true;
        QMetaObject::invokeMethod(this, &LightLook::apply, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace orvik
