/*
 * Builds the opening column: icon, title, text, two feature cards and a button whose click goes
 * out as continueRequested. featureRow makes each card and hands its label back through a pointer,
 * because the wording is not set there but in the callback given to UILanguage::retranslate at the
 * end of the constructor. That callback needs the labels, so the rows have to be made before it.
 */
#include "ui/onboarding/welcome_step.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/onboarding/onboarding_parts.h"
#include "ui/shared/button_style.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

using OnboardingParts::Wrap;

// One feature: its symbol in a 22-point frame, the text, and the rest of the width.
QWidget* featureRow(const QString& symbolName, QLabel** text) {
    // The row is returned without a parent, and the caller gives it one by adding it to a layout.
    // `text` must not be null, since the new label is written through it.
    auto* row = new OnboardingCard(10, QMargins(14, 11, 14, 11));
    // Relies on OnboardingCard having a QHBoxLayout; the cast does not check it.
    auto* layout = static_cast<QHBoxLayout*>(row->layout());
    layout->addWidget(OnboardingParts::framedSymbol(symbolName, 14, Palette::accent, 22));
    *text = OnboardingParts::text(Fonts::system(14), Palette::textPrimary);
    layout->addWidget(*text);
    // Takes the leftover width, which keeps symbol and text together at the leading edge.
    layout->addStretch(1);
    return row;
}

}  // namespace

WelcomeStep::WelcomeStep(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    layout->addWidget(new OnboardingStepIcon(QStringLiteral("sparkles")), 0, Qt::AlignHCenter);
    title_ = OnboardingParts::text(Fonts::system(26, QFont::DemiBold), Palette::textPrimary,
                                   Wrap::centredLines);
    layout->addWidget(title_);
    message_ = OnboardingParts::text(Fonts::system(14), Palette::textSecondary, Wrap::centredLines);
    layout->addWidget(message_);

    auto* features = new QWidget;
    auto* featureLayout = new QVBoxLayout(features);
    // The top margin adds to the column's spacing, so the first row starts 16 + 8 = 24 below the
    // message, while the rows themselves are 8 apart.
    featureLayout->setContentsMargins(0, 8, 0, 0);
    featureLayout->setSpacing(8);
    QLabel* readsText = nullptr;
    QLabel* languagesText = nullptr;
    // List order is display order, and featureRows() returns the same order. Each call also fills
    // in one of the two label pointers declared above.
    featureRows_ = {featureRow(QStringLiteral("sparkles"), &readsText),
                    featureRow(QStringLiteral("globe"), &languagesText)};
    for (QWidget* row : featureRows_) featureLayout->addWidget(row);
    layout->addWidget(features);

    auto* button = new StyledButton(PrimaryButtonStyle());
    getStarted_ = button;
    layout->addSpacing(8);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    connect(button, &QAbstractButton::clicked, this, &WelcomeStep::continueRequested);

    // The callback copies readsText and languagesText as they are now. Registered before the rows
    // were made, it would hold null pointers.
    UILanguage::retranslate(this, [=, this] {
        title_->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Welcome to Orvik", "Onboarding, first step: title")));
        message_->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Orvik suggests a new name based on what’s in your files.",
                               "Onboarding, first step: what the application does")));
        readsText->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "AI reads your files and names them", "Onboarding, first step: feature row")));
        languagesText->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Dutch, Spanish and English",
            "Onboarding, first step: feature row naming the filename languages")));
        button->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Get Started", "Onboarding, first step: button")));
    });
}

}  // namespace orvik
