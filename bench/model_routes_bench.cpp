// 100 suggestions, five in flight, against a local HTTPS server that answers each after
// 300 ms: the ideal wall time is 100 / 5 × 0.3 s = 6 s, and with connections reused the
// server sees five connections.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "fixtures/http_fixtures.h"
#include "platform/http_client.h"
#include "suggestion/claude_name_suggester.h"
#include "suggestion/relay_client.h"
#include "suggestion/relay_name_suggester.h"
#include "test_support.h"

namespace {

using namespace orvik;

constexpr int kRequests = 100;
constexpr int kInFlight = 5;
constexpr auto kAnswerDelay = std::chrono::milliseconds(300);

// Sends one batch per iteration and times it by hand. The five workers share one suggester, so its
// suggest() must allow calls from several threads at once.
void runBatch(benchmark::State& state, test::HttpsTestServer& server,
              NameSuggestionService& suggester) {
    for (auto _ : state) {
        server.clearRequests();
        std::atomic<int> next = 0;
        std::atomic<int> failures = 0;
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> workers;
        for (int i = 0; i < kInFlight; ++i) {
            workers.emplace_back([&] {
                // fetch_add returns the old value, so each number from 0 to 99 goes to exactly one
                // worker, and a worker stops at its first number of 100 or more. Faster workers
                // simply take more.
                while (next.fetch_add(1) < kRequests) {
                    // An exception leaving a std::thread ends the program, so it is counted here
                    // instead. A failed request still uses up its number, so the times mean
                    // something only with failures at 0.
                    try {
                        suggester.suggest(
                            FileContent::text(QStringLiteral("Invoice 2024-117 ACME")),
                            QStringLiteral("scan"), FilenameLanguage::english, std::nullopt, false);
                    } catch (const std::exception&) {
                        ++failures;
                    }
                }
            });
        }
        for (std::thread& worker : workers) worker.join();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["wall_s"] = seconds;
        // The division is between integers, 100 / 5 = 20 rounds, so kRequests should stay a
        // multiple of kInFlight.
        state.counters["ideal_s"] = kRequests / kInFlight * 0.3;
        // A batch of 6.3 s against the ideal 6 s gives 5.
        state.counters["overhead_pct"] = (seconds / (kRequests / kInFlight * 0.3) - 1) * 100;
        state.counters["connections"] = server.connectionCount();
        state.counters["failures"] = failures.load();
    }
}

// The body is captured by value, since the handler is called long after this function has
// returned.
test::RequestHandler delayed(QByteArray body) {
    return [body](const test::RecordedRequest&) {
        std::this_thread::sleep_for(kAnswerDelay);
        return test::CannedReply{200, body};
    };
}

// Locals are destroyed in reverse order, so the suggester goes before the client and the server it
// was built on.
void BM_DirectRoute(benchmark::State& state) {
    test::HttpsTestServer server(
        delayed(R"({"content":[{"type":"text","text":"Invoice ACME 2024-117"}]})"));
    HttpClient http;
    http.setCertificateAuthorityFile(test::HttpsTestServer::certificateAuthorityFile());
    ClaudeNameSuggester suggester([] { return std::optional<QString>(QStringLiteral("sk-bench")); },
                                  server.url(QStringLiteral("/v1/messages")), http);
    runBatch(state, server, suggester);
}

void BM_RelayRoute(benchmark::State& state) {
    // The relay's reply is a flat object with the text, unlike the list of content blocks on the
    // direct route.
    test::HttpsTestServer server(delayed(R"({"text":"Invoice ACME 2024-117"})"));
    HttpClient http;
    http.setCertificateAuthorityFile(test::HttpsTestServer::certificateAuthorityFile());
    RelayClient relay(
        server.url(QStringLiteral("/")),
        [] { return std::optional<QString>(QStringLiteral("cred")); },
        [](const QString&) { return true; }, http);
    RelayNameSuggester suggester(relay);
    runBatch(state, server, suggester);
}

// UseManualTime makes the library take the value given to SetIterationTime.
BENCHMARK(BM_DirectRoute)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RelayRoute)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return orvik::bench::run(argc, argv, orvik::bench::App::headless);
}
