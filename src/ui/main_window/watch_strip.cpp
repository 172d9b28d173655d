/*
 * Shows the watched folder's name beside the watcher's pause state. The strip does not pause
 * anything itself: a click emits pauseToggled(), and the words and the dot change once the watcher
 * reports isPausedChanged. followWatcher() is the one place that turns the flag into colour and
 * text, and a change of interface language runs it as well. The watcher is held by reference and
 * must outlive the strip, while the folder name arrives separately through setPath().
 */
#include "ui/main_window/watch_strip.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPainter>

#include "ui/main_window/label.h"
#include "ui/shared/button_style.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/symbol_view.h"
#include "ui/shared/ui_language.h"
#include "workflow/folder_watcher.h"

namespace orvik {
namespace {

// The filled 8 × 8 circle telling active from paused.
class StatusDot final : public QWidget {
public:
    explicit StatusDot(QWidget* parent) : QWidget(parent) {
        setFixedSize(8, 8);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A plain field: setting it repaints nothing, so whoever changes it must call update()
    // afterwards.
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(rect()));
    }
};

}  // namespace

// Cleaning first drops a trailing slash, which would otherwise leave an empty last part:
// "/Users/me/Inbox/" becomes "/Users/me/Inbox" and gives "Inbox". The root has no last part, so it
// is returned as "/".
QString WatchStrip::folderName(const QString& watchPath) {
    const QString clean = QDir::cleanPath(watchPath);
    if (clean == u"/") return clean;
    return clean.section(u'/', -1);
}

WatchStrip::WatchStrip(FolderWatcher& watcher, QWidget* parent)
    : QWidget(parent), watcher_(watcher) {
    setObjectName(QStringLiteral("WatchStrip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(8);

    row->addWidget(
        new SymbolView(QStringLiteral("folder"), 12, Palette::textSecondary, QFont::Normal, this),
        0, Qt::AlignVCenter);
    name_ = makeLabel(Fonts::system(12, QFont::Medium), Palette::textPrimary, this);
    row->addWidget(name_, 0, Qt::AlignVCenter);
    caption_ = makeLabel(Fonts::system(12), Palette::textSecondary, this);
    row->addWidget(caption_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The header knows the dot as a plain QWidget because its class is local to this source. The
    // casts elsewhere rely on dot_ holding a StatusDot.
    dot_ = new StatusDot(this);
    row->addWidget(dot_, 0, Qt::AlignVCenter);
    state_ = makeLabel(Fonts::system(11), Palette::textSecondary, this);
    row->addWidget(state_, 0, Qt::AlignVCenter);
    pause_ = new StyledButton(SecondaryButtonStyle(), QString(), this);
    row->addWidget(pause_, 0, Qt::AlignVCenter);
    connect(pause_, &QAbstractButton::clicked, this, &WatchStrip::pauseToggled);

    connect(&watcher_, &FolderWatcher::isPausedChanged, this, &WatchStrip::followWatcher);
    UILanguage::retranslate(this, [this] {
        caption_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "is being watched", "Watch strip, after the watched folder's name")));
        // The state and the button's title depend on both the language and the pause flag, so they
        // are set again here. The folder's name is not translated and stays as it is.
        followWatcher();
    });
}

void WatchStrip::setPath(const QString& watchPath) { name_->setText(folderName(watchPath)); }

QColor WatchStrip::dotColor() const { return static_cast<StatusDot*>(dot_)->color; }

void WatchStrip::followWatcher() {
    const bool paused = watcher_.isPaused();
    static_cast<StatusDot*>(dot_)->color = paused ? Palette::borderStrong : Palette::success;
    dot_->update();
    state_->setText(paused ? UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Paused",
                                                                 "Watch strip: watching is paused"))
                           : UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Active",
                                                                 "Watch strip: watching is on")));
    // The button names what a click will do, not the present state: while the label says "Paused",
    // the button says "Resume".
    pause_->setText(paused ? UILanguage::text(QT_TRANSLATE_NOOP3(
                                 "Orvik", "Resume", "Button resuming the folder watch"))
                           : UILanguage::text(QT_TRANSLATE_NOOP3(
                                 "Orvik", "Pause", "Button pausing the folder watch")));
}

void WatchStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::surfaceHover);
}

}  // namespace orvik
