/*
 * Fills a settings pane with three sections: the application's identity with an update button, the
 * provider key, and support links. The constructor builds the rows and wires the buttons, while
 * retranslate supplies the translated wording and runs again when the key store reports a change.
 * Clicks lead to the updater, to an address opened through openURLString, or to a sheet presented
 * on the SheetHost. The key store and the updater are held by reference and have to outlive the
 * pane.
 */
#include "ui/settings/about_pane.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/string_bundle.h"
#include "platform/updater_model.h"
#include "suggestion/api_key_store.h"
#include "ui/formats/supported_formats_sheet.h"
#include "ui/settings/form_section.h"
#include "ui/settings/form_style.h"
#include "ui/settings/labeled_row.h"
#include "ui/settings/provider_key_sheet.h"
#include "ui/settings/settings_links.h"
#include "ui/shared/fonts.h"
#include "ui/shared/orvik_icon.h"
#include "ui/shared/palette.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

// Gives the buttons of the key and support rows one common style; the update button is built
// separately because it uses the small size.
StyledButton* rowButton() { return new StyledButton(FormStyle::buttonStyle()); }

}  // namespace

// Delegates with the shared key store and updater and the current version. The constructor below
// takes them as arguments, so a pane can also be built on other instances.
AboutPane::AboutPane(QWidget* parent)
    : AboutPane(APIKeyStore::shared(), UpdaterModel::shared(), AppVersion::current(), parent) {}

AboutPane::AboutPane(APIKeyStore& keyStore, UpdaterModel& updater, AppVersion version,
                     QWidget* parent)
    : SettingsPane(parent),
      keyStore_(keyStore),
      updater_(updater),
      appVersion_(std::move(version)) {
    FormSection* header = addSection();
    auto* identity = new QWidget;
    auto* identityLayout = new QHBoxLayout(identity);
    identityLayout->setContentsMargins(0, 4, 0, 4);
    identityLayout->setSpacing(12);
    identityLayout->addWidget(new OrvikIcon(44), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    name_ = FormStyle::makeLabel(Fonts::system(14, QFont::DemiBold), Palette::textPrimary);
    // The product's name is the same in every language.
    name_->setText(QStringLiteral("Orvik"));
    version_ = FormStyle::makeLabel(Fonts::system(12), FormStyle::secondaryText);
    tagline_ = FormStyle::makeLabel(Fonts::system(12), FormStyle::secondaryText);
    // Long translations wrap rather than push the update button out of the card.
    version_->setWordWrap(true);
    tagline_->setWordWrap(true);
    texts->addWidget(name_);
    texts->addWidget(version_);
    texts->addWidget(tagline_);
    // The stretch factor of 1 gives the texts the spare width, which holds the update button at
    // the trailing edge.
    identityLayout->addLayout(texts, 1);
    update_ = new StyledButton(
        FormStyle::buttonStyle(FormStyle::ButtonRole::normal, FormStyle::ControlSize::small));
    // Disabled while no check can start (also before the update model has started).
    update_->setEnabled(updater_.canCheckForUpdates());
    identityLayout->addWidget(update_, 0, Qt::AlignVCenter);
    // The signal only tells of later changes, so the state had to be read once above. Together
    // they keep the button enabled exactly while the updater says a check can start.
    connect(&updater_, &UpdaterModel::canCheckForUpdatesChanged, update_, &QWidget::setEnabled);
    connect(update_, &QAbstractButton::clicked, &updater_, &UpdaterModel::checkForUpdates);
    header->addRow(identity);

    FormSection* key = addSection();
    keyButton_ = rowButton();
    keyRow_ = new LabeledRow(keyButton_);
    key->addRow(keyRow_);
    connect(keyButton_, &QAbstractButton::clicked, this, &AboutPane::showProviderSheet);
    // Only the key button's wording depends on the key, but retranslate sets each text from
    // current state and can be repeated freely, so it serves here as well.
    connect(&keyStore_, &APIKeyStore::hasKeyChanged, this, &AboutPane::retranslate);

    support_ = addSection();
    website_ = rowButton();
    websiteRow_ = new LabeledRow(website_);
    email_ = rowButton();
    emailRow_ = new LabeledRow(email_);
    formats_ = rowButton();
    formatsRow_ = new LabeledRow(formats_);
    support_->addRow(websiteRow_);
    support_->addRow(emailRow_);
    support_->addRow(formatsRow_);
    connect(website_, &QAbstractButton::clicked, this, &AboutPane::openWebsite);
    connect(email_, &QAbstractButton::clicked, this, &AboutPane::emailSupport);
    connect(formats_, &QAbstractButton::clicked, this, &AboutPane::showFormats);

    // Comes last because retranslate dereferences the rows, the buttons and the support section,
    // all of which have to exist by then.
    followLanguage();
}

// Derives the texts from the current language, appVersion_ and keyStore_.hasKey(). It creates no
// widgets and keeps nothing between calls. A new translated row needs its text set here, or it
// would not follow a language change.
void AboutPane::retranslate() {
    // The two values fill the %@ placeholders in order: version 1.2 with build 34 reads "Version
    // 1.2 (34)" in English. Translations have to keep both placeholders.
    version_->setText(
        formatLocalized(UILanguage::text(QT_TRANSLATE_NOOP3(
                            "Orvik", "Version %@ (%@)", "About pane: version, then build number")),
                        {appVersion_.versionOrDefault(), appVersion_.buildOrDefault()}));
    tagline_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik", "Renames files fast based on their contents.", "About pane tagline")));
    update_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik", "Check for Updates…", "Menu command and About button: look for a newer version")));

    keyRow_->setLabel(settingsRowLabel(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Self-managed",
                                            "About pane row: the mode using the user's own key")),
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Use your own provider or local model.",
                                            "About pane row subtitle"))));
    // Both wordings belong to the same action, since a click opens the provider sheet either way.
    // With a key stored the button offers to manage it, without one to switch.
    keyButton_->setText(keyStore_.hasKey()
                            ? UILanguage::text(QT_TRANSLATE_NOOP3(
                                  "Orvik", "Manage Key…", "Button: open the provider-key sheet"))
                            : UILanguage::text(QT_TRANSLATE_NOOP3(
                                  "Orvik", "Switch to self-managed",
                                  "Button: open the provider-key sheet to add a key")));

    support_->setHeader(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Support", "About pane section")));
    // The short address is shown as it is.
    websiteRow_->setLabel(
        settingsRowLabel(UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Website", "About pane row")),
                         SettingsLinks::websiteLabel()));
    website_->setText(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Open", "Button: open the website")));
    emailRow_->setLabel(settingsRowLabel(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Contact support", "About pane row")),
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Questions, problems, or feedback.",
                                            "About pane row subtitle"))));
    email_->setText(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Email", "Button: write to the support address")));
    formatsRow_->setLabel(settingsRowLabel(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Supported formats", "About pane row")),
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "The file types Orvik can read.",
                                            "About pane row subtitle"))));
    formats_->setText(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "View List", "Button: show the supported formats")));
}

