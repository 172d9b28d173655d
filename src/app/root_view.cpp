#include "app/root_view.h"

#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "platform/defaults.h"
#include "ui/onboarding/finder_access_source.h"
#include "ui/onboarding/onboarding_view.h"
#include "ui/orvik_lockup.h"
#include "ui/palette.h"

namespace orvik {
namespace {

const QString kCompletedKey = QStringLiteral("hasCompletedOnboarding");

// Stands in for the main window's content until it is built: its top bar (the empty
// leading space and the wordmark) over the window background.
QWidget* makeContentView() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ContentView"));
    content->setMinimumSize(760, 520);
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Palette::windowBackground);
    content->setPalette(palette);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("TopBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 12, 16, 12);
    barLayout->setSpacing(12);
    barLayout->addSpacing(64);
    barLayout->addWidget(new OrvikLockup(20));
    barLayout->addStretch(1);
    bar->setFixedHeight(52);
    layout->addWidget(bar);
    layout->addStretch(1);
    return content;
}

QWidget* topBarOf(QWidget* content) {
    return content->findChild<QWidget*>(QStringLiteral("TopBar"));
}

// The onboarding's last picture, fading out over the main window.
class FadeOverlay final : public QWidget {
public:
    FadeOverlay(QPixmap picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {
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

QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

}  // namespace

RootView::RootView(QWidget* parent) : QWidget(parent) { build(FinderAccessSource::system()); }

RootView::RootView(FinderAccessSource& finder, QWidget* parent) : QWidget(parent) { build(finder); }

RootView::~RootView() = default;

void RootView::build(FinderAccessSource& finder) {
    completed_ = Defaults::standard().flag(kCompletedKey, false);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = makeContentView();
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
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (fadeOverlay_)
            static_cast<FadeOverlay*>(fadeOverlay_.data())->setOpacity(value.toReal());
    });
    connect(fade_, &QVariantAnimation::finished, this, [this] {
        if (fadeOverlay_) fadeOverlay_->deleteLater();
    });
    connect(&Defaults::standard(), &Defaults::changed, this, &RootView::settingChanged);
}

QWidget* RootView::topBar() const { return topBarOf(content_); }

bool RootView::isFading() const { return fade_->state() == QAbstractAnimation::Running; }

void RootView::finishOnboarding() {
    Defaults::standard().setFlag(kCompletedKey, true);
    // The store announces the change; a store that failed to would still end it here.
    dismissOnboarding();
}

void RootView::settingChanged(const QString& key) {
    if (key == kCompletedKey && Defaults::standard().flag(kCompletedKey, false))
        dismissOnboarding();
}

void RootView::dismissOnboarding() {
    if (completed_) return;
    completed_ = true;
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
        onboarding_ = nullptr;
        fade_->start();
    }
    content_->setFocus(Qt::OtherFocusReason);
    emit completedChanged(true);
}

void RootView::resizeEvent(QResizeEvent* event) {
    if (fadeOverlay_) fadeOverlay_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

}  // namespace orvik
