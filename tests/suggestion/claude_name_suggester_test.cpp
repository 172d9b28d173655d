#include "suggestion/claude_name_suggester.h"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "fixtures/http_fixtures.h"
#include "platform/http_client.h"
#include "platform/text.h"
#include "suggestion/json_decoding_error.h"
#include "suggestion/name_suggestion_error.h"
#include "test_support.h"

namespace orvik {
namespace {

using test::CannedReply;
using test::HttpsTestServer;

QByteArray replyWithText(const QString& text) {
    return QByteArray::fromStdString(nlohmann::json{
        {"id", "msg_1"}, {"content", {{{"type", "text"}, {"text", text.toStdString()}}}}}
                                         .dump());
}

class ClaudeNameSuggesterTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshDefaults();
        http.setCertificateAuthorityFile(HttpsTestServer::certificateAuthorityFile());
    }

    ClaudeNameSuggester suggesterWithKey(std::optional<QString> key) {
        return ClaudeNameSuggester([key] { return key; },
                                   server.url(QStringLiteral("/v1/messages")), http);
    }

    NameSuggestion suggestText(const QString& text = QStringLiteral("Invoice 42 from ACME"),
                               bool includeTags = false) {
        return suggesterWithKey(QStringLiteral("sk-test-key"))
            .suggest(FileContent::text(text), QStringLiteral("scan_001"), FilenameLanguage::english,
                     std::nullopt, includeTags);
    }

    // The error a reply leads to, as the batch would see it.
    std::optional<NameSuggestionError> errorFor(int status, const QByteArray& body) {
        server.setHandler([=](const test::RecordedRequest&) { return CannedReply{status, body}; });
        try {
            suggestText();
        } catch (const NameSuggestionError& error) {
            return error;
        }
        return std::nullopt;
    }

    HttpsTestServer server;
    HttpClient http;
};

TEST_F(ClaudeNameSuggesterTest, SendsTheHeadersAndTheBodyInTheirFixedForm) {
    server.setHandler([](const test::RecordedRequest&) {
        return CannedReply{200, replyWithText("Invoice")};
    });
    const NameSuggestion result = suggestText(QStringLiteral("Invoice 42 \"ACME\"\n€ 10"));
    EXPECT_EQ(result.name, QStringLiteral("Invoice"));

    ASSERT_EQ(server.requests().size(), 1);
    const test::RecordedRequest request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/messages");
    EXPECT_EQ(request.headerValues("x-api-key"), QList<QByteArray>{"sk-test-key"});
    EXPECT_EQ(request.headerValues("anthropic-version"), QList<QByteArray>{"2023-06-01"});
    EXPECT_EQ(request.headerValues("Content-Type"), QList<QByteArray>{"application/json"});

    const QString prompt = ClaudeNameSuggester::buildPrompt(
        QStringLiteral("scan_001"), FilenameLanguage::english,
        QStringLiteral("Invoice 42 \"ACME\"\n€ 10"), std::nullopt, std::nullopt, false);
    const std::string expected =
        R"({"model":"claude-haiku-4-5","temperature":0.0,"messages":[{"role":"user","content":[{"type":"text","text":)" +
        nlohmann::json(prompt.toStdString()).dump() + R"(}]}],"max_tokens":80})";
    EXPECT_EQ(request.body.toStdString(), expected);
}

