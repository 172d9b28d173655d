/*
 * Checks how a name request is sent either straight to the provider or through the relay. The
 * router asks a predicate on each suggest() call and passes the arguments on to one of two
 * NameSuggestionService routes. The first tests put RecordingRoute in both places; the
 * KeychainRoutingTest ones build the real suggesters over keychain items and two local servers, so
 * that a saved or removed key shows in which server gets the next request. Those keychain items
 * are shared state, which is why the fixture holds a lock and deletes them before and after each
 * test.
 */
#include "suggestion/mode_routing_name_suggester.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "fixtures/http_fixtures.h"
#include "fixtures/keychain_fixtures.h"
#include "platform/http_client.h"
#include "platform/keychain.h"
#include "suggestion/api_key_store.h"
#include "suggestion/claude_name_suggester.h"
#include "suggestion/name_suggestion_error.h"
#include "suggestion/relay_client.h"
#include "suggestion/relay_name_suggester.h"
#include "test_support.h"

namespace orvik {
namespace {

using test::CannedReply;
using test::HttpsTestServer;

// A route that records what it was asked and answers or fails as told.
class RecordingRoute : public NameSuggestionService {
public:
    // Holds copies, because the tests pass temporaries such as FileContent::text(...) that are
    // gone by the time the record is read.
    struct Call {
        FileContent content;
        QString originalName;
        FilenameLanguage language;
        std::optional<NameTemplate> nameTemplate;
        bool includeTags;
    };

    explicit RecordingRoute(QString name, bool fails = false)
        : name_(std::move(name)), fails_(fails) {}

    NameSuggestion suggest(const FileContent& content, const QString& originalName,
                           FilenameLanguage language,
                           const std::optional<NameTemplate>& nameTemplate,
                           bool includeTags) override {
        // Recorded before the possible throw, so a failing route still shows that it was asked.
        calls.push_back({content, originalName, language, nameTemplate, includeTags});
        if (fails_) throw NameSuggestionError::apiError(name_ + QStringLiteral(" failed"));
        // The route's own name is the suggested name, so a test can tell from the result who
        // answered.
        return {name_, {QStringLiteral("tag")}};
    }

    // Written without a lock, so a route serves one thread at a time; the test with several
    // threads uses the real suggesters instead.
    std::vector<Call> calls;

private:
    QString name_;
    bool fails_;
};

TEST(ModeRoutingNameSuggesterTest, AsksEveryTimeAndForwardsEverythingToTheChosenRoute) {
    auto direct = std::make_shared<RecordingRoute>(QStringLiteral("direct"));
    auto relay = std::make_shared<RecordingRoute>(QStringLiteral("relay"));
    // One answer for each expected request. A router that asked more than once per request would
    // run past the end, where at() throws.
    std::vector<bool> answers = {true, false, true};
    size_t asked = 0;
    ModeRoutingNameSuggester router([&] { return answers.at(asked++); }, direct, relay);

    const FileContent content =
        FileContent::image("jpg", QStringLiteral("image/jpeg"), QStringLiteral("m"));
    const NameTemplate nameTemplate = NameTemplate::builtIns().at(1);
    // The first two requests have identical arguments, so only the predicate's answers (true, then
    // false) can explain why one goes direct and the other to the relay.
    EXPECT_EQ(
        router
            .suggest(content, QStringLiteral("IMG"), FilenameLanguage::spanish, nameTemplate, true)
            .name,
        QStringLiteral("direct"));
    EXPECT_EQ(
        router
            .suggest(content, QStringLiteral("IMG"), FilenameLanguage::spanish, nameTemplate, true)
            .name,
        QStringLiteral("relay"));
    EXPECT_EQ(router
                  .suggest(FileContent::text(QStringLiteral("t")), QStringLiteral("doc"),
                           FilenameLanguage::auto_, std::nullopt, false)
                  .name,
              QStringLiteral("direct"));

    // Three requests, three questions: the answer is neither remembered nor asked for twice.
    EXPECT_EQ(asked, 3u);
    ASSERT_EQ(direct->calls.size(), 2u);
    ASSERT_EQ(relay->calls.size(), 1u);
    const RecordingRoute::Call& first = direct->calls[0];
    EXPECT_EQ(first.content, content);
    EXPECT_EQ(first.originalName, QStringLiteral("IMG"));
    EXPECT_EQ(first.language, FilenameLanguage::spanish);
    EXPECT_EQ(first.nameTemplate, nameTemplate);
    EXPECT_TRUE(first.includeTags);
    const RecordingRoute::Call& last = direct->calls[1];
    // This is the third request, the second that went direct. auto_, a missing template and false
    // must arrive as they were given, not replaced by what the earlier request used.
    EXPECT_EQ(last.content, FileContent::text(QStringLiteral("t")));
    EXPECT_EQ(last.language, FilenameLanguage::auto_);
    EXPECT_FALSE(last.nameTemplate.has_value());
    EXPECT_FALSE(last.includeTags);
}

TEST(ModeRoutingNameSuggesterTest, AFailureOfTheChosenRouteIsNotRetriedOnTheOther) {
    auto direct = std::make_shared<RecordingRoute>(QStringLiteral("direct"), true);
    auto relay = std::make_shared<RecordingRoute>(QStringLiteral("relay"));
    // The relay would succeed here, so a router that fell back to it would return a name and reach
    // ADD_FAILURE.
    ModeRoutingNameSuggester router([] { return true; }, direct, relay);
    try {
        router.suggest(FileContent::text(QStringLiteral("t")), QStringLiteral("a"),
                       FilenameLanguage::english, std::nullopt, false);
        ADD_FAILURE() << "no error";
    } catch (const NameSuggestionError& error) {
        // The route's error comes through unchanged, message included: "direct" plus " failed".
        EXPECT_EQ(error, NameSuggestionError::apiError(QStringLiteral("direct failed")));
    }
    EXPECT_TRUE(relay->calls.empty());
}

// The routes over the real keychain item, against two local servers.
class KeychainRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the first keychainDelete, so that the deletions are made only once
        // the keyring requirement has been checked.
        ORVIK_REQUIRE_PRIVATE_KEYRING();
        // Held until TearDown, because the tests use fixed service and account names and another
        // user of the same items could change them halfway.
        lock_ = std::make_unique<test::ApplicationItemsLock>();
        test::freshDefaults();
        // Each test starts with no key, which means the relay route, and with no relay credential,
        // so one that is found later was made during the test.
        keychainDelete(APIKeyStore::service, APIKeyStore::account);
        keychainDelete(RelayClient::credentialService, RelayClient::credentialAccount);
        http.setCertificateAuthorityFile(HttpsTestServer::certificateAuthorityFile());
        // The two servers answer in different shapes, a content array here and a plain text field
        // from the relay, and with different names, so the suggested name tells which route was
        // taken.
        provider.setHandler([](const test::RecordedRequest&) {
            return CannedReply{200, R"({"content":[{"type":"text","text":"Direct Name"}]})"};
        });
        relay.setHandler([](const test::RecordedRequest&) {
            return CannedReply{200, R"({"text":"Relay Name"})"};
        });
    }
    void TearDown() override {
        // googletest also calls TearDown when SetUp was skipped or failed, so the keyring has to
        // be checked again before anything is deleted.
        if (!test::privateKeyringAvailable()) return;
        keychainDelete(APIKeyStore::service, APIKeyStore::account);
        keychainDelete(RelayClient::credentialService, RelayClient::credentialAccount);
        // Released last, so the next holder of the lock finds the items already gone.
        lock_.reset();
    }

