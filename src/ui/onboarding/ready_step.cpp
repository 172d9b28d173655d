/*
 * Lays out the closing column of icon, title, text and a single button, whose click leaves the
 * step directly as finishRequested. The icon is a local widget that paints itself at a fixed size.
 * Apart from the pointers its accessors return, the step keeps no state, and its wording is set in
 * the callback given to UILanguage::retranslate.
 */
#include "ui/onboarding/ready_step.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/onboarding/onboarding_parts.h"
#include "ui/shared/button_style.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/symbol_image.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

using OnboardingParts::Wrap;

// A 76-point circle of Palette::success at 15 % with the check at 30 points semibold.
class ReadyIcon final : public QWidget {
public:
    ReadyIcon() {
        // paintEvent draws with the same fixed numbers, 76 for the circle and 38 for its centre,
        // so a new size has to be changed there too.
        setFixedSize(76, 76);
        // Mouse events pass through the icon to whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = Palette::success;
        // tint is a copy, so lowering its alpha leaves Palette::success opaque for the check drawn
        // on top.
        tint.setAlphaF(0.15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawEllipse(QRectF(0, 0, 76, 76));
        const qreal edge = SymbolImage::edgeFor(30);
        // Centres a square of side `edge` on the middle of the circle, 76 / 2 = 38. An edge of 40,
        // for example, would give a square from 18 to 58 on both axes.
        SymbolImage::paint(painter, QRectF(38 - edge / 2, 38 - edge / 2, edge, edge),
                           QStringLiteral("checkmark"), Palette::success, QFont::DemiBold);
    }
};

}  // namespace

ReadyStep::ReadyStep(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    layout->addWidget(new ReadyIcon, 0, Qt::AlignHCenter);
    title_ = OnboardingParts::text(Fonts::system(26, QFont::DemiBold), Palette::textPrimary,
                                   Wrap::centredLines);
    layout->addWidget(title_);
    QLabel* message =
        OnboardingParts::text(Fonts::system(14), Palette::textSecondary, Wrap::centredLines);
    layout->addWidget(message);
    auto* start = new StyledButton(PrimaryButtonStyle());
    start_ = start;
    layout->addSpacing(8);
    // The alignment keeps the button at its preferred width; without it the layout would stretch
    // the button across the column.
    layout->addWidget(start, 0, Qt::AlignHCenter);
    connect(start, &QAbstractButton::clicked, this, &ReadyStep::finishRequested);
    // Focus given to the step lands on its one button.
    setFocusProxy(start);

    // `message` and `start` are locals, so their pointers are copied into the callback, which may
    // use them after the constructor has returned.
    UILanguage::retranslate(this, [=, this] {
        title_->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Orvik is ready", "Onboarding, last step: title")));
        message->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Add your files and Orvik gets to work.", "Onboarding, last step: text")));
        start->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Start renaming", "Onboarding, last step: button that ends the onboarding")));
    });
}

}  // namespace orvik
