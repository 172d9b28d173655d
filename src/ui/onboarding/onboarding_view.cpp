/*
 * Runs the onboarding as a sequence of steps, with one live step widget at a time. A step's signal
 * leads to goTo(), which takes a picture of the old step, builds the next one, pictures that too
 * and starts the animation. While it runs, paintEvent() slides and fades the two pictures and the
 * real widget stays hidden. finishTransition() then drops the pictures, shows the widget, gives it
 * the focus and has it announced. The progress value is shared by the sliding pictures and the
 * dots.
 */
#include "ui/onboarding/onboarding_view.h"

#include <QApplication>

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVariantAnimation>

#include "ui/onboarding/permission_step.h"
#include "ui/onboarding/ready_step.h"
#include "ui/onboarding/welcome_step.h"
#include "ui/shared/announcer.h"
#include "ui/shared/ease_in_out.h"
#include "ui/shared/palette.h"

namespace orvik {
namespace {

// What `widget` draws, without any background behind it, at the view's pixel ratio.
QPixmap picture(QWidget* widget, qreal devicePixelRatio) {
    // The pixmap is sized in device pixels: a 400 × 300 widget at a ratio of 2 needs 800 × 600.
    // Setting the ratio on it makes it draw at 400 × 300 again.
    QPixmap pixmap(widget->size() * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    widget->render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    return pixmap;
}

QColor mix(const QColor& from, const QColor& to, qreal t) {
    // Adding 0.5 before the cut to int rounds to the nearest value: from 200 to 101 at 0.25 gives
    // 175.25, which becomes 175.
    auto channel = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

}  // namespace

// The order matters: dotColor() compares a dot's place in the row with int(step), so the enum's
// values must count up from 0 in this order.
QList<OnboardingView::Step> OnboardingView::allSteps() {
    return {Step::welcome, Step::permission, Step::ready};
}

// Searching the list, rather than casting, turns a number that belongs to no step into an empty
// result.
std::optional<OnboardingView::Step> OnboardingView::stepFromRawValue(int rawValue) {
    for (Step step : allSteps())
        if (int(step) == rawValue) return step;
    return std::nullopt;
}

OnboardingView::OnboardingView(FinderAccessSource& finder, QWidget* parent)
    : QWidget(parent), finder_(finder), transition_(new QVariantAnimation(this)) {
    setAutoFillBackground(false);
    // This tells Qt not to clear the background first, so paintEvent() must cover the whole
    // rectangle, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    transition_->setDuration(kTransitionMilliseconds);
    transition_->setStartValue(0.0);
    transition_->setEndValue(1.0);
    transition_->setEasingCurve(easeInOut());
    connect(transition_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toReal();
        update();
    });
    connect(transition_, &QVariantAnimation::finished, this, &OnboardingView::finishTransition);
    // The first step is put in place directly, without goTo(), so it appears without a transition.
    current_ = makeStep(Step::welcome);
    current_->setGeometry(frameFor(current_));
}

OnboardingView::~OnboardingView() = default;

bool OnboardingView::isTransitioning() const {
    return transition_->state() == QAbstractAnimation::Running;
}

QWidget* OnboardingView::makeStep(Step step) {
    switch (step) {
        case Step::welcome: {
            auto* welcome = new WelcomeStep(this);
            connect(welcome, &WelcomeStep::continueRequested, this,
                    &OnboardingView::advanceToPermission);
            return welcome;
        }
        case Step::permission: {
            auto* permission = new PermissionStep(finder_, this);
            connect(permission, &PermissionStep::continueRequested, this,
                    &OnboardingView::advanceToReady);
            return permission;
        }
        case Step::ready: {
            auto* ready = new ReadyStep(this);
            connect(ready, &ReadyStep::finishRequested, this, &OnboardingView::finished);
            return ready;
        }
    }
    return nullptr;
}

// The check on the present step makes a repeated or late signal harmless to the order: once step_
// is permission, another call does nothing.
void OnboardingView::advanceToPermission() {
    if (step_ == Step::welcome) goTo(Step::permission);
}

void OnboardingView::advanceToReady() {
    if (step_ == Step::permission) goTo(Step::ready);
}

void OnboardingView::goTo(Step next) {
    if (isTransitioning()) {
        // Stopping an animation part-way does not emit finished(), so the end of the transition is
        // carried out by hand. Without it the step in current_ would not be shown or announced
        // before it is replaced.
        transition_->stop();
        finishTransition();
    }
    // Both steps move as pictures, so nothing on them can be pressed on the way.
    QWidget* old = current_;
    // The frame and the picture are taken while the old step is still laid out and alive; from
    // here on the transition needs just these two.
    outgoingFrame_ = old->geometry();
    outgoing_ = picture(old, devicePixelRatioF());
    // The keyboard waits here for the next step: hidden with the focus inside, the step
    // would hand it to the window's first control (its Close button, which a screen
    // reader then calls out).
    if (old->isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
    old->hide();
    // This code usually runs inside a signal sent by the old step, so deleting it at once would
    // destroy the sender during its own call.
    old->deleteLater();

    QWidget* fresh = makeStep(next);
    fresh->setGeometry(frameFor(fresh));
    // A widget that has not been shown may not have placed its children yet. Activating the layout
    // now gives them their positions before the picture is taken.
    if (fresh->layout()) fresh->layout()->activate();
    incoming_ = picture(fresh, devicePixelRatioF());
    fresh->hide();
    current_ = fresh;
    previous_ = step_;
    step_ = next;
    progress_ = 0;
    // Listeners hear of the new step when step_ and previous_ are already updated, but before its
    // widget is visible.
    emit stepChanged(step_);
    transition_->start();
    update();
}

void OnboardingView::finishTransition() {
    progress_ = 1;
    outgoing_ = QPixmap();
    incoming_ = QPixmap();
    // The step is placed and shown before it gets the focus, since a hidden widget cannot hold it.
    if (current_) {
        current_->setGeometry(frameFor(current_));
        current_->show();
        current_->setFocus(Qt::OtherFocusReason);
        announceStep();
    }
    update();
}

void OnboardingView::announceStep() {
    // The step's title and its text, its first two texts.
    QStringList words;
    // The labels come in the order of the object tree, so a step has to create its title before
    // its text. Empty and rich-text labels are passed over. A title "Welcome" and a text "Rename
    // files" are announced as "Welcome. Rename files".
    for (const QLabel* label : current_->findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && label->textFormat() != Qt::RichText) words << label->text();
        if (words.size() == 2) break;
    }
    Announcer::announce(this, words.join(QStringLiteral(". ")));
}

void OnboardingView::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, as when a minimised window returns, and is
    // not announced again. During a transition finishTransition() makes the announcement.
    QWidget::showEvent(event);
    // The first step is heard when the onboarding comes up.
    if (!event->spontaneous() && current_ && !isTransitioning()) announceStep();
}

QRect OnboardingView::frameFor(const QWidget* content) const {
    // The width is capped and never negative. With a cap of 480 and a padding of 40, a view 500
    // wide gives a step 420 wide, starting at x = 40.
    const int width = std::max(0, std::min(kMaxStepWidth, this->width() - 2 * kStepPadding));
    int height = content->hasHeightForWidth() ? content->heightForWidth(width)
                                              : content->sizeHint().height();
    height = std::max(height, 0);
    return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

QRect OnboardingView::stepFrame() const { return current_ ? frameFor(current_) : QRect(); }

QList<QRectF> OnboardingView::dotRects() const {
    const int count = int(allSteps().size());
    // Three dots have two gaps between them, hence count - 1.
    const qreal rowWidth = count * kDotSize + (count - 1) * kDotSpacing;
    const qreal left = (width() - rowWidth) / 2.0;
    const qreal top = height() - kDotsBottomPadding - kDotSize;
    QList<QRectF> rects;
    for (int i = 0; i < count; ++i)
        rects.append(QRectF(left + i * (kDotSize + kDotSpacing), top, kDotSize, kDotSize));
    return rects;
}

QColor OnboardingView::dotColor(int index) const {
    const int now = int(step_);
    const int before = int(previous_);
    // During a transition the dot being left and the dot being reached trade colours along with
    // the slide. The remaining dot falls through to the plain rule below.
    if (progress_ < 1 && before != now) {
        if (index == now) return mix(Palette::borderStrong, Palette::accent, progress_);
        if (index == before) return mix(Palette::accent, Palette::borderStrong, progress_);
    }
    return index == now ? Palette::accent : Palette::borderStrong;
}

void OnboardingView::resizeEvent(QResizeEvent* event) {
    // A hidden incoming step is resized as well, but its picture stays at the size it was taken.
    if (current_) current_->setGeometry(frameFor(current_));
    QWidget::resizeEvent(event);
}

void OnboardingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::windowBackground);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    if (!outgoing_.isNull() || !incoming_.isNull()) {
        // Each step travels the width of its padded frame: the old one out towards the
        // leading edge, the new one in from the trailing edge.
        const qreal travel = outgoingFrame_.width() + 2 * kStepPadding;
        // With a travel of 500 and a progress of 0.25, the old step is 125 to the left at an
        // opacity of 0.75, and the new one is still 375 to the right of its place at 0.25.
        painter.setOpacity(1 - progress_);
        painter.drawPixmap(
            QPointF(outgoingFrame_.left() - progress_ * travel, outgoingFrame_.top()), outgoing_);
        // The target is worked out at each repaint, so it follows a resize during the slide, while
        // the outgoing frame stays as recorded.
        const QRect target = frameFor(current_);
        const qreal incomingTravel = target.width() + 2 * kStepPadding;
        painter.setOpacity(progress_);
        painter.drawPixmap(QPointF(target.left() + (1 - progress_) * incomingTravel, target.top()),
                           incoming_);
        // The dots are drawn with the same painter and would otherwise take on the incoming step's
        // opacity.
        painter.setOpacity(1);
    }

    painter.setPen(Qt::NoPen);
    const QList<QRectF> dots = dotRects();
    for (int i = 0; i < dots.size(); ++i) {
        painter.setBrush(dotColor(i));
        painter.drawEllipse(dots[i]);
    }
}

}  // namespace orvik
