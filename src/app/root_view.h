#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/onboarding/onboarding_view.h"

class QVariantAnimation;

namespace orvik {

class ContentView;
class FinderAccessSource;

// The content of the application's window: the main window's content, always built, and
// over it, until the user has finished it once ("hasCompletedOnboarding"), the onboarding
// covering it completely. Finishing the onboarding stores the setting and fades the
// onboarding out over the main window; it is never shown again.
class RootView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RootView)
    Q_PROPERTY(bool completed READ completed NOTIFY completedChanged)

public:
    static constexpr int kFadeMilliseconds = 300;

    // The main window's own content and the system's Finder permission.
    explicit RootView(QWidget* parent = nullptr);
    // Tests: a main window made with a test suggester, another Finder permission.
    RootView(ContentView* content, FinderAccessSource& finder, QWidget* parent = nullptr);
    ~RootView() override;

    // The stored "hasCompletedOnboarding".
    bool completed() const { return completed_; }

    ContentView* contentView() const { return content_; }
    // The main window's top bar, whose empty space moves the window.
    QWidget* topBar() const;
    // The onboarding while it is shown, else null (also while its picture fades out).
    OnboardingView* onboarding() const { return onboarding_; }
    bool isFading() const;

    // "Start renaming": stores that the onboarding is done and fades it out.
    void finishOnboarding();

signals:
    void completedChanged(bool completed);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(ContentView* content, FinderAccessSource& finder);
    void settingChanged(const QString& key);
    void dismissOnboarding();

    bool completed_ = false;
    ContentView* content_ = nullptr;
    QPointer<OnboardingView> onboarding_;
    QVariantAnimation* fade_ = nullptr;
    QPointer<QWidget> fadeOverlay_;
};

}  // namespace orvik
