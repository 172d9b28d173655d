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

TEST_F(NameSuggestionErrorTest, CaughtAsOrvikError) {
    try {
        throw NameSuggestionError::apiError("overloaded");
    } catch (const Error& e) {
        EXPECT_EQ(e.localizedDescription(), "overloaded");
    }
}
