/*
 * Runs a RelayClient against an HTTPS test server whose handler each test sets, then inspects both
 * what the call returned and what the server recorded. The credential comes from an in-memory
 * store reached through two callbacks, so a test can seed it, leave it missing or make saves fail.
 * The address tests send nothing and look only at how URLs are built and chosen. The last test
 * puts RelayNameSuggester on top of the client and compares its message with the one
 * ClaudeNameSuggester sends to a second server. A handler has to be set before the request it
 * answers.
 */
#include "suggestion/relay_client.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "fixtures/http_fixtures.h"
#include "platform/http_client.h"
#include "suggestion/name_suggestion_error.h"
#include "suggestion/relay_name_suggester.h"
#include "test_support.h"

namespace orvik {
namespace {

using test::CannedReply;
using test::HttpsTestServer;

// An in-memory credential item that counts its saves.
struct CredentialStore {
    // Overlapping requests can reach the callbacks from several threads. The tests touch the
    // fields without the lock, before requests start or after they have ended.
    std::mutex mutex;
    // An unset optional means nothing is stored. A set but empty string is a stored empty
    // credential, and the tests use both.
    std::optional<QString> value;
    int saves = 0;
    bool refuseSaves = false;

    // Both callbacks keep a pointer to this store, so it has to outlive each client built from
    // them.
    RelayClient::CredentialLoader loader() {
        return [this] {
            std::lock_guard guard(mutex);
            return value;
        };
    }
    RelayClient::CredentialSaver saver() {
        return [this](const QString& credential) {
            std::lock_guard guard(mutex);
            // Counted before the refusal, so a failed attempt shows up too.
            ++saves;
            if (refuseSaves) return false;
            value = credential;
            return true;
        };
    }
};

QList<ClaudeNameSuggester::Message> oneMessage(const QString& text = QStringLiteral("prompt")) {
    return {ClaudeNameSuggester::Message{QStringLiteral("user"),
                                         {ClaudeNameSuggester::ContentBlock::text(text)}}};
}

class RelayClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshDefaults();
        // Set before any request, so that the test server's certificate can be verified.
        http.setCertificateAuthorityFile(HttpsTestServer::certificateAuthorityFile());
    }

    // Each call builds a separate client on the shared store and HttpClient. A test about what one
    // client remembers between requests must therefore keep the returned object instead of calling
    // this twice.
    std::unique_ptr<RelayClient> client(const QString& basePath = QStringLiteral("/")) {
        return std::make_unique<RelayClient>(server.url(basePath), credentials.loader(),
                                             credentials.saver(), http);
    }

    // The error a relay reply leads to.
    std::optional<NameSuggestionError> errorFor(int status, const QByteArray& body) {
        // Captures by copy because the server keeps the handler after this function has returned.
        server.setHandler([=](const test::RecordedRequest&) { return CannedReply{status, body}; });
        // With a credential already stored, the outcome depends on the reply alone.
        credentials.value = QStringLiteral("cred");
        try {
            client()->suggest(oneMessage());
        } catch (const NameSuggestionError& error) {
            return error;
        }
        // Reached when the call returned text. The text itself is not checked here.
        return std::nullopt;
    }

    // Members are destroyed in reverse order, so the HttpClient goes before the server it may
    // still be connected to.
    HttpsTestServer server;
    HttpClient http;
    CredentialStore credentials;
};

// The cases fix three rules: a trailing slash on the base does not double up, an escaped slash
// such as %2F stays escaped, and a query stays behind the extended path, so /api?region=eu becomes
// /api/v1/suggest?region=eu.
TEST(RelayClientAddressTest, AppendsTheSuggestPathToTheBasePath) {
    const struct {
        const char* base;
        const char* expected;
    } cases[] = {
        {"https://relay.example", "https://relay.example/v1/suggest"},
        {"https://relay.example/", "https://relay.example/v1/suggest"},
        {"https://relay.example/api", "https://relay.example/api/v1/suggest"},
        {"https://relay.example/api/", "https://relay.example/api/v1/suggest"},
        {"https://relay.example:8443/a/b", "https://relay.example:8443/a/b/v1/suggest"},
        {"https://relay.example/a%2Fb", "https://relay.example/a%2Fb/v1/suggest"},
        {"https://relay.example/api?region=eu", "https://relay.example/api/v1/suggest?region=eu"},
    };
    // Empty callbacks are enough for these clients, since only the address is read.
    HttpClient http;
    for (const auto& c : cases) {
        RelayClient relay(QUrl(QString::fromLatin1(c.base)), {}, {}, http);
        EXPECT_EQ(relay.suggestURL().toString(), QString::fromLatin1(c.expected)) << c.base;
    }
}

