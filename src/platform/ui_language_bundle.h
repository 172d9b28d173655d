#pragma once

#include "platform/string_bundle.h"

namespace orvik {

// The string bundle of the interface language chosen under "uiLanguage", read anew on
// every call; "system", an unknown value or none follows the system language. Safe to
// call from any thread.
StringBundle uiLanguageBundle();

// Shorthand for uiLanguageBundle().localized(key), for texts built outside views:
//   localized(QT_TRANSLATE_NOOP3("Orvik", "No API key set.", "Error description"))
QString localized(TextKey key);

}  // namespace orvik
