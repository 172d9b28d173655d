#include "suggestion/name_suggestion_error.h"

#include "extraction/ui_language_bundle.h"

namespace orvik {

QString NameSuggestionError::localizedDescription() const {
    switch (kind_) {
        case Kind::apiError:
            return text_;
        case Kind::missingAPIKey:
            return localized(
                QT_TRANSLATE_NOOP3("Orvik", "No API key set.",
                                   "Error shown on a file when no model API key is stored"));
        case Kind::invalidResponse:
            return localized(QT_TRANSLATE_NOOP3(
                "Orvik", "Unexpected response from the model.",
                "Error shown on a file when the model's answer could not be used"));
        case Kind::noReadableContent:
            return localized(
                QT_TRANSLATE_NOOP3("Orvik", "The file has no readable content.",
                                   "Error when the model found nothing readable in the file"));
    }
    return {};
}

}  // namespace orvik
