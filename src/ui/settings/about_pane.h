#pragma once

#include <QPointer>

#include "ui/settings/app_version.h"
#include "ui/settings/settings_pane.h"
#include "ui/shared/sheet_host.h"

class QLabel;

namespace orvik {

class APIKeyStore;
class FormSection;
class LabeledRow;
class StyledButton;
class UpdaterModel;

// The About tab: the brand mark, name, version and tagline with the update check; the row
// from which the user's own provider key is stored, replaced or removed; and the support
// links (website, e-mail, the supported formats). It keeps nothing of its own.
class AboutPane final : public SettingsPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutPane)

public:
    // On the shared key store and update model, with this build's version.
    explicit AboutPane(QWidget* parent = nullptr);
    AboutPane(APIKeyStore& keyStore, UpdaterModel& updater, AppVersion version,
              QWidget* parent = nullptr);

    // Hands a web or mail address to the desktop; a text that is no valid address does
    // nothing.
    static void openURLString(const QString& address);

    void showProviderSheet();
    void showFormats();
    void openWebsite();
    void emailSupport();

    QLabel* versionLabel() const { return version_; }
    StyledButton* updateButton() const { return update_; }
    StyledButton* keyButton() const { return keyButton_; }
    StyledButton* websiteButton() const { return website_; }
    StyledButton* emailButton() const { return email_; }
    StyledButton* formatsButton() const { return formats_; }
    // The sheets while they are shown.
    Sheet* providerSheet() const { return providerSheet_; }
    Sheet* formatsSheet() const { return formatsSheet_; }

protected:
    void retranslate() override;

private:
    APIKeyStore& keyStore_;
    UpdaterModel& updater_;
    AppVersion appVersion_;
    QLabel* name_;
    QLabel* version_;
    QLabel* tagline_;
    StyledButton* update_;
    LabeledRow* keyRow_;
    StyledButton* keyButton_;
    FormSection* support_;
    LabeledRow* websiteRow_;
    StyledButton* website_;
    LabeledRow* emailRow_;
    StyledButton* email_;
    LabeledRow* formatsRow_;
    StyledButton* formats_;
    QPointer<Sheet> providerSheet_;
    QPointer<Sheet> formatsSheet_;
};

}  // namespace orvik
