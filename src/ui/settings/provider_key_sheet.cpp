/*
 * Takes an API key typed by the user and hands the trimmed text to the key store, or asks the
 * store to remove the key it has. Each edit of the field decides whether Save is enabled. A
 * successful save or removal emits dismissRequested; a failed one shows a message instead. The
 * wording depends on the store's hasKey(), so retranslate() serves a change of key state as well
 * as a change of language. The sheet does not close itself: it emits the signal and leaves the
 * rest to the receiver.
 */
#include "ui/settings/provider_key_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/text.h"
#include "suggestion/api_key_store.h"
#include "ui/settings/form_style.h"
#include "ui/settings/form_text_field.h"
#include "ui/shared/button_style.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

// The code point ending just before `end`, and its length in UTF-16 units.
std::pair<char32_t, qsizetype> codePointBefore(QStringView s, qsizetype end) {
    // `end` must be at least 1; trimmedKey() ensures it by looping only while end > begin.
    const QChar last = s[end - 1];
    // For the units D83D DE00 and end = 2 this gives U+1F600 with length 2. A low surrogate
    // without its partner falls through and counts as one unit, so the scan still moves on.
    if (last.isLowSurrogate() && end >= 2 && s[end - 2].isHighSurrogate())
        return {QChar::surrogateToUcs4(s[end - 2], last), 2};
    return {last.unicode(), 1};
}

// The forward counterpart of codePointBefore(): `begin` must lie below s.size(), and a high
// surrogate without its partner comes back as a single unit.
std::pair<char32_t, qsizetype> codePointAt(QStringView s, qsizetype begin) {
    const QChar first = s[begin];
    if (first.isHighSurrogate() && begin + 1 < s.size() && s[begin + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(first, s[begin + 1]), 2};
    return {first.unicode(), 1};
}

}  // namespace

ProviderKeySheet::ProviderKeySheet(QWidget* parent)
    : ProviderKeySheet(APIKeyStore::shared(), parent) {}

// The store is held by reference and not owned, so it has to outlive the sheet.
ProviderKeySheet::ProviderKeySheet(APIKeyStore& keyStore, QWidget* parent)
    : QWidget(parent), keyStore_(keyStore) {
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    title_ = FormStyle::makeLabel(Fonts::system(18, QFont::DemiBold), Palette::textPrimary);
    title_->setWordWrap(true);
    subtitle_ = FormStyle::makeLabel(Fonts::system(14), Palette::textSecondary);
    subtitle_->setWordWrap(true);
    field_ = new FormTextField(14);
    field_->setEchoMode(QLineEdit::Password);
    field_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                Qt::ImhNoAutoUppercase);
    // Takes away the right-click menu with its editing commands; the keyboard shortcuts for them
    // still work.
    field_->setContextMenuPolicy(Qt::NoContextMenu);

    failure_ = FormStyle::makeLabel(Fonts::system(13, QFont::Medium), Palette::errorText);
    failure_->setWordWrap(true);
    failureReason_ = FormStyle::makeLabel(Fonts::system(12), Palette::textSecondary);
    failureReason_->setWordWrap(true);
    failureReason_->setTextFormat(Qt::PlainText);
    // The two failure labels get a layout of their own so that they sit 2 pixels apart instead of
    // the sheet's 16.
    auto* failure = new QVBoxLayout;
    failure->setContentsMargins(0, 0, 0, 0);
    failure->setSpacing(2);
    failure->addWidget(failure_);
    failure->addWidget(failureReason_);
    failure_->hide();
    failureReason_->hide();

    SecondaryButtonStyle destructive;
    destructive.textColor = Palette::errorText;
    remove_ = new StyledButton(destructive);
    cancel_ = new StyledButton(SecondaryButtonStyle());
    save_ = new StyledButton(PrimaryButtonStyle());
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);

    layout->addWidget(title_);
    layout->addWidget(subtitle_);
    layout->addWidget(field_);
    layout->addLayout(failure);
    layout->addLayout(buttons);

    // Focus given to the sheet goes to the field, so typing can start without a click.
    setFocusProxy(field_);
    connect(field_, &QLineEdit::textChanged, this, &ProviderKeySheet::updateSave);
    connect(cancel_, &QAbstractButton::clicked, this, &ProviderKeySheet::dismissRequested);
    connect(save_, &QAbstractButton::clicked, this, &ProviderKeySheet::saveKey);
    connect(remove_, &QAbstractButton::clicked, this, &ProviderKeySheet::removeKey);
    // The title, subtitle, prompt and Remove button all depend on whether a key is stored, so they
    // are set again when that changes.
    connect(&keyStore_, &APIKeyStore::hasKeyChanged, this, &ProviderKeySheet::retranslate);
    UILanguage::retranslate(this, [this] { retranslate(); });
    // The field starts empty and has sent no textChanged yet, so this call is what disables Save
    // at first.
    updateSave();
}