TEST_F(ClaudeNameSuggesterTest, AnImageGoesFirstAsBase64ThenThePromptWithItsMetadata) {
    server.setHandler([](const test::RecordedRequest&) {
        return CannedReply{200, replyWithText("Beach")};
    });
    const QByteArray jpeg("\xff\xd8\xff\xe0 not really a jpeg \x00\x01\xfe", 27);
    const QString metadata = QStringLiteral("Date: 2024-05-01\nCamera: Pixel");
    const NameTemplate invoice = NameTemplate::builtIns().first();
    suggesterWithKey(QStringLiteral("k"))
        .suggest(FileContent::image(jpeg, QStringLiteral("image/jpeg"), metadata),
                 QStringLiteral("IMG_1"), FilenameLanguage::dutch, invoice, true);

    ASSERT_EQ(server.requests().size(), 1);
    const nlohmann::json body = nlohmann::json::parse(server.requests().first().body.toStdString());
    const nlohmann::json& content = body.at("messages").at(0).at("content");
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(content.at(0), (nlohmann::json{{"type", "image"},
                                             {"source",
                                              {{"type", "base64"},
                                               {"media_type", "image/jpeg"},
                                               {"data", jpeg.toBase64().toStdString()}}}}));
    const QString prompt = ClaudeNameSuggester::buildPrompt(
        QStringLiteral("IMG_1"), FilenameLanguage::dutch, std::nullopt, invoice, metadata, true);
    EXPECT_EQ(content.at(1), (nlohmann::json{{"type", "text"}, {"text", prompt.toStdString()}}));
}