// Accepted are https with a host, and http to localhost or a literal loopback address. Anything
// else falls back to the built-in address instead of raising an error.
TEST(RelayClientAddressTest, TheEnvironmentOverridesOnlyWithAUsableAddress) {
    const QUrl builtIn = [] {
        // Without this, a value inherited from the shell would be taken for the built-in address
        // and the fallback cases would compare against it.
        qunsetenv("ORVIK_RELAY_URL");
        return RelayClient::defaultBaseURL();
    }();
    EXPECT_EQ(builtIn.scheme(), QStringLiteral("https"));
    EXPECT_FALSE(builtIn.host().isEmpty());

    const struct {
        const char* value;
        const char* expected;  // null: the built-in address
    } cases[] = {
        {"https://relay.test/api", "https://relay.test/api"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost:9/x", "http://localhost:9/x"},
        {"", nullptr},
        {"   ", nullptr},
        {"not a url", nullptr},
        {"https://", nullptr},
        {"ftp://relay.test", nullptr},
        // The request carries a credential: never in clear to another machine.
        {"http://relay.test", nullptr},
        {"http://127.relay.test", nullptr},
        {"http://127.0.0.1.relay.test", nullptr},
        {"http://[::1]:8080/r", "http://[::1]:8080/r"},
        {"http://127.1.2.3/", "http://127.1.2.3/"},
        // Names that only look like loopback addresses are looked up, and a hosts entry
        // can send them anywhere.
        {"http://127.0.0.256/", nullptr},
        {"http://127.999.999.999/", nullptr},
        {"http://127.0.0.1.1/", nullptr},
        {"http://0.0.0.0:8080/", nullptr},
        {"http://[::ffff:10.0.0.1]/", nullptr},
    };
    for (const auto& c : cases) {
        qputenv("ORVIK_RELAY_URL", c.value);
        const QUrl expected = c.expected ? QUrl(QString::fromLatin1(c.expected)) : builtIn;
        EXPECT_EQ(RelayClient::defaultBaseURL(), expected) << c.value;
    }
    // The environment belongs to the whole process, so a value left behind would reach later
    // tests. A failed EXPECT does not return early, so this line still runs.
    qunsetenv("ORVIK_RELAY_URL");
}

// The spaces and line break around the reply text must survive, because cleaning up is left to the
// caller. The extra "model" field is ignored.
TEST_F(RelayClientTest, SendsTheMessagesWithTheCredentialAndReturnsTheTextUnchanged) {
    server.setHandler([](const test::RecordedRequest&) {
        return CannedReply{200, R"({"text":"  Invoice ACME \n","model":"x"})"};
    });
    credentials.value = QStringLiteral("relay-cred-1");
    const QString text = client(QStringLiteral("/api"))->suggest(oneMessage(QStringLiteral("P")));
    EXPECT_EQ(text, QStringLiteral("  Invoice ACME \n"));

    ASSERT_EQ(server.requests().size(), 1);
    const test::RecordedRequest request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/v1/suggest");
    // Comparing the whole list of values also catches a header that is sent twice.
    EXPECT_EQ(request.headerValues("Authorization"), QList<QByteArray>{"Bearer relay-cred-1"});
    EXPECT_EQ(request.headerValues("Content-Type"), QList<QByteArray>{"application/json"});
    // This is a byte comparison, so key order and the absence of white space count, as does any
    // additional field.
    EXPECT_EQ(request.body,
              R"({"messages":[{"role":"user","content":[{"type":"text","text":"P"}]}]})");
    EXPECT_EQ(credentials.saves, 0);
}

// Only status 200 yields text: a 201 with a well-formed body is still an error. An empty text is
// valid at this level, while a missing or non-string one is not. For other statuses the server's
// message is used when an error code comes with it, as in the second 429 case. The 401 case has a
// message but no code, and the 500 case a null message, so both fall back to the status number.
TEST_F(RelayClientTest, RepliesMapToTextOrErrors) {
    const struct {
        int status;
        QByteArray body;
        std::optional<NameSuggestionError> expected;  // none: the text comes back
    } cases[] = {
        {200, R"({"text":""})", std::nullopt},
        {200, R"({"message":"no text"})", NameSuggestionError::invalidResponse()},
        {200, "not json", NameSuggestionError::invalidResponse()},
        {200, R"({"text":5})", NameSuggestionError::invalidResponse()},
        {200, R"(["text"])", NameSuggestionError::invalidResponse()},
        {429, R"({"error":"rate_limited"})", NameSuggestionError::apiError("HTTP 429")},
        {429, R"({"error":"rate_limited","message":"Slow down, please."})",
         NameSuggestionError::apiError("Slow down, please.")},
        {401, R"({"message":"no error code"})", NameSuggestionError::apiError("HTTP 401")},
        {500, R"({"error":"x","message":null})", NameSuggestionError::apiError("HTTP 500")},
        {502, "<html>Bad gateway</html>", NameSuggestionError::apiError("HTTP 502")},
        {201, R"({"text":"Invoice"})", NameSuggestionError::apiError("HTTP 201")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        EXPECT_EQ(errorFor(c.status, c.body), c.expected);
    }
}

TEST_F(RelayClientTest, MakesStoresAndReusesOneCredentialWhenNoneIsStored) {
    server.setHandler([](const test::RecordedRequest&) {
        return CannedReply{200, R"({"text":"A"})"};
    });
    // The same client sends both requests. The first finds the store empty and fills it, and the
    // second must neither make nor save another credential.
    auto relay = client();
    relay->suggest(oneMessage());
    relay->suggest(oneMessage());

    ASSERT_EQ(credentials.saves, 1);
    ASSERT_TRUE(credentials.value.has_value());
    // 256 random bits in Base64url.
    EXPECT_EQ(credentials.value->size(), 43);
    // 32 bytes are 256 bits; at 6 bits a character that is 42.67, rounded up to 43, with no
    // padding characters.
    EXPECT_EQ(
        QByteArray::fromBase64(credentials.value->toLatin1(), QByteArray::Base64UrlEncoding).size(),
        32);
    const QByteArray bearer = "Bearer " + credentials.value->toLatin1();
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].header("Authorization"), bearer);
    EXPECT_EQ(server.requests()[1].header("Authorization"), bearer);
    EXPECT_NE(RelayClient::makeCredential(), RelayClient::makeCredential());
}

