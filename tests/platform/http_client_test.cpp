#include "platform/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>
#include <vector>

#include "fixtures/http_fixtures.h"

namespace orvik {
namespace {

using test::CannedReply;
using test::HttpsTestServer;
using ::testing::HasSubstr;

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        client.setCertificateAuthorityFile(HttpsTestServer::certificateAuthorityFile());
    }

    HttpRequest post(const QString& path, QByteArray body) const {
        HttpRequest request;
        request.url = server.url(path);
        request.headers = {{"Content-Type", "application/json"}, {"x-token", "abc"}};
        request.body = std::move(body);
        return request;
    }

    HttpsTestServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, SendsMethodPathHeadersAndBodyAndReturnsTheReply) {
    server.setHandler([](const test::RecordedRequest&) { return CannedReply{200, "{\"ok\":1}"}; });
    // Large enough that curl would ask for "100 Continue" unless told not to.
    const QByteArray body = "{\"x\":\"" + QByteArray(2 * 1024 * 1024, 'a') + "\"}";
    const HttpResponse response = client.send(post(QStringLiteral("/v1/things"), body));

    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "{\"ok\":1}");
    ASSERT_EQ(server.requests().size(), 1);
    const test::RecordedRequest seen = server.requests().first();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/v1/things");
    EXPECT_EQ(seen.headerValues("Content-Type"), QList<QByteArray>{"application/json"});
    EXPECT_EQ(seen.header("x-token"), "abc");
    EXPECT_TRUE(seen.header("Expect").isEmpty());
    EXPECT_EQ(seen.body, body);
}

TEST_F(HttpClientTest, AnyStatusIsAResponseAndRedirectsAreNotFollowed) {
    for (int status : {201, 301, 401, 429, 500}) {
        server.setHandler([status](const test::RecordedRequest&) {
            return CannedReply{status, "<html>no</html>", "text/html"};
        });
        const HttpResponse response = client.send(post(QStringLiteral("/"), "{}"));
        EXPECT_EQ(response.statusCode, status);
        EXPECT_EQ(response.body, "<html>no</html>");
    }
}

TEST_F(HttpClientTest, ReusesOneConnectionForSequentialRequests) {
    for (int i = 0; i < 5; ++i) client.send(post(QStringLiteral("/"), "{}"));
    EXPECT_EQ(server.requests().size(), 5);
    EXPECT_EQ(server.connectionCount(), 1);
}

// Five threads at once, as the suggestion batch sends: every reply reaches the request it
// answers, and the connections are reused rather than opened per request.
TEST_F(HttpClientTest, ConcurrentRequestsEachGetTheirOwnReplyOverReusedConnections) {
    server.setHandler([](const test::RecordedRequest& request) {
        return CannedReply{200, "echo:" + request.body};
    });
    constexpr int kThreads = 5;
    constexpr int kPerThread = 20;
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const QByteArray body = QByteArray::number(t * 1000 + i);
                try {
                    if (client.send(post(QStringLiteral("/"), body)).body != "echo:" + body)
                        ++mismatches;
                } catch (const TransportError&) {
                    ++mismatches;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(server.requests().size(), kThreads * kPerThread);
    EXPECT_LE(server.connectionCount(), kThreads);
}

TEST_F(HttpClientTest, RefusesAnUntrustedCertificateWithCurlsMessage) {
    HttpClient untrusting;  // the system's trust store only
    try {
        untrusting.send(post(QStringLiteral("/"), "{}"));
        FAIL() << "the self-signed certificate was accepted";
    } catch (const TransportError& error) {
        EXPECT_THAT(error.localizedDescription().toStdString(),
                    HasSubstr("SSL certificate problem"));
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpClientTest, PassesCurlsMessageForARefusedConnection) {
    int port = 0;
    {
        HttpsTestServer gone;
        port = gone.port();
    }
    HttpRequest request;
    request.url = QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port));
    try {
        client.send(request);
        FAIL() << "no error";
    } catch (const TransportError& error) {
        EXPECT_THAT(error.localizedDescription().toStdString(), HasSubstr("Failed to connect"));
    }
}

TEST(HttpClientPlainTest, PlainHttpConnectsOnlyToLoopbackAddresses) {
    httplib::Server plain;
    // The reply's headers and body go in two sends: without this the body waits for the
    // delayed acknowledgement of the headers.
    plain.set_tcp_nodelay(true);
    plain.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello", "text/plain");
    });
    const int port = plain.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { plain.listen_after_bind(); });
    while (!plain.is_running()) std::this_thread::yield();
    HttpClient client;
    const auto get = [&](const char* host) {
        HttpRequest request;
        request.method = QStringLiteral("GET");
        request.url = QUrl(QStringLiteral("http://%1:%2/").arg(QLatin1String(host)).arg(port));
        return client.send(request);
    };
    EXPECT_EQ(get("127.0.0.1").body, "hello");
    EXPECT_EQ(get("localhost").body, "hello");
    // 0.0.0.0 reaches this machine too, but is no loopback address: whatever a name or an
    // address leads to, plain http goes nowhere that is not one.
    EXPECT_THROW(get("0.0.0.0"), TransportError);
    plain.stop();
    serving.join();
}

TEST_F(HttpClientTest, RefusesHeadersThatWouldSplitTheRequestAndOtherProtocols) {
    HttpRequest split = post(QStringLiteral("/"), "{}");
    split.headers.append(qMakePair(QByteArray("x-api-key"), QByteArray("key\r\nx-injected: 1")));
    EXPECT_THROW(client.send(split), TransportError);

    HttpRequest file;
    file.url = QUrl(QStringLiteral("file:///etc/hostname"));
    file.method = QStringLiteral("GET");
    EXPECT_THROW(client.send(file), TransportError);
    EXPECT_TRUE(server.requests().isEmpty());
}

}  // namespace
}  // namespace orvik
