/*
 * Stacks the main content and, until the stored flag is set, the onboarding in one grid cell.
 * Finishing the onboarding and a change of the stored setting both lead to dismissOnboarding(),
 * which completed_ lets through once. That replaces the live onboarding with a picture of it,
 * fades the picture from 1 to 0 and then deletes it.
 */
#include "app/root_view.h"

#include <QGridLayout>
#include <QPainter>
#include <QVariantAnimation>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "ui/main_window/content_view.h"
#include "ui/main_window/empty_state.h"
#include "ui/shared/styled_button.h"
#include "ui/onboarding/finder_access_source.h"
#include "ui/onboarding/onboarding_view.h"
#include "ui/shared/ease_in_out.h"

namespace orvik {
namespace {

// The onboarding's last picture, fading out over the main window.
class FadeOverlay final : public QWidget {
public:
    FadeOverlay(QPixmap picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {
        // Clicks pass through to the main window, which is usable while the picture is still
        // fading.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    void setOpacity(qreal opacity) {
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(opacity_);
        painter.drawPixmap(0, 0, picture_);
    }

private:
    QPixmap picture_;
    qreal opacity_ = 1;
};

}  // namespace

RootView::RootView(QWidget* parent) : QWidget(parent) {
    build(new ContentView, FinderAccessSource::system());
}

RootView::RootView(ContentView* content, FinderAccessSource& finder, QWidget* parent)
    : QWidget(parent) {
    build(content, finder);
}

RootView::~RootView() = default;

void RootView::build(ContentView* content, FinderAccessSource& finder) {
    completed_ = Defaults::standard().flag(SettingsKey::hasCompletedOnboarding);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = content;
    layout->addWidget(content_, 0, 0);
    if (!completed_) {
        onboarding_ = new OnboardingView(finder, this);
        layout->addWidget(onboarding_, 0, 0);
        connect(onboarding_, &OnboardingView::finished, this, &RootView::finishOnboarding);
        // Nothing underneath takes the keyboard or a click while the onboarding covers it.
        content_->setEnabled(false);
        onboarding_->raise();
        onboarding_->setFocus(Qt::OtherFocusReason);
    }
    fade_ = new QVariantAnimation(this);
    fade_->setDuration(kFadeMilliseconds);
    fade_->setStartValue(1.0);
    fade_->setEndValue(0.0);
    fade_->setEasingCurve(easeInOut());
    // The header knows the overlay only as a QWidget. The cast holds because dismissOnboarding()
    // is the one place that sets fadeOverlay_, and it stores a FadeOverlay.
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (fadeOverlay_)
            static_cast<FadeOverlay*>(fadeOverlay_.data())->setOpacity(value.toReal());
    });
    connect(fade_, &QVariantAnimation::finished, this, [this] {
        // The QPointer becomes null once the overlay is deleted, so a later resize skips it.
        if (fadeOverlay_) fadeOverlay_->deleteLater();
    });
    connect(&Defaults::standard(), &Defaults::changed, this, &RootView::settingChanged);
}

QWidget* RootView::topBar() const { return content_->topBar(); }

bool RootView::isFading() const { return fade_->state() == QAbstractAnimation::Running; }

void RootView::finishOnboarding() {
    Defaults::standard().setFlag(SettingsKey::hasCompletedOnboarding, true);
    // The store announces the change; a store that failed to would still end it here.
    dismissOnboarding();
}

void RootView::settingChanged(const QString& key) {
    if (key == SettingsKey::hasCompletedOnboarding.key &&
        Defaults::standard().flag(SettingsKey::hasCompletedOnboarding))
        dismissOnboarding();
}

void RootView::dismissOnboarding() {
    if (completed_) return;
    // Set before anything else, so that a second call, such as the one in finishOnboarding() after
    // the store has announced the change, returns at once.
    completed_ = true;
    // Must come before the focus is set below, since a disabled widget does not accept it.
    content_->setEnabled(true);
    if (onboarding_) {
        // The onboarding leaves as a picture fading over the main window.
        auto* overlay = new FadeOverlay(onboarding_->grab(), this);
        overlay->setGeometry(rect());
        overlay->show();
        overlay->raise();
        fadeOverlay_ = overlay;
        onboarding_->hide();
        onboarding_->deleteLater();
        // deleteLater() leaves the object alive until the event loop runs again, so the pointer is
        // cleared by hand for onboarding() to return null right away.
        onboarding_ = nullptr;
        fade_->start();
    }
    // The keyboard lands where the work begins, on a control a screen reader names: "Add
    // Files…" while the list is empty, else the list.
    EmptyState* empty = content_->emptyState();
    QWidget* start = content_->fileList();
    // isVisibleTo() asks whether the empty state would show if the content did, so the answer
    // holds even before the window is on screen.
    if (empty && empty->isVisibleTo(content_)) start = empty->addFilesButton();
    (start ? start : content_)->setFocus(Qt::OtherFocusReason);
    // Sent last, when completed() is already true and onboarding() null for whoever listens.
    emit completedChanged(true);
}

void RootView::resizeEvent(QResizeEvent* event) {
    // The overlay is in no layout, so it has to follow the size here. Its picture is not scaled:
    // it stays at the top left in the size it was taken.
    if (fadeOverlay_) fadeOverlay_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

}  // namespace orvik
