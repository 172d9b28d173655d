#pragma once

#include <QString>

#include "platform/error.h"

namespace orvik {

// How a suggestion can fail in a way the suggesters recognise. Transport and coding
// errors of the platform are not wrapped: they pass through as their own errors.
class NameSuggestionError : public Error {
public:
    enum class Kind { apiError, missingAPIKey, invalidResponse, noReadableContent };

    // The provider or the relay answered with an error; `message` is shown verbatim.
    static NameSuggestionError apiError(QString message) {
        return NameSuggestionError(Kind::apiError, std::move(message));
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
    explicit NameSuggestionError(Kind kind, QString text = {})
        : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    QString text_;
};

}  // namespace orvik