// Hands an address to the system's handler for its scheme. An address that does not parse is
// dropped silently, and nothing is reported back to the caller.
void AboutPane::openURLString(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // Validity alone is not enough: a bare host name parses as a valid relative URL, but has no
    // scheme to choose an application by.
    if (!url.isValid() || url.scheme().isEmpty()) return;
    QDesktopServices::openUrl(url);
}

void AboutPane::openWebsite() { openURLString(SettingsLinks::websiteURL()); }

void AboutPane::emailSupport() {
    // The prefix supplies the scheme that openURLString insists on, so supportEmail() has to be
    // the bare address.
    openURLString(QStringLiteral("mailto:") + SettingsLinks::supportEmail());
}

// Each opening builds a fresh sheet over the pane's own key store, so a key saved or removed there
// can come back here through hasKeyChanged.
void AboutPane::showProviderSheet() {
    // A second click while the sheet is open does nothing. The null test covers the first click,
    // before any sheet has been made.
    if (providerSheet_ && providerSheet_->isOpen()) return;
    auto* content = new ProviderKeySheet(keyStore_);
    auto* sheet = new Sheet(content);
    // The content does not close itself; it asks through the signal, and the sheet around it does
    // the dismissing. Connected before presenting, so no early request is lost.
    connect(content, &ProviderKeySheet::dismissRequested, sheet, &Sheet::dismiss);
    providerSheet_ = sheet;
    // The host is looked up from this pane at the moment of the click and used directly, so the
    // pane has to be somewhere SheetHost::of can find one.
    SheetHost::of(this)->present(sheet);
}

// Follows the same steps as showProviderSheet but with a pointer of its own, so this guard looks
// only at the formats sheet and ignores an open provider sheet.
void AboutPane::showFormats() {
    if (formatsSheet_ && formatsSheet_->isOpen()) return;
    auto* content = new SupportedFormatsSheet;
    auto* sheet = new Sheet(content);
    connect(content, &SupportedFormatsSheet::dismissRequested, sheet, &Sheet::dismiss);
    // Stored before presenting, so that the guard above recognises this sheet on the next click.
    formatsSheet_ = sheet;
    SheetHost::of(this)->present(sheet);
}

}  // namespace orvik
