/*
 * Turns a failed suggestion into the text a file's row shows: a service's message is cut once,
 * when apiError builds the error, and returned as stored, while the other kinds look up a fixed
 * text at each call.
 */
#include "suggestion/name_suggestion_error.h"

#include "platform/ui_language_bundle.h"
#include "platform/text.h"

namespace orvik {

QString NameSuggestionError::cutToShownLength(QString message) {
    // A character is at least one code unit, so a shorter text needs no counting.
    if (message.size() <= kMaxShownLength) return message;
    const QString head = text::graphemePrefix(message, kMaxShownLength);
    // Equal sizes mean nothing was cut: many code units, but 300 characters or fewer.
    if (head.size() == message.size()) return message;
    // One character is given up for the ellipsis: 301 characters become 299 plus the ellipsis, 300
    // in all.
    return text::graphemePrefix(head, kMaxShownLength - 1) + QChar(0x2026);
}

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
