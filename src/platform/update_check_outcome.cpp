/*
 * Builds the possible outcomes of an update check, each factory starting from the default, a
 * failure without a reason, and filling in what its case knows. Fields a case does not use keep
 * their defaults, which matters because equality compares every field.
 */
#include "platform/update_check_outcome.h"

namespace orvik {

UpdateCheckOutcome UpdateCheckOutcome::upToDate(QString currentVersion, QString latestVersion) {
    UpdateCheckOutcome outcome;
    // Has to be set, as the default kind is failed; the failure reason stays none.
    outcome.kind_ = Kind::upToDate;
    outcome.currentVersion_ = std::move(currentVersion);
    outcome.latestVersion_ = std::move(latestVersion);
    return outcome;
}

UpdateCheckOutcome UpdateCheckOutcome::updateAvailable(QString currentVersion,
                                                       QString latestVersion, QUrl releasePage) {
    UpdateCheckOutcome outcome;
    outcome.kind_ = Kind::updateAvailable;
    outcome.currentVersion_ = std::move(currentVersion);
    outcome.latestVersion_ = std::move(latestVersion);
    outcome.releasePage_ = std::move(releasePage);
    return outcome;
}

UpdateCheckOutcome UpdateCheckOutcome::unreachable(QString transportMessage) {
    UpdateCheckOutcome outcome;
    // The kind is already failed by default, so the three failure factories set just the reason
    // and its details.
    outcome.failure_ = Failure::unreachable;
    outcome.transportMessage_ = std::move(transportMessage);
    return outcome;
}

UpdateCheckOutcome UpdateCheckOutcome::serverError(int statusCode) {
    UpdateCheckOutcome outcome;
    outcome.failure_ = Failure::serverError;
    outcome.statusCode_ = statusCode;
    return outcome;
}

UpdateCheckOutcome UpdateCheckOutcome::unreadableFeed() {
    UpdateCheckOutcome outcome;
    outcome.failure_ = Failure::unreadableFeed;
    return outcome;
}

}  // namespace orvik
