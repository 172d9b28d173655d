#include "platform/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "fixtures/http_fixtures.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"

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

// The failure `send` throws, or none.
std::optional<TransportError> failureOf(const std::function<void()>& send) {
    try {
        send();
    } catch (const TransportError& error) {
        return error;
    }
    return std::nullopt;
}

TEST_F(HttpClientTest, RefusesAnUntrustedCertificateKeepingCurlsMessageForALog) {
    HttpClient untrusting;  // the system's trust store only
    const auto error = failureOf([&] { untrusting.send(post(QStringLiteral("/"), "{}")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), TransportError::Kind::untrustedCertificate);
    EXPECT_THAT(error->technicalDescription().toStdString(), HasSubstr("SSL certificate problem"));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpClientTest, ARefusedConnectionCannotConnect) {
    int port = 0;
    {
        HttpsTestServer gone;
        port = gone.port();
    }
    HttpRequest request;
    request.url = QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port));
    const auto error = failureOf([&] { client.send(request); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), TransportError::Kind::cannotConnect);
    EXPECT_THAT(error->technicalDescription().toStdString(), HasSubstr("Failed to connect"));
}

TEST_F(HttpClientTest, AnAnswerOverTheCapIsTooLargeAndAStalledOneTimesOut) {
    server.setHandler([](const test::RecordedRequest&) {
        return CannedReply{200, QByteArray(17 * 1024 * 1024, 'x')};
    });
    auto error = failureOf([&] { client.send(post(QStringLiteral("/"), "{}")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), TransportError::Kind::responseTooLarge);
    EXPECT_THAT(error->technicalDescription().toStdString(), HasSubstr("writing"));

    // The server answers only once the client has given up.
    std::promise<void> gaveUp;
    std::shared_future<void> given = gaveUp.get_future().share();
    server.setHandler([given](const test::RecordedRequest&) {
        given.wait();
        return CannedReply{200, "{}"};
    });
    HttpRequest stalled = post(QStringLiteral("/"), "{}");
    stalled.timeout = std::chrono::milliseconds(200);
    error = failureOf([&] { client.send(stalled); });
    gaveUp.set_value();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), TransportError::Kind::timedOut);
}

// A peer that takes the connection and closes it without a word.
TEST(HttpClientPlainTest, AConnectionClosedWithoutAnAnswerIsLost) {
    const int listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listening, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length);
    std::thread closing([listening] {
        const int peer = ::accept(listening, nullptr, nullptr);
        if (peer >= 0) ::close(peer);
    });
    HttpClient client;
    HttpRequest request;
    request.method = QStringLiteral("GET");
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(address.sin_port)));
    const auto error = failureOf([&] { client.send(request); });
    closing.join();
    ::close(listening);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), TransportError::Kind::connectionLost);
}

TEST(HttpClientPlainTest, AHostNobodyKnowsCannotBeFound) {
    HttpClient client;
    HttpRequest request;
    request.method = QStringLiteral("GET");
    // .invalid is never a real name.
    request.url = QUrl(QStringLiteral("https://orvik-test.invalid/"));
    const auto error = failureOf([&] { client.send(request); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), TransportError::Kind::cannotFindHost);
}

// Each kind of failure in the three interface languages: short, in the user's words, and
// never curl's technical text.
TEST(TransportErrorTest, EachKindIsWordedInTheInterfaceLanguage) {
    using Kind = TransportError::Kind;
    struct Case {
        int curlCode;
        Kind kind;
        const char* english;
        const char* dutch;
        const char* spanish;
    };
    const Case cases[] = {
        {CURLE_OPERATION_TIMEDOUT, Kind::timedOut, "The request timed out.",
         "Er is een time-out opgetreden voor het verzoek.",
         "Se ha agotado el tiempo de espera de la solicitud."},
        {CURLE_COULDNT_RESOLVE_HOST, Kind::cannotFindHost,
         "A server with the specified hostname could not be found.",
         "Er is geen server met de opgegeven hostnaam gevonden.",
         "No se ha encontrado ningún servidor con el nombre de host especificado."},
        {CURLE_COULDNT_CONNECT, Kind::cannotConnect, "Could not connect to the server.",
         "Kan geen verbinding maken met de server.", "No se ha podido conectar con el servidor."},
        {CURLE_RECV_ERROR, Kind::connectionLost, "The network connection was lost.",
         "De netwerkverbinding is verbroken.", "Se ha perdido la conexión de red."},
        {CURLE_SSL_CONNECT_ERROR, Kind::secureConnectionFailed,
         "A secure connection to the server could not be made.",
         "Er kan geen beveiligde verbinding met de server worden gemaakt.",
         "No se ha podido establecer una conexión segura con el servidor."},
        {CURLE_PEER_FAILED_VERIFICATION, Kind::untrustedCertificate,
         "The server's certificate is not valid.", "Het certificaat van de server is ongeldig.",
         "El certificado del servidor no es válido."},
        {CURLE_FILESIZE_EXCEEDED, Kind::responseTooLarge, "The server's answer was too large.",
         "Het antwoord van de server was te groot.",
         "La respuesta del servidor era demasiado grande."},
        {CURLE_WEIRD_SERVER_REPLY, Kind::badServerResponse,
         "The server's answer could not be read.",
         "Het antwoord van de server kan niet worden gelezen.",
         "No se ha podido leer la respuesta del servidor."},
        {CURLE_UNSUPPORTED_PROTOCOL, Kind::unsupportedAddress,
         "The server's address is not supported.",
         "Het adres van de server wordt niet ondersteund.",
         "La dirección del servidor no es compatible."},
        {CURLE_OUT_OF_MEMORY, Kind::failed, "The request could not be completed.",
         "Het verzoek kan niet worden voltooid.", "No se ha podido completar la solicitud."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TransportError::kindOfCurlCode(c.curlCode), c.kind) << c.english;
        const TransportError error(c.kind, QStringLiteral("Operation timed out after 60001 ms"));
        for (const auto& [language, expected] :
             {std::pair{"en", c.english}, std::pair{"nl", c.dutch}, std::pair{"es", c.spanish}}) {
            Defaults::standard().setString(SettingsKey::uiLanguage, QString::fromLatin1(language));
            EXPECT_EQ(error.localizedDescription(), QString::fromUtf8(expected)) << language;
        }
    }
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("system"));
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
