#include "platform/updater_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>

#include "platform/build_info.h"
#include "platform/http_client.h"

namespace orvik {
namespace {

bool isUsableFeed(const QUrl& url) {
    return url.isValid() &&
           url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

}  // namespace

UpdaterModel& UpdaterModel::shared() {
    static UpdaterModel* model =
        new UpdaterModel(defaultFeedURL(), BuildInfo::version(), HttpClient::shared());
    return *model;
}

QUrl UpdaterModel::defaultFeedURL() {
    return QUrl(QStringLiteral(ORVIK_UPDATE_FEED_URL), QUrl::StrictMode);
}

UpdaterModel::UpdaterModel(QUrl feedURL, QString currentVersion, HttpClient& http, QObject* parent)
    : QObject(parent),
      feedURL_(std::move(feedURL)),
      current_(VersionNumber::parse(currentVersion)),
      http_(http) {
    qRegisterMetaType<UpdateCheckOutcome>();
    usable_ = isUsableFeed(feedURL_) && current_.has_value();
    // Like an updater that reports its state once it is running: the first answer
    // comes from the event loop, so the command starts out disabled.
    QMetaObject::invokeMethod(
        this, [this] { setCanCheck(usable_ && !checking_); }, Qt::QueuedConnection);
}

UpdaterModel::~UpdaterModel() {
    if (worker_.joinable()) worker_.join();
}

void UpdaterModel::setCanCheck(bool value) {
    if (canCheck_ == value) return;
    canCheck_ = value;
    emit canCheckForUpdatesChanged(canCheck_);
}

void UpdaterModel::checkForUpdates() {
    if (!canCheck_) return;
    checking_ = true;
    setCanCheck(false);
    if (worker_.joinable()) worker_.join();  // the last check has reported already
    worker_ = std::thread([this] {
        const UpdateCheckOutcome outcome = fetch();
        // Posted to this object, so it is dropped should the model go first (after
        // the destructor has waited for this thread).
        QMetaObject::invokeMethod(
            this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
    });
}

void UpdaterModel::finish(const UpdateCheckOutcome& outcome) {
    checking_ = false;
    setCanCheck(usable_);
    emit checkFinished(outcome);
}

UpdateCheckOutcome UpdaterModel::fetch() const {
    HttpRequest request;
    request.method = QStringLiteral("GET");
    request.url = feedURL_;
    request.headers = {{"Accept", "application/json"}};
    request.timeout = std::chrono::seconds(30);
    try {
        const HttpResponse response = http_.send(request);
        return readFeed(response.statusCode, response.body, *current_);
    } catch (const Error& error) {
        return UpdateCheckOutcome::unreachable(error.localizedDescription());
    } catch (const std::exception& error) {
        return UpdateCheckOutcome::unreachable(QString::fromLocal8Bit(error.what()));
    }
}

UpdateCheckOutcome UpdaterModel::readFeed(int statusCode, const QByteArray& body,
                                          const VersionNumber& current) {
    if (statusCode != 200) return UpdateCheckOutcome::serverError(statusCode);
    if (body.size() > kMaxFeedBytes) return UpdateCheckOutcome::unreadableFeed();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return UpdateCheckOutcome::unreadableFeed();
    const QJsonObject feed = document.object();
    const QJsonValue versionValue = feed.value(QLatin1String("version"));
    const QJsonValue urlValue = feed.value(QLatin1String("url"));
    if (!versionValue.isString() || !urlValue.isString())
        return UpdateCheckOutcome::unreadableFeed();
    const std::optional<VersionNumber> latest = VersionNumber::parse(versionValue.toString());
    // The page is opened in the browser on the user's word: only an https web page,
    // never a file, a script or another scheme a handler might act on.
    const QUrl page(urlValue.toString(), QUrl::StrictMode);
    if (!latest || !page.isValid() ||
        page.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        page.host().isEmpty())
        return UpdateCheckOutcome::unreadableFeed();
    if (*latest > current)
        return UpdateCheckOutcome::updateAvailable(current.toString(), latest->toString(), page);
    return UpdateCheckOutcome::upToDate(current.toString(), latest->toString());
}

}  // namespace orvik
