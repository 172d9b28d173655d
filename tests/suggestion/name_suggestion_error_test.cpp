/*
 * Checks NameSuggestionError: equality by kind and text, descriptions in the interface language,
 * and the shortening of a service's message. The fixture resets the defaults before each test
 * because the descriptions depend on the uiLanguage setting kept there.
 */
#include "suggestion/name_suggestion_error.h"

#include <gtest/gtest.h>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"

using namespace orvik;

class NameSuggestionErrorTest : public ::testing::Test {
protected:
    void SetUp() override { test::freshDefaults(); }
};

TEST_F(NameSuggestionErrorTest, Equality) {
    EXPECT_TRUE(NameSuggestionError::apiError("HTTP 500") ==
                NameSuggestionError::apiError("HTTP 500"));
    EXPECT_FALSE(NameSuggestionError::apiError("HTTP 500") ==
                 NameSuggestionError::apiError("HTTP 502"));
    EXPECT_FALSE(NameSuggestionError::missingAPIKey() == NameSuggestionError::invalidResponse());
    // The kind counts as well as the text, so an apiError without a message is still not an
    // invalidResponse.
    EXPECT_FALSE(NameSuggestionError::apiError(QString()) ==
                 NameSuggestionError::invalidResponse());
    EXPECT_TRUE(NameSuggestionError::noReadableContent() ==
                NameSuggestionError::noReadableContent());
}

TEST_F(NameSuggestionErrorTest, Descriptions) {
    const NameSuggestionError errors[] = {NameSuggestionError::missingAPIKey(),
                                          NameSuggestionError::invalidResponse(),
                                          NameSuggestionError::noReadableContent()};
    const char* english[] = {"No API key set.", "Unexpected response from the model.",
                             "The file has no readable content."};
    // Set before any description is read, so the English texts are expected whatever language the
    // machine uses.
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("en"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(errors[i].localizedDescription(), QString::fromUtf8(english[i]));
        // what() carries the same text, for code that only sees a std::exception.
        EXPECT_STREQ(errors[i].what(), english[i]);
    }
    // The text an apiError carries is never looked up.
    for (const char* language : {"en", "nl", "es"}) {
        Defaults::standard().setString(SettingsKey::uiLanguage, QString::fromLatin1(language));
        EXPECT_EQ(NameSuggestionError::apiError("HTTP 500").localizedDescription(), "HTTP 500");
    }
}

TEST_F(NameSuggestionErrorTest, AServicesMessageIsCutToWhatARowShows) {
    const qsizetype limit = NameSuggestionError::kMaxShownLength;
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char* what;
        QString message;
        QString shown;
    };
    const QString cluster = QStringLiteral("e\u0301");  // one character, two code units
    // The limit counts user-perceived characters and includes the ellipsis: limit characters pass
    // unchanged, while limit + 1 become limit - 1 plus the ellipsis. The last case keeps limit - 1
    // whole clusters, which is 2 * (limit - 1) code units; a cut that counted code units would
    // keep about half as many.
    const Case cases[] = {
        {"short", QStringLiteral("overloaded"), QStringLiteral("overloaded")},
        {"exactly the limit", QString(limit, u'x'), QString(limit, u'x')},
        {"one more", QString(limit + 1, u'x'), QString(limit - 1, u'x') + ellipsis},
        {"cut between characters, not inside one", cluster.repeated(limit + 5),
         cluster.repeated(limit - 1) + ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NameSuggestionError error = NameSuggestionError::apiError(c.message);
        EXPECT_EQ(error.localizedDescription(), c.shown);
        // Both accessors give the shortened text, so neither brings back the full message.
        EXPECT_EQ(error.apiErrorText(), c.shown);
    }
}

TEST_F(NameSuggestionErrorTest, CaughtAsOrvikError) {
    try {
        // Thrown as the derived type and caught by reference to the base, so the message survives
        // without the handler knowing the derived type.
        throw NameSuggestionError::apiError("overloaded");
    } catch (const Error& e) {
        EXPECT_EQ(e.localizedDescription(), "overloaded");
    }
}
