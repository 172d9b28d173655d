#include "platform/updater_model.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "fixtures/http_fixtures.h"
#include "platform/build_info.h"
#include "platform/http_client.h"

namespace orvik {
namespace {

using test::CannedReply;
using test::HttpsTestServer;

class UpdaterModelTest : public ::testing::Test {
protected:
    UpdaterModelTest() {
        http.setCertificateAuthorityFile(HttpsTestServer::certificateAuthorityFile());
    }

    // A model over the test server's feed, started (its first answer delivered).
    std::unique_ptr<UpdaterModel> startedModel(const QString& current = QStringLiteral("1.4.0")) {
        auto model = std::make_unique<UpdaterModel>(feed(), current, http);
        QCoreApplication::sendPostedEvents(model.get());
        return model;
    }

    QUrl feed() const { return server.url(QStringLiteral("/releases/latest.json")); }

    // Runs one check and returns its outcome.
    UpdateCheckOutcome check(UpdaterModel& model) {
        QSignalSpy finished(&model, &UpdaterModel::checkFinished);
        EXPECT_TRUE(model.canCheckForUpdates());
        model.checkForUpdates();
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 10000));
        if (finished.size() != 1) return {};
        return finished.first().first().value<UpdateCheckOutcome>();
    }

    HttpsTestServer server;
    HttpClient http;
};

TEST_F(UpdaterModelTest, TheCommandIsDisabledUntilTheModelHasGivenItsFirstAnswer) {
    UpdaterModel model(feed(), QStringLiteral("1.4.0"), http);
    QSignalSpy changed(&model, &UpdaterModel::canCheckForUpdatesChanged);
    EXPECT_FALSE(model.canCheckForUpdates());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.canCheckForUpdates(); }, 5000));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().first().toBool(), true);
    EXPECT_TRUE(server.requests().isEmpty());  // starting checks nothing by itself
}

TEST_F(UpdaterModelTest, TheCommandIsDisabledWhileACheckRunsAndASecondAskIsIgnored) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<bool> arrived{false};
    server.setHandler([&](const test::RecordedRequest&) {
        arrived = true;
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });
        return CannedReply{200, R"({"version": "1.4.0", "url": "https://orvik.app/r"})"};
    });
    auto model = startedModel();
    QSignalSpy changed(model.get(), &UpdaterModel::canCheckForUpdatesChanged);
    QSignalSpy finished(model.get(), &UpdaterModel::checkFinished);

    model->checkForUpdates();
    EXPECT_FALSE(model->canCheckForUpdates());
    EXPECT_TRUE(model->isChecking());
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.load(); }, 5000));
    model->checkForUpdates();  // ignored: a check is running
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->canCheckForUpdates());
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 10000));
    EXPECT_TRUE(model->canCheckForUpdates());
    EXPECT_FALSE(model->isChecking());
    EXPECT_EQ(server.requests().size(), 1);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_FALSE(changed[0].first().toBool());
    EXPECT_TRUE(changed[1].first().toBool());
}

TEST_F(UpdaterModelTest, AskForTheFeedWithAPlainGet) {
    auto model = startedModel();
    check(*model);
    ASSERT_EQ(server.requests().size(), 1);
    const test::RecordedRequest request = server.requests().first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/releases/latest.json");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_TRUE(request.body.isEmpty());
}

TEST_F(UpdaterModelTest, EachFeedReplyGivesItsOutcome) {
    using Kind = UpdateCheckOutcome::Kind;
    using Failure = UpdateCheckOutcome::Failure;
    struct Case {
        const char* current;
        int status;
        const char* body;
        Kind kind;
        Failure failure;
        const char* latest;
    };
    const Case cases[] = {
        {"1.4.0", 200, R"({"version": "1.4.0", "url": "https://orvik.app/r/1.4.0"})",
         Kind::upToDate, Failure::none, "1.4.0"},
        {"1.4.0", 200, R"({"version": "1.4", "url": "https://orvik.app/r"})", Kind::upToDate,
         Failure::none, "1.4"},
        {"1.4.0", 200, R"({"version": "1.3.9", "url": "https://orvik.app/r"})", Kind::upToDate,
         Failure::none, "1.3.9"},
        {"1.2.9", 200, R"({"version": "1.2.10", "url": "https://orvik.app/r/1.2.10"})",
         Kind::updateAvailable, Failure::none, "1.2.10"},
        {"1.4.0", 200,
         R"({"notes": "new", "version": "2.0", "url": "https://orvik.app/r/2", "size": 3})",
         Kind::updateAvailable, Failure::none, "2.0"},
        {"1.4.0", 404, "not here", Kind::failed, Failure::serverError, ""},
        {"1.4.0", 500, R"({"version": "9.0", "url": "https://orvik.app/r"})", Kind::failed,
         Failure::serverError, ""},
        {"1.4.0", 301, "", Kind::failed, Failure::serverError, ""},
        {"1.4.0", 200, "<html>", Kind::failed, Failure::unreadableFeed, ""},
        {"1.4.0", 200, R"(["1.5"])", Kind::failed, Failure::unreadableFeed, ""},
        {"1.4.0", 200, R"({"version": "1.5"})", Kind::failed, Failure::unreadableFeed, ""},
        {"1.4.0", 200, R"({"url": "https://orvik.app/r"})", Kind::failed, Failure::unreadableFeed,
         ""},
        {"1.4.0", 200, R"({"version": 1.5, "url": "https://orvik.app/r"})", Kind::failed,
         Failure::unreadableFeed, ""},
        {"1.4.0", 200, R"({"version": "1.5-beta", "url": "https://orvik.app/r"})", Kind::failed,
         Failure::unreadableFeed, ""},
        // A newer version whose page is not an https web page is not offered.
        {"1.4.0", 200, R"({"version": "1.5", "url": "http://orvik.app/r"})", Kind::failed,
         Failure::unreadableFeed, ""},
        {"1.4.0", 200, R"({"version": "1.5", "url": "file:///usr/bin/orvik"})", Kind::failed,
         Failure::unreadableFeed, ""},
        {"1.4.0", 200, R"x({"version": "1.5", "url": "javascript:alert(1)"})x", Kind::failed,
         Failure::unreadableFeed, ""},
        {"1.4.0", 200, R"({"version": "1.5", "url": "https://"})", Kind::failed,
         Failure::unreadableFeed, ""},
    };
    for (const Case& c : cases) {
        server.setHandler([&c](const test::RecordedRequest&) {
            return CannedReply{c.status, c.body};
        });
        auto model = startedModel(QString::fromLatin1(c.current));
        const UpdateCheckOutcome outcome = check(*model);
        SCOPED_TRACE(c.body);
        EXPECT_EQ(outcome.kind(), c.kind);
        EXPECT_EQ(outcome.failure(), c.failure);
        EXPECT_EQ(outcome.latestVersion(), QString::fromLatin1(c.latest));
        if (c.kind != Kind::failed) {
            EXPECT_EQ(outcome.currentVersion(), QString::fromLatin1(c.current));
        }
        if (c.failure == Failure::serverError) {
            EXPECT_EQ(outcome.statusCode(), c.status);
        }
        if (c.kind == Kind::updateAvailable) {
            EXPECT_EQ(outcome.releasePage().scheme(), QStringLiteral("https"));
            EXPECT_EQ(outcome.releasePage().host(), QStringLiteral("orvik.app"));
        } else {
            EXPECT_TRUE(outcome.releasePage().isEmpty());
        }
        EXPECT_TRUE(model->canCheckForUpdates());
    }
}

