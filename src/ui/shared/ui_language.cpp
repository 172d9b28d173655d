/*
 * Holds the interface language read from the settings store and tells the views when it changes. A
 * change of the setting reaches reload(), which renews code_ and bundle_ and then emits both
 * signals; retranslate() ties its functions to the second one.
 */
#include "ui/shared/ui_language.h"

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "platform/ui_language_bundle.h"

namespace orvik {

UILanguage& UILanguage::shared() {
    // Made on first use and not deleted, so widgets destroyed late can still reach it.
    static UILanguage* language = new UILanguage;
    return *language;
}

UILanguage::UILanguage() {
    code_ = Defaults::standard().string(SettingsKey::uiLanguage);
    bundle_ = uiLanguageBundle();
    attachToStore();
}

void UILanguage::attachToStore() {
    Defaults& store = Defaults::standard();
    store_ = &store;
    connect(&store, &Defaults::changed, this, [this](const QString& key) {
        if (key == SettingsKey::uiLanguage.key) reload();
    });
    // When the standard store is replaced, follow the new one once it is in place (it is
    // being set up while the old one goes, so look it up afterwards).
    connect(&store, &QObject::destroyed, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                attachToStore();
                reload();
            },
            Qt::QueuedConnection);
    });
}

void UILanguage::reload() {
    const QString code = Defaults::standard().string(SettingsKey::uiLanguage);
    const StringBundle bundle = uiLanguageBundle();
    // Under "system" the code can stay equal while the tables' language differs, so both are
    // compared.
    if (code == code_ && bundle.language() == bundle_.language()) return;
    // Both fields are set before the signals, so slots calling text() read the new tables.
    code_ = code;
    bundle_ = bundle;
    emit localeChanged(locale());
    emit languageChanged();
}

QLocale UILanguage::localeFor(const QString& code) {
    if (code == u"en" || code == u"nl" || code == u"es") return QLocale(code);
    return QLocale::system();
}

QString UILanguage::text(TextKey key) { return shared().bundle_.localized(key); }

void UILanguage::retranslate(QObject* owner, std::function<void()> apply) {
    // Runs before the move below empties `apply`.
    apply();
    connect(&shared(), &UILanguage::languageChanged, owner, std::move(apply));
}

}  // namespace orvik
