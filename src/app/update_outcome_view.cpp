/*
 * Builds the card's widgets once and fills in their words separately. The constructor keeps a copy
 * of the outcome, whose kind decides whether there is a second button; retranslate() picks each
 * text from the same copy, so the two must agree on which kinds have that button. Both buttons end
 * in dismissRequested: the card does not close itself, and whoever presents it has to listen for
 * the signal.
 */
#include "app/update_outcome_view.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/shared/button_style.h"
#include "ui/shared/fonts.h"
#include "ui/shared/orvik_icon.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

// Plain text keeps markup in a message from outside, such as the network library's, from being
// interpreted. Word wrap makes a label's height depend on its width, which sizeHint() has to allow
// for.
QLabel* makeText(const QFont& font, const QColor& color) {
    auto* label = new QLabel;
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace

UpdateOutcomeView::UpdateOutcomeView(const UpdateCheckOutcome& outcome, QWidget* parent)
    : QWidget(parent), outcome_(outcome) {
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    // Of the 420 points of width, 420 - 20 - 20 = 380 are left for the icon, the gap and the
    // texts.
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);

    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    head->addWidget(new OrvikIcon(44), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    title_ = makeText(Fonts::system(14, QFont::DemiBold), Palette::textPrimary);
    message_ = makeText(Fonts::system(12), Palette::textSecondary);
    // A failure may carry the network library's message; let it be copied.
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(title_);
    texts->addWidget(message_);
    // Takes up spare height, so that a short message stays directly under the title.
    texts->addStretch(1);
    head->addLayout(texts, 1);
    layout->addLayout(head);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    // For the other kinds later_ stays null; retranslate() touches it only under this same kind.
    if (outcome_.kind() == UpdateCheckOutcome::Kind::updateAvailable) {
        auto* later = new StyledButton(SecondaryButtonStyle());
        later_ = later;
        buttons->addWidget(later);
        connect(later, &QAbstractButton::clicked, this, &UpdateOutcomeView::dismissRequested);
    }
    auto* primary = new StyledButton(PrimaryButtonStyle());
    default_ = primary;
    buttons->addWidget(primary);
    // The signal comes last because closing the sheet may end this card's life; outcome_ is read
    // before that.
    connect(primary, &QAbstractButton::clicked, this, [this] {
        // Only the page is opened; nothing is downloaded or run here.
        if (outcome_.kind() == UpdateCheckOutcome::Kind::updateAvailable)
            QDesktopServices::openUrl(outcome_.releasePage());
        emit dismissRequested();
    });
    layout->addLayout(buttons);
    // Focus given to the card lands on the primary button, so the keyboard can answer at once.
    setFocusProxy(primary);

    // Registered after all the widgets exist, since retranslate() writes to them without null
    // checks. The constructor sets no text anywhere else.
    UILanguage::retranslate(this, [this] { retranslate(); });
}

// The width is fixed, so only the height varies: the layout is asked how tall it gets at 420
// points with the texts wrapped. A message that needs one more line makes the card taller, not
// wider.
QSize UpdateOutcomeView::sizeHint() const {
    return QSize(kWidth, layout()->totalHeightForWidth(kWidth));
}

// Can run any number of times: it replaces texts and creates nothing. Values are put in after the
// lookup, so a translation is free to move its placeholders.
void UpdateOutcomeView::retranslate() {
    // The cast holds because the constructor stores nothing but a StyledButton in default_; the
    // same goes for later_ when it is set.
    auto* primary = static_cast<StyledButton*>(default_);
    switch (outcome_.kind()) {
        case UpdateCheckOutcome::Kind::upToDate:
            title_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
                "Orvik", "You’re up to date", "Update check: title when no newer version is out")));
            message_->setText(
                UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Orvik %1 is the newest version.",
                                                    "Update check: %1 is the running version"))
                    .arg(outcome_.currentVersion()));
            primary->setText(UILanguage::text(
                QT_TRANSLATE_NOOP3("Orvik", "OK", "Update check: closes the card")));
            break;
        case UpdateCheckOutcome::Kind::updateAvailable:
            title_->setText(UILanguage::text(
                QT_TRANSLATE_NOOP3("Orvik", "A new version of Orvik is available",
                                   "Update check: title when a newer version is out")));
            // Both values go in with one arg() call, so a placeholder-like piece in the first is
            // not replaced by the second. With 2.1 as the latest and 2.0 running, the text reads
            // "Orvik 2.1 is out; you have 2.0."
            message_->setText(
                UILanguage::text(
                    QT_TRANSLATE_NOOP3("Orvik", "Orvik %1 is out; you have %2.",
                                       "Update check: %1 is the new version, %2 the running one"))
                    .arg(outcome_.latestVersion(), outcome_.currentVersion()));
            primary->setText(UILanguage::text(
                QT_TRANSLATE_NOOP3("Orvik", "Show Release Page",
                                   "Update check: button that opens the new version's web page")));
            static_cast<StyledButton*>(later_)->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
                "Orvik", "Not Now", "Update check: closes the card without opening the page")));
            break;
        case UpdateCheckOutcome::Kind::failed:
            title_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
                "Orvik", "Orvik could not check for updates", "Update check: title of a failure")));
            switch (outcome_.failure()) {
                case UpdateCheckOutcome::Failure::unreachable:
                    // The network library's own text, not looked up.
                    message_->setText(
                        UILanguage::text(
                            QT_TRANSLATE_NOOP3(
                                "Orvik", "The update server could not be reached: %1",
                                "Update check failure; %1 is the network library's own message"))
                            .arg(outcome_.transportMessage()));
                    break;
                case UpdateCheckOutcome::Failure::serverError:
                    message_->setText(
                        UILanguage::text(QT_TRANSLATE_NOOP3(
                                             "Orvik", "The update server answered with status %1.",
                                             "Update check failure; %1 is the HTTP status code"))
                            .arg(outcome_.statusCode()));
                    break;
                case UpdateCheckOutcome::Failure::unreadableFeed:
                // A failure that carries no reason shares this text, so the message is not left
                // blank.
                case UpdateCheckOutcome::Failure::none:
                    message_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
                        "Orvik", "The update server’s answer could not be read.",
                        "Update check failure: the version information is damaged or unsafe")));
                    break;
            }
            primary->setText(UILanguage::text(
                QT_TRANSLATE_NOOP3("Orvik", "OK", "Update check: closes the card")));
            break;
    }
    // New texts may wrap to another number of lines, so the enclosing layout is told to ask for
    // sizeHint() again.
    updateGeometry();
    setWindowTitle(title_->text());
}

}  // namespace orvik
