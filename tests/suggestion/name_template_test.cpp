/*
 * Checks how naming templates are read from and written to JSON, looked up by id, and shown to the
 * user. A template is an id, an optional name and an ordered list of fields, and a missing name is
 * kept apart from an empty one when it is stored. Decoding is all or nothing: one bad part gives
 * nullopt for the whole. The display tests use a fixture that sets the interface language first.
 */
#include "suggestion/name_template.h"

#include <gtest/gtest.h>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"

using namespace orvik;
using F = TemplateField;

namespace {

// parse() throws on malformed text, so this takes well-formed JSON only, and a nullopt means that
// fromJson refused the structure.
std::optional<NameTemplate> decode(const char* json) {
    return NameTemplate::fromJson(nlohmann::json::parse(json));
}

}  // namespace

TEST(TemplateField, RawValues) {
    // Also pins the order of allTemplateFields. The fifth field is stored as "type" although its
    // enumerator is documentType, which is why "documentType" is among the refused values below.
    const char* raws[] = {"date", "vendor", "amount", "title", "type", "parties"};
    ASSERT_EQ(allTemplateFields.size(), 6u);
    for (size_t i = 0; i < allTemplateFields.size(); ++i) {
        EXPECT_EQ(rawValue(allTemplateFields[i]), QLatin1String(raws[i]));
        EXPECT_EQ(templateFieldFromRawValue(QString::fromLatin1(raws[i])), allTemplateFields[i]);
    }
    for (const char* bad : {"documentType", "Date", "", "type "})
        EXPECT_EQ(templateFieldFromRawValue(QString::fromLatin1(bad)), std::nullopt) << bad;
}

TEST(NameTemplate, Decoding) {
    struct Case {
        const char* json;
        std::optional<NameTemplate> expected;
    };
    // A null name reads as a missing one, while "" stays an empty name; key order and unknown keys
    // do not matter. Both id and fields are required with the right types, and a bad entry is not
    // dropped: ["date",1] refuses the template instead of giving just the date.
    const std::vector<Case> cases{
        {R"({"id":"x","fields":["date","type"]})",
         NameTemplate{"x", std::nullopt, {F::date, F::documentType}}},
        {R"({"id":"x","name":null,"fields":[]})", NameTemplate{"x", std::nullopt, {}}},
        {R"({"fields":["parties"],"name":"","id":"y","extra":1})",
         NameTemplate{"y", QString(), {F::parties}}},
        {R"({"id":"z","name":"Facturen €","fields":["vendor","amount","title"]})",
         NameTemplate{"z", QString::fromUtf8("Facturen €"), {F::vendor, F::amount, F::title}}},
        {R"({"id":"x","fields":["documentType"]})", std::nullopt},
        {R"({"id":"x","fields":["Date"]})", std::nullopt},
        {R"({"id":"x","fields":["date",1]})", std::nullopt},
        {R"({"id":"x"})", std::nullopt},
        {R"({"fields":[]})", std::nullopt},
        {R"({"id":7,"fields":[]})", std::nullopt},
        {R"({"id":"x","name":3,"fields":[]})", std::nullopt},
        {R"({"id":"x","fields":"date"})", std::nullopt},
        {R"(["x"])", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.json), c.expected) << c.json;
}

TEST(NameTemplate, Encoding) {
    // Pins the exact text, with the keys in the order id, name, fields. A missing name writes no
    // key at all, whereas the empty name in the next check writes "name":"".
    EXPECT_EQ(NameTemplate::encodeList({NameTemplate::builtIns()[3]}),
              R"([{"id":"contract","fields":["date","type","parties"]}])");
    EXPECT_EQ(NameTemplate::encodeList({NameTemplate{"u", QString(), {F::date}}}),
              R"([{"id":"u","name":"","fields":["date"]}])");
    EXPECT_EQ(NameTemplate::encodeList({}), "[]");

    // The round trip covers non-ASCII text, escaped quotes, a template without fields, and fields
    // in an order other than that of allTemplateFields.
    const QList<NameTemplate> list{NameTemplate::builtIns()[0],
                                   NameTemplate{"u", QString::fromUtf8("Bónus \"q\""), {}},
                                   NameTemplate{"v", std::nullopt, {F::parties, F::date}}};
    EXPECT_EQ(NameTemplate::decodeList(NameTemplate::encodeList(list)), list);
}

