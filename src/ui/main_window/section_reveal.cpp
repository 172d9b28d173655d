/*
 * One progress value from 0 to 1 drives the whole effect. setProgress() stores it, applies it as
 * the opacity, makes the parent layout read the size hints again and places the content.
 * setRevealed() either jumps to the target or animates from the present progress, and the finished
 * handler then lands on the exact end and hides a closed section.
 */
#include "ui/main_window/section_reveal.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QtMath>

#include "ui/shared/ease_in_out.h"

namespace orvik {

SectionReveal::SectionReveal(QWidget* content, int gap, QWidget* parent)
    : QWidget(parent),
      content_(content),
      gap_(gap),
      animation_(new QVariantAnimation(this)),
      fade_(new QGraphicsOpacityEffect(this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    content_->setParent(this);
    content_->installEventFilter(this);
    fade_->setOpacity(0);
    // The effect is on while an animation runs and off at rest, so a settled section is painted
    // without passing through it.
    fade_->setEnabled(false);
    content_->setGraphicsEffect(fade_);
    animation_->setDuration(kDurationMs);
    animation_->setEasingCurve(easeInOut());
    // Setting the start and end values also reports a value: only a running animation
    // moves the section.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (animation_->state() == QAbstractAnimation::Running) setProgress(value.toReal());
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        setProgress(revealed_ ? 1.0 : 0.0);
        fade_->setEnabled(false);
        if (!revealed_) hide();
    });
    hide();
}

void SectionReveal::setRevealed(bool revealed, Transition transition) {
    // Asking again for the direction already taken changes nothing, except that an immediate
    // request cuts a running animation short and jumps to its end.
    if (revealed == revealed_ &&
        (transition == Transition::animated || animation_->state() != QAbstractAnimation::Running))
        return;
    revealed_ = revealed;
    animation_->stop();
    const qreal target = revealed ? 1.0 : 0.0;
    if (transition == Transition::immediate || (!revealed && isHidden())) {
        setProgress(target);
        fade_->setEnabled(false);
        setVisible(revealed);
        return;
    }
    show();
    fade_->setEnabled(true);
    // Starting from the present progress avoids a jump: hiding at 0.25 has a quarter of the way
    // left, so 200 ms becomes 50 ms.
    const qreal from = progress_;
    // A reversal part-way takes only the part of the time that is left to cover.
    animation_->setDuration(std::max(1, qRound(kDurationMs * std::abs(target - from))));
    animation_->setStartValue(from);
    animation_->setEndValue(target);
    animation_->start();
}

void SectionReveal::setProgress(qreal progress) {
    progress_ = progress;
    fade_->setOpacity(progress);
    updateGeometry();
    placeContent();
}

int SectionReveal::fullHeight() const {
    const int width = this->width() > 0 ? this->width() : content_->sizeHint().width();
    const int height = content_->hasHeightForWidth() ? content_->heightForWidth(width)
                                                     : content_->sizeHint().height();
    return gap_ + height;
}

QSize SectionReveal::sizeHint() const {
    // With a full height of 112 and a progress of 0.5 this asks for 56, while the content keeps
    // its whole height and is cut off at the section's lower edge.
    return {content_->sizeHint().width(), qRound(fullHeight() * progress_)};
}

QSize SectionReveal::minimumSizeHint() const {
    return {content_->minimumSizeHint().width(), qRound(fullHeight() * progress_)};
}

void SectionReveal::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeContent();
}

void SectionReveal::placeContent() {
    // The section keeps its full height and is uncovered from the top down.
    content_->setGeometry(0, gap_, width(), fullHeight() - gap_);
}

bool SectionReveal::eventFilter(QObject* watched, QEvent* event) {
    // The content's layout posts this when its needs change; the event still goes on to the
    // content.
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeContent();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvik
