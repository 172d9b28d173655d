#include "platform/ui_language_bundle.h"

#include "platform/defaults.h"
#include "platform/settings_keys.h"

namespace orvik {

StringBundle uiLanguageBundle() {
    const std::optional<QString> value = Defaults::standard().string(SettingsKey::uiLanguage.key);
    if (!value) return StringBundle::main();
    if (*value == u"en" || *value == u"nl" || *value == u"es") {
        if (!StringBundle::hasLocalization(*value)) return StringBundle::main();
        return StringBundle(*value);
    }
    return StringBundle::main();
}

QString localized(TextKey key) { return uiLanguageBundle().localized(key); }

}  // namespace orvik