    // Composed as the main window composes it, with the servers' addresses.
    std::shared_ptr<NameSuggestionService> router() {
        // The router and the direct suggester are given functions, not a key. The keychain is
        // therefore consulted as requests come in, and one router object follows a key that is
        // saved or removed during its life.
        return std::make_shared<ModeRoutingNameSuggester>(
            &hasStoredAPIKey,
            std::make_shared<ClaudeNameSuggester>(
                &storedAPIKey, provider.url(QStringLiteral("/v1/messages")), http),
            std::make_shared<RelayNameSuggester>(relayClient));
    }

    static NameSuggestion suggestOne(NameSuggestionService& suggester) {
        return suggester.suggest(FileContent::text(QStringLiteral("Invoice 7")),
                                 QStringLiteral("scan"), FilenameLanguage::english, std::nullopt,
                                 false);
    }

    std::unique_ptr<test::ApplicationItemsLock> lock_;
    HttpsTestServer provider;
    HttpsTestServer relay;
    HttpClient http;
    // Declared after relay and http because its initializer uses both; members are initialized in
    // declaration order, so moving it up would read them before they exist.
    RelayClient relayClient{relay.url(QStringLiteral("/")), &RelayClient::readRelayCredential,
                            &RelayClient::saveRelayCredential, http};
};