TEST_F(RelayClientTest, AnEmptyStoredCredentialIsReplaced) {
    server.setHandler([](const test::RecordedRequest&) {
        return CannedReply{200, R"({"text":"A"})"};
    });
    // A null QString still sets the optional, so the loader reports a credential that is present
    // but empty. Sending it would give a bare "Bearer " header.
    credentials.value = QString();
    client()->suggest(oneMessage());
    EXPECT_EQ(credentials.saves, 1);
    EXPECT_EQ(credentials.value->size(), 43);
    EXPECT_EQ(server.requests().first().header("Authorization"),
              "Bearer " + credentials.value->toLatin1());
}

TEST_F(RelayClientTest, ACredentialTheKeychainRefusedIsStillTheSameForThisProcess) {
    server.setHandler([](const test::RecordedRequest&) {
        return CannedReply{200, R"({"text":"A"})"};
    });
    // The store stays empty after each refused save, so the second request cannot get the
    // credential from there. The client itself has to remember it.
    credentials.refuseSaves = true;
    auto relay = client();
    relay->suggest(oneMessage());
    relay->suggest(oneMessage());
    EXPECT_EQ(credentials.saves, 2);  // tried again each time
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].header("Authorization"),
              server.requests()[1].header("Authorization"));
    // "Bearer " is 7 characters and the credential 43, which rules out two equal but empty
    // headers.
    EXPECT_EQ(server.requests()[0].header("Authorization").size(), 7 + 43);
}

