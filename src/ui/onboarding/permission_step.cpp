/*
 * Builds a column around one access card and keeps that card in line with what the
 * FinderAccessSource reports. The status arrives by two paths that both end in setGranted:
 * checkSilently, run at the end of construction and on each show, and the callback handed over by
 * requestAccess after a click. setGranted then shows either the mark or the button, which share
 * one place in the card's row. The continue button bypasses all of this and only passes its click
 * on as continueRequested. The finder is held by reference, so it has to outlive the step.
 */
#include "ui/onboarding/permission_step.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "ui/onboarding/finder_access_source.h"
#include "ui/onboarding/onboarding_parts.h"
#include "ui/shared/button_style.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/symbol_view.h"
#include "ui/shared/ui_language.h"

namespace orvik {

using OnboardingParts::Wrap;

// Widgets are created without a parent; adding them to a layout that is installed on a widget
// gives them one, and Qt then deletes them together with the step.
PermissionStep::PermissionStep(FinderAccessSource& finder, QWidget* parent)
    : QWidget(parent), finder_(finder) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    layout->addWidget(new OnboardingStepIcon(QStringLiteral("macwindow")), 0, Qt::AlignHCenter);
    title_ = OnboardingParts::text(Fonts::system(24, QFont::DemiBold), Palette::textPrimary,
                                   Wrap::centredLines);
    layout->addWidget(title_);
    QLabel* message =
        OnboardingParts::text(Fonts::system(14), Palette::textSecondary, Wrap::centredLines);
    layout->addWidget(message);

    // The access card.
    auto* card = new OnboardingCard(12, QMargins(14, 14, 14, 14));
    card_ = card;
    // The cast is unchecked, so this depends on OnboardingCard installing a QHBoxLayout as its
    // layout. A card built on another layout type would make the calls below undefined behaviour.
    auto* cardLayout = static_cast<QHBoxLayout*>(card->layout());
    cardLayout->addWidget(
        OnboardingParts::framedSymbol(QStringLiteral("macwindow"), 18, Palette::textSecondary, 26));
    auto* lines = new QWidget;
    auto* linesLayout = new QVBoxLayout(lines);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->setSpacing(2);
    QLabel* cardTitle =
        OnboardingParts::text(Fonts::system(14, QFont::Medium), Palette::textPrimary);
    QLabel* cardDetail = OnboardingParts::text(Fonts::system(12), Palette::textSecondary);
    linesLayout->addWidget(cardTitle);
    linesLayout->addWidget(cardDetail);
    cardLayout->addWidget(lines);
    // The stretch takes the spare width. Everything added after it, the mark or the button,
    // therefore sits at the trailing edge of the card.
    cardLayout->addStretch(1);

    // Symbol and text share one widget so that a single setVisible in setGranted shows or hides
    // them together.
    auto* mark = new QWidget;
    grantedMark_ = mark;
    auto* markLayout = new QHBoxLayout(mark);
    markLayout->setContentsMargins(0, 0, 0, 0);
    markLayout->setSpacing(5);
    markLayout->addWidget(
        new SymbolView(QStringLiteral("checkmark.circle.fill"), 13, Palette::success));
    QLabel* grantedText = OnboardingParts::text(Fonts::system(13), Palette::textSecondary);
    markLayout->addWidget(grantedText);
    cardLayout->addWidget(mark);
    auto* grantAccess = new StyledButton(PrimaryButtonStyle());
    grantAccess_ = grantAccess;
    cardLayout->addWidget(grantAccess);
    connect(grantAccess, &QAbstractButton::clicked, this, &PermissionStep::requestAccess);
    // This comes on top of the layout's own spacing: 16 + 4 = 20 between the text and the card.
    layout->addSpacing(4);
    layout->addWidget(card);

    auto* continueButton = new StyledButton(PrimaryButtonStyle());
    continue_ = continueButton;
    layout->addSpacing(4);
    layout->addWidget(continueButton, 0, Qt::AlignHCenter);
    connect(continueButton, &QAbstractButton::clicked, this, &PermissionStep::continueRequested);

    QLabel* note =
        OnboardingParts::text(Fonts::system(12), Palette::textTertiary, Wrap::centredLines);
    layout->addWidget(note);

    // The labels that are not members are captured as copied pointers. Capturing them by reference
    // would leave dangling references once the constructor returns.
    UILanguage::retranslate(this, [=, this] {
        title_->setText(UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Give Orvik access to Finder",
                                                            "Onboarding, permission step: title")));
        message->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik",
            "Give Orvik permission to control Finder, so it can rename your files in any folder.",
            "Onboarding, permission step: why the permission is asked for")));
        cardTitle->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Control Finder", "Onboarding, permission step: the permission's name")));
        cardDetail->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Rename files in any folder, instantly.",
                               "Onboarding, permission step: what the permission allows")));
        grantedText->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Granted", "Onboarding, permission step: the permission is given")));
        grantAccess->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Grant access", "Button: allow Orvik to control Finder")));
        continueButton->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Continue", "Onboarding, permission step: button")));
        note->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "You can also grant this later in Settings ▸ Folders.",
                               "Onboarding, permission step: note under the buttons")));
    });

    // Has to run after the card is built, because setGranted dereferences grantedMark_ and
    // grantAccess_. It is also what first hides one of the two: until here neither has been
    // hidden, and both would show.
    checkSilently();
}

// The permission can change outside the application while the step is hidden, so the answer from
// construction may be stale. Qt also sends this event when a minimised window is restored, which
// repeats the check.
void PermissionStep::showEvent(QShowEvent* event) {
    // Each time the step appears the permission is looked at again.
    checkSilently();
    QWidget::showEvent(event);
}

// Every status other than granted counts as missing, so the card has just two looks.
void PermissionStep::checkSilently() { setGranted(finder_.check() == FinderPermission::granted); }

void PermissionStep::requestAccess() {
    // An answer that comes after the step has gone is shown nowhere.
    finder_.request([step = QPointer<PermissionStep>(this)](FinderPermission::Status status) {
        // The QPointer turns null when the step is destroyed, which makes a late answer a no-op.
        // Capturing plain `this` would leave the callback with a dangling pointer.
        if (step) step->setGranted(status == FinderPermission::granted);
    });
}

// Visibility is set on every call, the signal is sent only on a change. With granted_ starting at
// false, a first check that finds false still hides the mark but emits nothing; a later true swaps
// the two and emits once, and a repeated true is silent.
void PermissionStep::setGranted(bool granted) {
    // Compared before the assignment below, which would otherwise make the two values equal and
    // silence the signal for good.
    const bool changed = granted_ != granted;
    granted_ = granted;
    grantedMark_->setVisible(granted_);
    grantAccess_->setVisible(!granted_);
    if (changed) emit grantedChanged(granted_);
}

}  // namespace orvik
