/*
 * Each lookup asks StringBundle for the language again; nothing is cached here.
 */
#include "platform/ui_language_bundle.h"

namespace orvik {

StringBundle uiLanguageBundle() { return StringBundle::interfaceLanguage(); }

QString localized(TextKey key) { return uiLanguageBundle().localized(key); }

}  // namespace orvik