// Five first requests at once: one credential is made and stored, and all five are on
// the wire together (the server only answers once it holds all five).
TEST_F(RelayClientTest, OverlappingRequestsShareOneNewCredential) {
    std::mutex mutex;
    std::condition_variable arrived;
    int waiting = 0;
    bool allArrived = false;
    server.setHandler([&](const test::RecordedRequest&) {
        std::unique_lock lock(mutex);
        // Each handler call counts itself under the lock, and the fifth wakes the others. This
        // works only if the requests are in flight together: a client that sent them one after
        // another would leave the first waiting.
        if (++waiting == 5) {
            allArrived = true;
            arrived.notify_all();
        }
        // Guards against a hang only; the five normally meet at once.
        arrived.wait_for(lock, std::chrono::seconds(20), [&] { return allArrived; });
        return CannedReply{200, R"({"text":"A"})"};
    });
    auto relay = client();
    std::vector<std::thread> threads;
    for (int i = 0; i < 5; ++i) threads.emplace_back([&] { relay->suggest(oneMessage()); });
    // Joining comes before the checks, so the store is read with no request still running.
    for (std::thread& thread : threads) thread.join();

    EXPECT_TRUE(allArrived);
    EXPECT_EQ(credentials.saves, 1);
    ASSERT_EQ(server.requests().size(), 5);
    for (const test::RecordedRequest& request : server.requests()) {
        EXPECT_EQ(request.header("Authorization"), "Bearer " + credentials.value->toLatin1());
    }
}

TEST_F(RelayClientTest, TheRelayRouteSendsTheDirectRoutesMessageAndParsesTheReply) {
    // The length is explicit: 3 escaped bytes plus 11 characters make 14. The space after the last
    // escape also ends it, as a hex escape takes in every hex digit that follows.
    const QByteArray jpeg("\xff\xd8\xff jpeg bytes", 14);
    const FileContent image = FileContent::image(jpeg, QStringLiteral("image/jpeg"), std::nullopt);
    credentials.value = QStringLiteral("c");
    auto relay = client();
    RelayNameSuggester suggester(*relay);

    server.setHandler([](const test::RecordedRequest&) {
        return CannedReply{200, R"({"text":"Beach Sunset\nTAGS: beach, sunset"})"};
    });
    const NameSuggestion result = suggester.suggest(image, QStringLiteral("IMG_2"),
                                                    FilenameLanguage::english, std::nullopt, true);
    EXPECT_EQ(result.name, QStringLiteral("Beach Sunset"));
    EXPECT_EQ(result.tags, (QStringList{QStringLiteral("beach"), QStringLiteral("sunset")}));

    // The message equals the one the direct route puts in its body for the same file.
    HttpsTestServer provider([](const test::RecordedRequest&) {
        return CannedReply{200, R"({"content":[{"type":"text","text":"Beach Sunset"}]})"};
    });
    HttpClient providerHttp;  // closed before the provider, which then stops at once
    providerHttp.setCertificateAuthorityFile(HttpsTestServer::certificateAuthorityFile());
    ClaudeNameSuggester direct([] { return std::optional<QString>(QStringLiteral("k")); },
                               provider.url(QStringLiteral("/v1/messages")), providerHttp);
    direct.suggest(image, QStringLiteral("IMG_2"), FilenameLanguage::english, std::nullopt, true);
    const nlohmann::json relayed =
        nlohmann::json::parse(server.requests().first().body.toStdString());
    const nlohmann::json sentDirect =
        nlohmann::json::parse(provider.requests().first().body.toStdString());
    // One key means that the relay gets the messages and nothing else, whatever other fields the
    // direct body holds.
    EXPECT_EQ(relayed.size(), 1u);
    ASSERT_EQ(relayed.at("messages").size(), 1u);
    // Compared as parsed JSON, so the order of keys does not matter here.
    EXPECT_EQ(relayed.at("messages"), sentDirect.at("messages"));
    EXPECT_EQ(relayed.at("messages").at(0).at("content").at(0).at("type"), "image");

    // Replacing the handler changes the reply for the next request. The marker arrives as ordinary
    // text with status 200, so the error expected below comes from parsing the text and not from
    // the HTTP exchange.
    server.setHandler([](const test::RecordedRequest&) {
        return CannedReply{200, R"({"text":"NO_CONTENT"})"};
    });
    try {
        suggester.suggest(FileContent::text(QStringLiteral("x")), QStringLiteral("a"),
                          FilenameLanguage::english, std::nullopt, false);
        ADD_FAILURE() << "no error";
    } catch (const NameSuggestionError& error) {
        EXPECT_EQ(error, NameSuggestionError::noReadableContent());
    }
}

}  // namespace
}  // namespace orvik