TEST_F(KeychainRoutingTest, ASavedKeyTakesTheNextRequestsOfARunningBatchDirect) {
    // Guards atRelay and keySaved, which the relay's handlers and the test thread share. Both
    // conditions use the one condition variable, so notify_all is needed: notify_one could wake
    // another waiting handler instead of the test thread.
    std::mutex mutex;
    std::condition_variable changed;
    int atRelay = 0;
    bool keySaved = false;
    relay.setHandler([&](const test::RecordedRequest&) {
        std::unique_lock lock(mutex);
        // Counted before waiting, since a request that has got here has already been routed to the
        // relay. wait_for gives up the lock while it waits, which lets the other handlers count
        // themselves too.
        ++atRelay;
        changed.notify_all();
        // Hold the first five until the key is saved (the bound only guards against a hang).
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return keySaved; });
        return CannedReply{200, R"({"text":"Relay Name"})"};
    });

    auto suggester = router();
    // Sized before the threads start, so each worker writes only its own element and needs no
    // lock.
    std::vector<QStringList> names(5);
    std::vector<std::thread> workers;
    for (int i = 0; i < 5; ++i) {
        // i is captured by value because the loop goes on changing it. The rest is captured by
        // reference, which holds because the threads are joined before these locals end.
        workers.emplace_back([&, i] {
            for (int n = 0; n < 2; ++n) {
                try {
                    names[i].append(suggestOne(*suggester).name);
                } catch (const std::exception& error) {
                    // An exception that left the thread function would end the whole process, so
                    // its text is stored as a name and shows up in the comparison below.
                    names[i].append(QString::fromUtf8(error.what()));
                }
            }
        });
    }
    {
        std::unique_lock lock(mutex);
        // The key may be saved only once all five first requests are at the relay; saved earlier,
        // it would send some of them direct.
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return atRelay == 5; });
        // Must not be an ASSERT: returning here would destroy threads that are still joinable, and
        // that calls std::terminate.
        EXPECT_EQ(atRelay, 5);
        // The key has to be stored before keySaved lets the handlers go, since a worker picks its
        // second route as soon as its first answer arrives.
        EXPECT_TRUE(keychainSave(QStringLiteral("sk-saved-mid-batch"), APIKeyStore::service,
                                 APIKeyStore::account));
        keySaved = true;
        changed.notify_all();
    }
    for (std::thread& worker : workers) worker.join();

    for (const QStringList& perWorker : names) {
        // Each worker's first request was routed before the key was saved and its second after, so
        // five workers with two requests each leave five requests at either server.
        EXPECT_EQ(perWorker,
                  (QStringList{QStringLiteral("Relay Name"), QStringLiteral("Direct Name")}));
    }
    ASSERT_EQ(relay.requests().size(), 5);
    ASSERT_EQ(provider.requests().size(), 5);
    for (const test::RecordedRequest& request : provider.requests()) {
        EXPECT_EQ(request.header("x-api-key"), "sk-saved-mid-batch");
    }
    // The relay credential was made once, kept in its own item, and sent every time.
    const std::optional<QString> credential = RelayClient::readRelayCredential();
    ASSERT_TRUE(credential.has_value());
    EXPECT_EQ(credential->size(), 43);
    // The first requests ran at the same time with no credential stored, so one shared value here
    // also shows that the threads did not each end up with their own.
    for (const test::RecordedRequest& request : relay.requests()) {
        EXPECT_EQ(request.header("Authorization"), "Bearer " + credential->toLatin1());
    }
}

TEST_F(KeychainRoutingTest, AStoredEmptyKeyRoutesDirectAndFailsWithoutARequest) {
    // Whether the item exists decides the route, not what it holds: an empty key still counts as
    // stored, and it is the direct suggester that then refuses it.
    ASSERT_TRUE(keychainSave(QString(), APIKeyStore::service, APIKeyStore::account));
    EXPECT_TRUE(hasStoredAPIKey());
    auto suggester = router();
    try {
        suggestOne(*suggester);
        ADD_FAILURE() << "no error";
    } catch (const NameSuggestionError& error) {
        EXPECT_EQ(error, NameSuggestionError::missingAPIKey());
    }
    // The refusal comes before anything is sent, and it does not lead to a second try through the
    // relay.
    EXPECT_TRUE(provider.requests().isEmpty());
    EXPECT_TRUE(relay.requests().isEmpty());
}

TEST_F(KeychainRoutingTest, RemovingTheKeyTakesTheNextRequestThroughTheRelay) {
    ASSERT_TRUE(keychainSave(QStringLiteral("sk-1"), APIKeyStore::service, APIKeyStore::account));
    auto suggester = router();
    EXPECT_EQ(suggestOne(*suggester).name, QStringLiteral("Direct Name"));
    // The router made above is kept, so the change of route comes from the keychain alone and not
    // from building a new one.
    keychainDelete(APIKeyStore::service, APIKeyStore::account);
    EXPECT_EQ(suggestOne(*suggester).name, QStringLiteral("Relay Name"));
}

// The composition the main window uses, with ORVIK_RELAY_URL read when the shared relay
// client is first made (this is the only test that makes it).
TEST_F(KeychainRoutingTest, TheComposedSuggesterUsesTheRelayAddressFromTheEnvironment) {
    qputenv("ORVIK_RELAY_URL", relay.url(QStringLiteral("/base")).toEncoded());
    // The composed suggester is not given the fixture's client, so the shared one has to accept
    // the test servers' certificates as well.
    HttpClient::shared().setCertificateAuthorityFile(HttpsTestServer::certificateAuthorityFile());
    auto suggester = makeRoutingNameSuggester();
    // Unset before the first request: the address has already been taken over by now, and later
    // tests do not inherit the variable.
    qunsetenv("ORVIK_RELAY_URL");

    EXPECT_EQ(suggestOne(*suggester).name, QStringLiteral("Relay Name"));
    ASSERT_EQ(relay.requests().size(), 1);
    // The relay's own path is added behind the path of the configured address, so the "/base"
    // prefix is kept.
    EXPECT_EQ(relay.requests().first().path, "/base/v1/suggest");
    EXPECT_EQ(RelayClient::shared().baseURL(), relay.url(QStringLiteral("/base")));
    EXPECT_TRUE(provider.requests().isEmpty());
}

}  // namespace
}  // namespace orvik
