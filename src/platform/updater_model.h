#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <optional>
#include <thread>

#include "platform/update_check_outcome.h"
#include "platform/version_number.h"

namespace orvik {

class HttpClient;

// The update command's model: whether a check for a newer version can start now, and
// the check itself. A check fetches the version feed (a build setting, https only) off
// the main thread, compares the version it names with the running one and reports the
// outcome through `checkFinished`; showing it is the application's business. Nothing is
// ever downloaded beyond the feed, and nothing is run.
//
// The feed is a JSON object with the newest version and the https page about it:
//   {"version": "1.4.0", "url": "https://orvik.app/releases/1.4.0"}
// Other members are ignored.
//
// `canCheckForUpdates` is false until the model has started (on the first turn of the
// event loop after it is made), while a check runs, and for good when the feed address
// or the running version is unusable. Main thread only, apart from the check's worker.
class UpdaterModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdaterModel)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    // The largest feed read; anything longer is not a feed.
    static constexpr qsizetype kMaxFeedBytes = 64 * 1024;

    // Over the built-in feed address, the build's version and the shared HTTP client;
    // made on first use and kept for the life of the process.
    static UpdaterModel& shared();

    // The feed address the build was configured with.
    static QUrl defaultFeedURL();

    UpdaterModel(QUrl feedURL, QString currentVersion, HttpClient& http, QObject* parent = nullptr);
    // Waits for a check still running.
    ~UpdaterModel() override;

    bool canCheckForUpdates() const { return canCheck_; }
    bool isChecking() const { return checking_; }
    QUrl feedURL() const { return feedURL_; }

    // What a feed reply means for the running version `current`.
    static UpdateCheckOutcome readFeed(int statusCode, const QByteArray& body,
                                       const VersionNumber& current);

public slots:
    // Starts a check the user asked for; does nothing while none can start.
    void checkForUpdates();

signals:
    void canCheckForUpdatesChanged(bool canCheck);
    void checkFinished(const orvik::UpdateCheckOutcome& outcome);

private:
    void setCanCheck(bool value);
    void finish(const UpdateCheckOutcome& outcome);
    UpdateCheckOutcome fetch() const;

    QUrl feedURL_;
    std::optional<VersionNumber> current_;
    HttpClient& http_;
    bool usable_ = false;
    bool canCheck_ = false;
    bool checking_ = false;
    std::thread worker_;
};

}  // namespace orvik
