#pragma once

#include <QString>

#include "platform/error.h"

namespace orvik {

// How a suggestion can fail in a way the suggesters recognise. Transport and coding
// errors of the platform are not wrapped: they pass through as their own errors.
class NameSuggestionError : public Error {
public:
    enum class Kind { apiError, missingAPIKey, invalidResponse, noReadableContent };

    // What a file's row shows of a service's message, in characters: a service may send
    // megabytes. A longer message keeps its start, with an ellipsis as its last character.
    static constexpr qsizetype kMaxShownLength = 300;

    // The provider or the relay answered with an error; `message` is shown as it is, cut
    // to kMaxShownLength.
    static NameSuggestionError apiError(QString message) {
        return NameSuggestionError(Kind::apiError, cutToShownLength(std::move(message)));
    }
    static NameSuggestionError missingAPIKey() { return NameSuggestionError(Kind::missingAPIKey); }
    static NameSuggestionError invalidResponse() {
        return NameSuggestionError(Kind::invalidResponse);
    }
    static NameSuggestionError noReadableContent() {
        return NameSuggestionError(Kind::noReadableContent);
    }

    Kind kind() const { return kind_; }
    // The text an apiError carries; empty for the other cases.
    const QString& apiErrorText() const { return text_; }

    // Looked up in the interface language at the moment of asking, except the text of
    // an apiError, which comes from the service and is shown as it is.
    QString localizedDescription() const override;

    bool operator==(const NameSuggestionError& other) const {
        return kind_ == other.kind_ && (kind_ != Kind::apiError || text_ == other.text_);
    }

private:
    static QString cutToShownLength(QString message);

    explicit NameSuggestionError(Kind kind, QString text = {})
        : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    QString text_;
};

}  // namespace orvik