TEST_F(UpdaterModelTest, AFeedLargerThanAnyRealOneIsUnreadable) {
    QByteArray body = R"({"version": "1.5", "url": "https://orvik.app/r", "pad": ")";
    body += QByteArray(UpdaterModel::kMaxFeedBytes, 'x') + "\"}";
    server.setHandler([&](const test::RecordedRequest&) { return CannedReply{200, body}; });
    auto model = startedModel();
    EXPECT_EQ(check(*model).failure(), UpdateCheckOutcome::Failure::unreadableFeed);
}

TEST_F(UpdaterModelTest, AServerThatCannotBeReachedOrTrustedFailsWithTheTransportMessage) {
    // No trust in the test server's certificate.
    HttpClient untrusting;
    UpdaterModel model(feed(), QStringLiteral("1.4.0"), untrusting);
    QCoreApplication::sendPostedEvents(&model);
    UpdateCheckOutcome outcome = check(model);
    EXPECT_EQ(outcome.kind(), UpdateCheckOutcome::Kind::failed);
    EXPECT_EQ(outcome.failure(), UpdateCheckOutcome::Failure::unreachable);
    EXPECT_FALSE(outcome.transportMessage().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());

    // A port nobody listens on.
    QUrl closed = feed();
    {
        HttpsTestServer gone;
        closed.setPort(gone.port());
    }
    UpdaterModel refused(closed, QStringLiteral("1.4.0"), http);
    QCoreApplication::sendPostedEvents(&refused);
    outcome = check(refused);
    EXPECT_EQ(outcome.failure(), UpdateCheckOutcome::Failure::unreachable);
    EXPECT_FALSE(outcome.transportMessage().isEmpty());
    EXPECT_TRUE(refused.canCheckForUpdates());
}

TEST_F(UpdaterModelTest, AFeedAddressThatIsNotHttpsOrAnUnreadableOwnVersionNeverAllowsACheck) {
    const QUrl plain(QStringLiteral("http://127.0.0.1:%1/feed").arg(server.port()));
    const struct {
        QUrl feed;
        QString current;
    } cases[] = {
        {plain, QStringLiteral("1.4.0")},
        {QUrl(QStringLiteral("file:///tmp/feed.json")), QStringLiteral("1.4.0")},
        {QUrl(), QStringLiteral("1.4.0")},
        {feed(), QStringLiteral("1.4.0-dev")},
    };
    for (const auto& c : cases) {
        UpdaterModel model(c.feed, c.current, http);
        QCoreApplication::sendPostedEvents(&model);
        EXPECT_FALSE(model.canCheckForUpdates()) << c.feed.toString().toStdString();
        model.checkForUpdates();
        EXPECT_FALSE(model.isChecking());
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(UpdaterModelSharedTest, TheSharedModelReadsTheBuildsFeedAndVersion) {
    EXPECT_EQ(UpdaterModel::shared().feedURL(), UpdaterModel::defaultFeedURL());
    EXPECT_EQ(UpdaterModel::defaultFeedURL().scheme(), QStringLiteral("https"));
    EXPECT_TRUE(VersionNumber::parse(BuildInfo::version()).has_value());
    EXPECT_FALSE(BuildInfo::build().isEmpty());
    EXPECT_EQ(&UpdaterModel::shared(), &UpdaterModel::shared());
}

}  // namespace
}  // namespace orvik
