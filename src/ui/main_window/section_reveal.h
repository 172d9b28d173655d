#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace orvik {

// Holds one section of the window and shows or hides it by growing or shrinking its
// height while it fades, so the sections below move with it (the window's 0.2 s
// ease-in-out animation). `gap` is the space kept above the section while it is shown.
class SectionReveal final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SectionReveal)

public:
    static constexpr int kDurationMs = 200;

    enum class Transition { animated, immediate };

    SectionReveal(QWidget* content, int gap, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // Where it is heading: shown or hidden.
    bool isRevealed() const { return revealed_; }
    void setRevealed(bool revealed, Transition transition = Transition::animated);
    // 0 hidden … 1 fully shown.
    qreal progress() const { return progress_; }
    QVariantAnimation* animation() const { return animation_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int fullHeight() const;
    void setProgress(qreal progress);
    void placeContent();

    QWidget* content_;
    int gap_;
    bool revealed_ = false;
    qreal progress_ = 0;
    QVariantAnimation* animation_;
    QGraphicsOpacityEffect* fade_;
};

}  // namespace orvik