TEST(NameTemplate, DecodingLists) {
    // An empty list is a valid result. nullopt is kept for input that cannot be read, including
    // empty or cut-off text, which gives nullopt and not an exception.
    EXPECT_EQ(NameTemplate::decodeList("[]"), QList<NameTemplate>{});
    EXPECT_EQ(NameTemplate::decodeList(""), std::nullopt);
    EXPECT_EQ(NameTemplate::decodeList("{}"), std::nullopt);
    EXPECT_EQ(NameTemplate::decodeList("[{\"id\":\"a\",\"fields\":[]},"), std::nullopt);
    // One bad template spoils the whole list.
    EXPECT_EQ(NameTemplate::decodeList(R"([{"id":"a","fields":[]},{"id":"b","fields":["x"]}])"),
              std::nullopt);
    // Bytes that are not UTF-8 are not a list.
    EXPECT_EQ(NameTemplate::decodeList("[{\"id\":\"\xff\",\"fields\":[]}]"), std::nullopt);
}

TEST(NameTemplate, BuiltIns) {
    // The names are left out because a built-in's shown name is found by its id in builtInNames().
    // Invoice and receipt have the same fields and differ only by id. The order is compared too,
    // and other tests index into this list.
    const QList<NameTemplate> expected{
        {"invoice", std::nullopt, {F::date, F::vendor, F::amount}},
        {"receipt", std::nullopt, {F::date, F::vendor, F::amount}},
        {"document", std::nullopt, {F::date, F::title}},
        {"contract", std::nullopt, {F::date, F::documentType, F::parties}}};
    EXPECT_EQ(NameTemplate::builtIns(), expected);
    EXPECT_EQ(NameTemplate::builtInNames().size(), 4);
    EXPECT_EQ(NameTemplate::builtInNames().value("contract"), "Contract");
    EXPECT_TRUE(NameTemplate::isBuiltInID("invoice"));
    EXPECT_FALSE(NameTemplate::isBuiltInID("Invoice"));
}

TEST(NameTemplate, ExampleFilename) {
    using L = FilenameLanguage;
    struct Case {
        L language;
        QList<F> fields;
        const char* expected;
    };
    // Fields are joined with " - " in the order given, so an empty list gives an empty text. auto_
    // names no language of its own and gets the English samples: a title becomes "Annual report",
    // as for english.
    const std::vector<Case> cases{
        {L::dutch, {F::date, F::vendor, F::amount}, "2025-12-17 - Squarespace - 174.24 EUR"},
        {L::spanish,
         {F::date, F::documentType, F::parties},
         "2025-12-17 - Contrato - Acme x Jansen"},
        {L::auto_, {F::title}, "Annual report"},
        {L::english, {F::title}, "Annual report"},
        {L::dutch, {F::title}, "Jaaroverzicht"},
        {L::spanish, {F::title}, "Informe anual"},
        {L::dutch, {F::documentType}, "Contract"},
        {L::auto_, {F::documentType}, "Contract"},
        {L::english, {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exampleFilename(c.language, c.fields), QString::fromUtf8(c.expected))
            << c.expected;
}

TEST(NameTemplate, TemplateWithID) {
    // The id "a" occurs twice on purpose: the first match wins. Ids are compared with case, so "A"
    // finds nothing.
    const QList<NameTemplate> list{{"a", QString::fromUtf8("first"), {}},
                                   {"b", std::nullopt, {}},
                                   {"a", QString::fromUtf8("second"), {}}};
    EXPECT_EQ(templateWithID(list, "a")->name, "first");
    EXPECT_EQ(templateWithID(list, "c"), std::nullopt);
    EXPECT_EQ(templateWithID(list, "A"), std::nullopt);
}

class NameTemplateLocalized : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshDefaults();
        // Set after the reset, which would otherwise discard it; the expected labels below are the
        // English ones.
        Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("en"));
    }
};

TEST_F(NameTemplateLocalized, DisplayName) {
    struct Case {
        NameTemplate nameTemplate;
        const char* shown;
    };
    // A built-in id wins over the template's own name, so "invoice" named "Bills" is still shown
    // as "Invoice". For other ids the own name is used, and here a missing and an empty name both
    // become "Untitled".
    const std::vector<Case> cases{
        {{"invoice", std::nullopt, {}}, "Invoice"},
        {{"invoice", QString::fromUtf8("Bills"), {}}, "Invoice"},
        {{"contract", QString(), {}}, "Contract"},
        {{"U", QString::fromUtf8("Bills"), {}}, "Bills"},
        {{"U", QString(), {}}, "Untitled"},
        {{"U", std::nullopt, {}}, "Untitled"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.nameTemplate.displayName(), c.shown) << c.shown;
}

TEST_F(NameTemplateLocalized, FieldSummary) {
    EXPECT_EQ(NameTemplate::builtIns()[0].fieldSummary(),
              QString::fromUtf8("Date \u00B7 Vendor \u00B7 Amount"));
    // The separator stands only between fields, so a single field has none and an empty list gives
    // an empty text.
    EXPECT_EQ((NameTemplate{"x", std::nullopt, {F::parties}}.fieldSummary()), "Parties");
    EXPECT_EQ((NameTemplate{"x", std::nullopt, {}}.fieldSummary()), "");
}
