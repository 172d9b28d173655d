#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

namespace orvik {

// How one check for updates ended: the running version is the newest, a newer one is out
// (with the page that describes it), or the check failed and why. Carries no texts for
// the user: whoever shows the outcome words it in the interface language.
class UpdateCheckOutcome {
public:
    enum class Kind { upToDate, updateAvailable, failed };
    enum class Failure {
        none,
        unreachable,     // no answer: no network, name lookup, TLS, time-out
        serverError,     // an answer other than 200
        unreadableFeed,  // a 200 whose body is not a feed we can trust
    };

    UpdateCheckOutcome() = default;

    static UpdateCheckOutcome upToDate(QString currentVersion, QString latestVersion);
    static UpdateCheckOutcome updateAvailable(QString currentVersion, QString latestVersion,
                                              QUrl releasePage);
    // `transportMessage`: curl's own description of an unreachable server.
    static UpdateCheckOutcome unreachable(QString transportMessage);
    static UpdateCheckOutcome serverError(int statusCode);
    static UpdateCheckOutcome unreadableFeed();

    Kind kind() const { return kind_; }
    Failure failure() const { return failure_; }
    QString currentVersion() const { return currentVersion_; }
    QString latestVersion() const { return latestVersion_; }
    // Always an https address; empty unless a newer version is out.
    QUrl releasePage() const { return releasePage_; }
    QString transportMessage() const { return transportMessage_; }
    int statusCode() const { return statusCode_; }

    bool operator==(const UpdateCheckOutcome& other) const = default;

private:
    Kind kind_ = Kind::failed;
    Failure failure_ = Failure::none;
    QString currentVersion_;
    QString latestVersion_;
    QUrl releasePage_;
    QString transportMessage_;
    int statusCode_ = 0;
};

}  // namespace orvik

Q_DECLARE_METATYPE(orvik::UpdateCheckOutcome)