TEST_F(ClaudeNameSuggesterTest, ErrorStatusesGiveTheProvidersMessageOrTheCode) {
    struct Case {
        int status;
        QByteArray body;
        QString expected;
    };
    const Case cases[] = {
        {401,
         R"({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})",
         QStringLiteral("invalid x-api-key")},
        {500, "<html><body>Internal error</body></html>", QStringLiteral("HTTP 500")},
        {529, R"({"error":{"type":"overloaded_error"}})", QStringLiteral("HTTP 529")},
        {400, R"({"error":"plain text"})", QStringLiteral("HTTP 400")},
        {201, replyWithText("Invoice"), QStringLiteral("HTTP 201")},
        {404, "", QStringLiteral("HTTP 404")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const auto error = errorFor(c.status, c.body);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(*error, NameSuggestionError::apiError(c.expected));
        EXPECT_EQ(error->localizedDescription(), c.expected);
    }
}

TEST_F(ClaudeNameSuggesterTest, AHugeErrorMessageIsShownCut) {
    // 10 MB of message: a row shows its first 300 characters.
    const QString message = QStringLiteral("Overloaded, try later. ").repeated(450000);
    const QByteArray body = QByteArray::fromStdString(nlohmann::json{
        {"error", {{"type", "overloaded_error"}, {"message", message.toStdString()}}}}
                                                          .dump());
    const auto error = errorFor(529, body);
    ASSERT_TRUE(error.has_value());
    const QString shown = error->localizedDescription();
    EXPECT_EQ(text::graphemeCount(shown), NameSuggestionError::kMaxShownLength);
    EXPECT_EQ(shown, message.first(NameSuggestionError::kMaxShownLength - 1) + QChar(0x2026));
}

TEST_F(ClaudeNameSuggesterTest, TakesTheFirstTextBlockOnly) {
    struct Case {
        const char* name;
        QByteArray body;
        std::optional<QString> name_;  // the suggested name, or none for invalidResponse
    };
    const Case cases[] = {
        {"other block first",
         R"({"content":[{"type":"tool_use","id":"x"},{"type":"text","text":"Receipt Store"}]})",
         QStringLiteral("Receipt Store")},
        {"first text block without text",
         R"({"content":[{"type":"text"},{"type":"text","text":"Later"}]})", std::nullopt},
        {"empty content", R"({"content":[]})", std::nullopt},
        {"no text block", R"({"content":[{"type":"thinking","text":"hmm"}]})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setHandler([&](const test::RecordedRequest&) { return CannedReply{200, c.body}; });
        if (c.name_) {
            EXPECT_EQ(suggestText().name, *c.name_);
        } else {
            try {
                suggestText();
                ADD_FAILURE() << "no error";
            } catch (const NameSuggestionError& error) {
                EXPECT_EQ(error, NameSuggestionError::invalidResponse());
            }
        }
    }
}

TEST_F(ClaudeNameSuggesterTest, AReplyOfTheWrongShapeFailsWithTheDecodingError) {
    for (const QByteArray& body :
         {QByteArray(R"({"id":"msg_1"})"), QByteArray("not json"),
          QByteArray(R"({"content":"text"})"), QByteArray(R"({"content":[{"text":"no type"}]})"),
          QByteArray(R"({"content":[{"type":"text","text":5}]})")}) {
        SCOPED_TRACE(body.toStdString());
        server.setHandler([&](const test::RecordedRequest&) { return CannedReply{200, body}; });
        try {
            suggestText();
            ADD_FAILURE() << "no error";
        } catch (const JsonDecodingError& error) {
            EXPECT_FALSE(error.localizedDescription().isEmpty());
        }
    }
}

TEST_F(ClaudeNameSuggesterTest, TheReplyIsParsedWithTagsAndNoContent) {
    server.setHandler([](const test::RecordedRequest&) {
        return CannedReply{200, replyWithText("  Invoice ACME 2024\nTAGS: finance, acme ")};
    });
    const NameSuggestion result = suggestText(QStringLiteral("x"), true);
    EXPECT_EQ(result.name, QStringLiteral("Invoice ACME 2024"));
    EXPECT_EQ(result.tags, (QStringList{QStringLiteral("finance"), QStringLiteral("acme")}));

    EXPECT_EQ(errorFor(200, replyWithText("NO_CONTENT")), NameSuggestionError::noReadableContent());
}

TEST_F(ClaudeNameSuggesterTest, NoKeyOrAnEmptyKeyFailsAtOnceWithoutARequest) {
    for (const std::optional<QString>& key :
         {std::optional<QString>(), std::optional<QString>(QString())}) {
        try {
            suggesterWithKey(key).suggest(FileContent::text(QStringLiteral("x")),
                                          QStringLiteral("a"), FilenameLanguage::auto_,
                                          std::nullopt, false);
            ADD_FAILURE() << "no error";
        } catch (const NameSuggestionError& error) {
            EXPECT_EQ(error, NameSuggestionError::missingAPIKey());
        }
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ClaudeNameSuggesterTest, TheKeyIsAskedForOnEveryRequest) {
    std::atomic<int> calls = 0;
    ClaudeNameSuggester suggester(
        [&]() -> std::optional<QString> { return QStringLiteral("key-%1").arg(++calls); },
        server.url(QStringLiteral("/v1/messages")), http);
    server.setHandler([](const test::RecordedRequest&) {
        return CannedReply{200, replyWithText("A")};
    });
    for (int i = 0; i < 2; ++i) {
        suggester.suggest(FileContent::text(QStringLiteral("x")), QStringLiteral("a"),
                          FilenameLanguage::english, std::nullopt, false);
    }
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].header("x-api-key"), "key-1");
    EXPECT_EQ(server.requests()[1].header("x-api-key"), "key-2");
}

TEST_F(ClaudeNameSuggesterTest, ATransportFailurePassesThrough) {
    QUrl closed;
    {
        HttpsTestServer gone;
        closed = gone.url(QStringLiteral("/v1/messages"));
    }
    ClaudeNameSuggester suggester([] { return std::optional<QString>(QStringLiteral("k")); },
                                  closed, http);
    EXPECT_THROW(suggester.suggest(FileContent::text(QStringLiteral("x")), QStringLiteral("a"),
                                   FilenameLanguage::english, std::nullopt, false),
                 TransportError);
}

TEST(ClaudeNameSuggesterEndpointTest, IsTheMessagesPathOnTheProvidersAddress) {
    const QUrl endpoint = ClaudeNameSuggester::endpoint();
    EXPECT_EQ(endpoint.scheme(), QStringLiteral("https"));
    EXPECT_FALSE(endpoint.host().isEmpty());
    EXPECT_TRUE(endpoint.path().endsWith(QStringLiteral("/v1/messages")))
        << endpoint.toString().toStdString();
    EXPECT_FALSE(endpoint.path().contains(QStringLiteral("//")));
}

}  // namespace
}  // namespace orvik
