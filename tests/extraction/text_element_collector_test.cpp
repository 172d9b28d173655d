/*
 * Runs XML through TextElementCollector and checks which text it gathers, how it counts that text
 * and when it gives up. Most tests hand a whole document to parse and then read texts; one calls
 * the element and character handlers itself, in the order a parser would. A false result from
 * parse covers both a deliberate stop and refused input, and text gathered up to that point stays
 * available.
 */
#include "extraction/text_element_collector.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace orvik {
namespace {

// The result of parse is dropped, so text from a broken document comes back just like text from a
// complete one.
QStringList collect(const QByteArray& xml) {
    TextElementCollector collector;
    collector.parse(xml);
    return collector.texts();
}

// Only the part after the colon counts, and it must be exactly a lower-case t. An empty prefix is
// accepted, while "st" shows that ending in t is not enough.
TEST(TextElementCollectorTest, RecognisesTextRunElementsByQualifiedName) {
    struct Case {
        const char* name;
        bool isTextRun;
    };
    const Case cases[] = {{"t", true},     {"w:t", true},    {"a:t", true},  {"x14:t", true},
                          {"tab", false},  {"w:tab", false}, {":t", true},   {"st", false},
                          {"w:tt", false}, {"T", false},     {"w:T", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextElementCollector::isTextRunElement(c.name), c.isTextRun);
    }
}

// Runs are not joined, even within one paragraph, and the empty <w:t/> still yields an entry.
// Character references stay inside their run's entry instead of splitting it, and w:delText adds
// nothing.
TEST(TextElementCollectorTest, CollectsOneEntryPerRunInDocumentOrder) {
    const QByteArray xml =
        "<w:document xmlns:w=\"urn:w\"><w:body><w:p><w:r><w:t>Hel</w:t></w:r><w:r><w:t>lo</w:t>"
        "</w:r></w:p><w:p><w:r><w:tab/><w:t xml:space=\"preserve\"> caf&#233; &amp; "
        "more</w:t></w:r>"
        "<w:r><w:t/></w:r><w:r><w:delText>gone</w:delText></w:r></w:p></w:body></w:document>";
    EXPECT_EQ(collect(xml), (QStringList{"Hel", "lo", QString::fromUtf8(" café & more"), ""}));
}

// The run that was still open at the mismatched tag is kept as well, which is where "bro" comes
// from.
TEST(TextElementCollectorTest, MalformedPartKeepsWhatCameBefore) {
    const QByteArray xml = "<sst><si><t>first</t></si><si><t>second</t></si><si><t>bro</x></sst>";
    EXPECT_EQ(collect(xml), (QStringList{"first", "second", "bro"}));
    EXPECT_TRUE(collect("not xml at all").isEmpty());
    EXPECT_TRUE(collect(QByteArray()).isEmpty());
}

TEST(TextElementCollectorTest, StopsAfterTheChunkThatPassesTwelveThousand) {
    QByteArray xml = "<doc>";
    for (int i = 0; i < 100; ++i) xml += "<t>" + QByteArray(1000, 'a' + i % 26) + "</t>";
    xml += "</doc>";
    TextElementCollector collector;
    // The XML is well formed, so false here means that collecting stopped on purpose.
    EXPECT_FALSE(collector.parse(xml));
    // 12 runs reach 12,000 exactly, which is not above; the 13th passes it.
    EXPECT_EQ(collector.texts().size(), 13);
    EXPECT_EQ(collector.collectedCount(), 13000);
}

TEST(TextElementCollectorTest, CountsUserPerceivedCharacters) {
    TextElementCollector collector;
    // The start call has to come first, because characters that arrive outside a run are not
    // counted. The string below is six UTF-16 units, two for the accented e and four for the flag,
    // yet it counts as 2.
    collector.didStartElement("t");
    // e + combining acute is one character; a flag of two regional indicators is one.
    EXPECT_TRUE(
        collector.foundCharacters(QString::fromUtf8("e\xcc\x81\xf0\x9f\x87\xb3\xf0\x9f\x87\xb1")));
    EXPECT_EQ(collector.collectedCount(), 2);
    collector.didEndElement("t");
    EXPECT_FALSE(collector.isInTextElement());
    EXPECT_TRUE(collector.foundCharacters(u"outside"));  // ignored outside a run
    EXPECT_EQ(collector.collectedCount(), 2);
}

// The file exists and holds known text, so a load would show up in the result. Requiring "inside"
// and "after" as well makes sure the test cannot pass merely because the parser gave up on the
// document.
TEST(TextElementCollectorTest, NeverLoadsExternalEntities) {
    const test::TempDir dir;
    const QString secret = dir.write("secret.txt", "TOP SECRET CONTENT");
    const QByteArray xml =
        "<?xml version=\"1.0\"?><!DOCTYPE doc [<!ENTITY ext SYSTEM \"file://" + secret.toUtf8() +
        "\"><!ENTITY inner \"inside\">]><doc><t>before &ext; " + "&inner;</t><t>after</t></doc>";
    const QStringList texts = collect(xml);
    EXPECT_FALSE(texts.join(' ').contains("SECRET"));
    EXPECT_TRUE(texts.join(' ').contains("inside"));
    EXPECT_TRUE(texts.join(' ').contains("after"));
}

// a0 is 12 characters and each level repeats the one before ten times, so a9 would expand to 12
// billion characters.
TEST(TextElementCollectorTest, EntityExpansionBombIsRefused) {
    QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE doc [<!ENTITY a0 \"lollollollol\">";
    for (int i = 1; i < 10; ++i) {
        xml += "<!ENTITY a" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j) xml += "&a" + QByteArray::number(i - 1) + ";";
        xml += "\">";
    }
    // Outside any run, so only the parser's own limit can stop the expansion.
    xml += "]><doc><x>&a9;</x><t>after</t></doc>";
    TextElementCollector collector;
    EXPECT_FALSE(collector.parse(xml));
    // The run after the bomb is never reached, so nothing was collected.
    EXPECT_TRUE(collector.texts().isEmpty());
}

}  // namespace
}  // namespace orvik
