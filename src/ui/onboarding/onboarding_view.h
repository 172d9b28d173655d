#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <optional>

class QVariantAnimation;

namespace orvik {

class FinderAccessSource;

// The first-run onboarding laid over the main window: a welcome, the permission to control
// Finder, and a last screen saying Orvik is ready. There is no way back; each change of
// step slides the new step in from the trailing edge while the old one leaves towards the
// leading edge, both fading, and the dots at the bottom follow. "Start renaming" on the
// last step emits `finished`; storing that the onboarding is done is the owner's part.
class OnboardingView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnboardingView)

public:
    enum class Step { welcome = 0, permission = 1, ready = 2 };
    Q_ENUM(Step)

    static constexpr int kMaxStepWidth = 560;
    static constexpr int kStepPadding = 48;
    static constexpr int kDotsBottomPadding = 28;
    static constexpr int kDotSize = 6;
    static constexpr int kDotSpacing = 7;
    static constexpr int kTransitionMilliseconds = 280;

    // Every step, in order.
    static QList<Step> allSteps();
    // The step with that raw value, or none.
    static std::optional<Step> stepFromRawValue(int rawValue);

    explicit OnboardingView(FinderAccessSource& finder, QWidget* parent = nullptr);
    ~OnboardingView() override;

    Step step() const { return step_; }
    // The live widget of the current step (WelcomeStep, PermissionStep or ReadyStep). It
    // is hidden while the transition to it runs.
    QWidget* stepContent() const { return current_; }
    bool isTransitioning() const;

    // Where the current step sits, and the dots, in this view's coordinates.
    QRect stepFrame() const;
    QList<QRectF> dotRects() const;
    QColor dotColor(int index) const;

    // welcome → permission; does nothing from any other step.
    void advanceToPermission();
    // permission → ready; does nothing from any other step.
    void advanceToReady();

signals:
    void stepChanged(orvik::OnboardingView::Step step);
    void finished();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeStep(Step step);
    void goTo(Step next);
    void finishTransition();
    // Says the shown step's title and text to screen readers.
    void announceStep();
    QRect frameFor(const QWidget* content) const;

    FinderAccessSource& finder_;
    Step step_ = Step::welcome;
    Step previous_ = Step::welcome;
    QWidget* current_ = nullptr;
    QVariantAnimation* transition_;
    qreal progress_ = 1;  // eased, 0 → 1 over a transition
    QPixmap outgoing_;
    QRect outgoingFrame_;
    QPixmap incoming_;
};

}  // namespace orvik