ProviderKeySheet::~ProviderKeySheet() {
    // Nothing of the key stays behind in the field's memory.
    field_->clear();
}

QString ProviderKeySheet::trimmedKey(QStringView input) {
    // The range [begin, end) shrinks from both sides. For " ab\n" begin goes from 0 to 1 and end
    // from 4 to 3, which leaves "ab". If everything is white space, begin reaches end, the second
    // loop does not run and the result is empty.
    qsizetype begin = 0, end = input.size();
    while (begin < end) {
        const auto [c, length] = codePointAt(input, begin);
        if (!text::isWhiteSpace(c)) break;
        begin += length;
    }
    while (end > begin) {
        const auto [c, length] = codePointBefore(input, end);
        if (!text::isWhiteSpace(c)) break;
        end -= length;
    }
    return input.sliced(begin, end - begin).toString();
}

void ProviderKeySheet::retranslate() {
    // Read once, so that all the texts below describe the same state.
    const bool hasKey = keyStore_.hasKey();
    title_->setText(hasKey ? UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Your own key is in use.",
                                                                 "Provider-key sheet title"))
                           : UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Use your own provider",
                                                                 "Provider-key sheet title")));
    setWindowTitle(title_->text());
    subtitle_->setText(
        hasKey ? UILanguage::text(QT_TRANSLATE_NOOP3(
                     "Orvik",
                     "Paste a new key to replace it, or remove it to switch back to the default.",
                     "Provider-key sheet subtitle"))
               : UILanguage::text(QT_TRANSLATE_NOOP3(
                     "Orvik", "Paste your own API key from your chosen provider.",
                     "Provider-key sheet subtitle")));
    field_->setPrompt(hasKey ? UILanguage::text(QT_TRANSLATE_NOOP3(
                                   "Orvik", "New API key", "Placeholder of the API key field"))
                             : UILanguage::text(QT_TRANSLATE_NOOP3(
                                   "Orvik", "API key", "Placeholder of the API key field")));
    remove_->setText(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Remove Key", "Button: delete the stored API key")));
    remove_->setVisible(hasKey);
    cancel_->setText(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Cancel", "Button: close the key sheet")));
    save_->setText(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Save", "Button: store the typed API key")));
    // The message is chosen from shownFailure_ each time, so it follows a language change while it
    // is on screen. The reason beneath it is not translated here and stays as it was given.
    // Without a failure the label keeps its last text, but showFailure() has hidden it.
    if (shownFailure_ == Failure::save)
        failure_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "The key could not be saved in the keyring.",
            "Provider-key sheet: the keyring refused the key or could not be reached")));
    else if (shownFailure_ == Failure::remove)
        failure_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "The key could not be removed from the keyring.",
            "Provider-key sheet: the keyring refused the removal or could not be reached; "
            "the key is still stored")));
    // New texts can wrap to a different number of lines, which changes the height that sizeHint()
    // reports.
    updateGeometry();
}

// Judges the trimmed text, so a field holding only spaces leaves Save disabled.
void ProviderKeySheet::updateSave() { save_->setEnabled(!trimmedKey(field_->text()).isEmpty()); }

void ProviderKeySheet::saveKey() {
    const QString key = trimmedKey(field_->text());
    // saveKey() is public and can be called without the button, so the empty case is checked here
    // too.
    if (key.isEmpty()) return;
    // The typed key stays in the field when it could not be stored: nothing is lost.
    if (const KeychainOutcome saved = keyStore_.saveKey(key); !saved) {
        showFailure(Failure::save, saved.reason());
        return;
    }
    // Takes down the message of an earlier failed attempt before the sheet is dismissed.
    showFailure(std::nullopt);
    // Clearing also sends textChanged, which disables Save again through updateSave().
    field_->clear();
    emit dismissRequested();
}

void ProviderKeySheet::removeKey() {
    if (const KeychainOutcome removed = keyStore_.removeKey(); !removed) {
        showFailure(Failure::remove, removed.reason());
        return;
    }
    showFailure(std::nullopt);
    emit dismissRequested();
}

void ProviderKeySheet::showFailure(std::optional<Failure> failure, const QString& reason) {
    // Must be set before retranslate() below, which picks the message text by it.
    shownFailure_ = failure;
    failure_->setVisible(failure.has_value());
    failureReason_->setText(reason);
    // A failure without a reason shows the message alone, with no empty line under it.
    failureReason_->setVisible(failure.has_value() && !reason.isEmpty());
    retranslate();
}

// The width is fixed, so the layout is asked for the height at exactly that width; the wrapping
// labels make it depend on their text.
QSize ProviderKeySheet::sizeHint() const { return QSize(kWidth, layout()->heightForWidth(kWidth)); }

}  // namespace orvik
