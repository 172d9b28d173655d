#include <gtest/gtest.h>

#include <vector>

#include "platform/text.h"
#include "suggestion/claude_name_suggester.h"
#include "suggestion/name_suggestion_error.h"
#include "suggestion/sanitize_file_name.h"

using namespace orvik;

namespace {

// Reads the literal as UTF-8, so the tables can hold accents, emoji and direction marks as
// escapes.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

QString repeated(const QString& unit, int times) {
    QString out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// For name the parser must return, and the name and tags are compared. The other two each stand
// for one particular error that must be thrown.
enum class Outcome { name, noContent, invalid };

struct ReplyCase {
    const char* label;
    QString reply;
    bool includeTags;
    Outcome outcome;
    // Like the tags, left empty and not looked at when an error is expected.
    QString name;
    QStringList tags;
};

std::vector<ReplyCase> replyCases() {
    // Exactly the longest name accepted; one more character makes the reply invalid.
    const QString x90 = repeated(q("x"), 90);
    // A flag: two regional indicators, one user-perceived character of four code units.
    const QString flag = q("\U0001F1F3\U0001F1F1");
    // The NO_CONTENT marker wins wherever it stands, even below a tags line, but only in capitals.
    // The tags line is split off only when tags are asked for. Otherwise it stays in the name,
    // where sanitising removes the line break and the colon: "Invoice\nTAGS: a, b" becomes
    // "InvoiceTAGS a, b". In the long tags case the second "invoice" is dropped, which makes "web"
    // the fifth tag and leaves "extra" out. The 90 flags take up 360 code units yet pass, since
    // the limit counts visible characters.
    return {
        {"marker alone", q("NO_CONTENT"), false, Outcome::noContent, {}, {}},
        {"marker after a name", q("Photo of a cat NO_CONTENT"), false, Outcome::noContent, {}, {}},
        {"marker with a full stop", q("NO_CONTENT."), true, Outcome::noContent, {}, {}},
        {"marker with surrounding lines", q("\n  NO_CONTENT\n"), false, Outcome::noContent, {}, {}},
        {"marker in lower case is a name",
         q("no_content"),
         false,
         Outcome::name,
         q("no_content"),
         {}},
        {"tags: repeat dropped, sixth never reached",
         q("Invoice - Squarespace - Hosting\nTAGS: Invoice, squarespace, Hosting, invoice, 2025, "
           "web, extra"),
         true,
         Outcome::name,
         q("Invoice - Squarespace - Hosting"),
         {q("invoice"), q("squarespace"), q("hosting"), q("2025"), q("web")}},
        {"tags asked for, no marker",
         q("Invoice March"),
         true,
         Outcome::name,
         q("Invoice March"),
         {}},
        {"marker in lower case found",
         q("Invoice\ntags: a, B"),
         true,
         Outcome::name,
         q("Invoice"),
         {q("a"), q("b")}},
        {"marker in mixed case found",
         q("Invoice\nTags:x"),
         true,
         Outcome::name,
         q("Invoice"),
         {q("x")}},
        {"only a tags line", q("TAGS: a, b"), true, Outcome::invalid, {}, {}},
        {"tags line is part of the name without tags",
         q("Invoice\nTAGS: a, b"),
         false,
         Outcome::name,
         q("InvoiceTAGS a, b"),
         {}},
        {"the marker after a NO_CONTENT still means no content",
         q("TAGS: a\nNO_CONTENT"),
         true,
         Outcome::noContent,
         {},
         {}},
        {"90 characters pass", x90, false, Outcome::name, x90, {}},
        {"91 characters fail", x90 + q("y"), false, Outcome::invalid, {}, {}},
        {"90 flags pass: counted as the user sees them",
         repeated(flag, 90),
         false,
         Outcome::name,
         repeated(flag, 90),
         {}},
        {"limit applies to the name before the tags",
         x90 + q("\nTAGS: a"),
         true,
         Outcome::name,
         x90,
         {q("a")}},
        {"wrapped in double quotes",
         q("\"Invoice - Acme\""),
         false,
         Outcome::name,
         q("Invoice - Acme"),
         {}},
        {"wrapped in backticks",
         q("```Invoice - Acme```"),
         false,
         Outcome::name,
         q("Invoice - Acme"),
         {}},
        {"inner apostrophe kept",
         q("It's a 'draft'"),
         false,
         Outcome::name,
         q("It's a 'draft"),
         {}},
        {"forbidden characters removed",
         q("Report: Q1/Q2 2025?"),
         false,
         Outcome::name,
         q("Report Q1Q2 2025"),
         {}},
        {"extension kept", q("Invoice.pdf"), false, Outcome::name, q("Invoice.pdf"), {}},
        {"nothing left after sanitising", q("\"///\""), false, Outcome::invalid, {}, {}},
        {"empty reply", q(" \n\t "), false, Outcome::invalid, {}, {}},
    };
}

}  // namespace

TEST(ReplyParser, Replies) {
    for (const ReplyCase& c : replyCases()) {
        SCOPED_TRACE(c.label);
        // Whatever a row throws fails that row, by its label, and the next rows still run.
        try {
            switch (c.outcome) {
                case Outcome::name: {
                    const NameSuggestion s =
                        ClaudeNameSuggester::parseReply(c.reply, c.includeTags);
                    EXPECT_EQ(s.name, c.name);
                    EXPECT_EQ(s.tags, c.tags);
                    break;
                }
                case Outcome::noContent:
                case Outcome::invalid: {
                    const NameSuggestionError expected =
                        c.outcome == Outcome::noContent ? NameSuggestionError::noReadableContent()
                                                        : NameSuggestionError::invalidResponse();
                    try {
                        ClaudeNameSuggester::parseReply(c.reply, c.includeTags);
                        ADD_FAILURE() << c.label << ": no error";
                    } catch (const NameSuggestionError& e) {
                        EXPECT_TRUE(e == expected);
                    }
                    break;
                }
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.label << ": threw " << e.what();
        } catch (...) {
            ADD_FAILURE() << c.label << ": threw";
        }
    }
}

TEST(ReplyParser, Tags) {
    const QString x30 = repeated(q("t"), 30);
    struct Case {
        QString text;
        QStringList tags;
    };
    const std::vector<Case> cases{
        {q(",,a,,b,"), {q("a"), q("b")}},
        {q("  Hosting \t"), {q("hosting")}},
        {x30 + q(",") + x30 + q("u"), {x30}},
        {q("a, , \u00A0 ,b"), {q("a"), q("b")}},
        {q("STRASSE, Stra\u00DFe"), {q("strasse"), q("stra\u00DFe")}},
        // Full lower-casing, and canonically equal spellings are one tag.
        {q("\u00C9T\u00C9, e\u0301te\u0301"), {q("\u00E9t\u00E9")}},
        {q("a,b,c,d,e,f,g"), {q("a"), q("b"), q("c"), q("d"), q("e")}},
        {q(""), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClaudeNameSuggester::parseTags(c.text), c.tags) << c.text.toStdString();
}

TEST(SanitizeFileName, Table) {
    // Ten characters over the limit of 120, so the cut has something to remove.
    const QString a130 = repeated(q("a"), 130);
    struct Case {
        QString in;
        QString out;
    };
    // The order of steps shows in the results. For "'/'x" the opening quote goes, the slash ends
    // the quote run and is then removed itself, and the second quote stays. Line breaks and tabs
    // vanish without leaving a space, while a run of other white space shrinks to one. A direction
    // override is removed before leading dots are looked for, so it cannot shield one. The control
    // character case is split into several literals because the b of "bell" would otherwise be
    // read as part of the hex escape.
    const std::vector<Case> cases{
        {q("  Invoice  "), q("Invoice")},
        {q("\"'`Invoice`'\""), q("Invoice")},
        // The outer white space goes before the quotes are looked at; a quote run ends at
        // the first other character, even one removed later.
        {q(" `Invoice` "), q("Invoice")},
        {q("'/'x"), q("'x")},
        {q("It's a 'draft'"), q("It's a 'draft")},
        {q("Invoice\nMarch"), q("InvoiceMarch")},
        {q("Invoice\r\n\tMarch"), q("InvoiceMarch")},
        {q("a<b>c:d\"e/f\\g|h?i*j"), q("abcdefghij")},
        {q("Report: Q1/Q2 2025?"), q("Report Q1Q2 2025")},
        {q("tab\x01"
           "bell\x07"
           "esc\x1f"
           "x"),
         q("tabbellescx")},
        {q("a \u00A0\u2003 b"), q("a b")},
        {q("\u2003 Name \u00A0"), q("Name")},
        {q("\"\"''``"), q("")},
        {q("///\\\\"), q("")},
        {q("\n\r\t\x01"), q("")},
        {q("Invoice.pdf"), q("Invoice.pdf")},
        {a130, repeated(q("a"), 120)},
        // The cut leaves a trailing space alone.
        {repeated(q("a"), 119) + q(" bcd"), repeated(q("a"), 119) + q(" ")},
        // Cut in user-perceived characters: never inside a cluster.
        {repeated(q("e\u0301"), 125), repeated(q("e\u0301"), 120)},
        // Bidirectional embeddings, overrides and isolates go: none may turn the shown
        // name, and its extension, around.
        {q("Invoice\u202Efdp.exe"), q("Invoicefdp.exe")},
        {q("\u202A\u202B\u202C\u202D\u202Ex\u2066\u2067\u2068\u2069"), q("x")},
        // Marks that are not controls stay.
        {q("a\u200Eb\u200Fc"), q("a\u200Eb\u200Fc")},
        // No hidden files: leading dots go, with the white space they uncover.
        {q(".bashrc"), q("bashrc")},
        {q(". . report"), q("report")},
        {q("  ...  Minutes .."), q("Minutes ..")},
        {q("..."), q("")},
        {q("\u202E.hidden"), q("hidden")},
        // The cut comes after the dots are gone.
        {q(".") + a130, repeated(q("a"), 120)},
    };
    for (const Case& c : cases) EXPECT_EQ(sanitizeFileName(c.in), c.out) << c.in.toStdString();
}

TEST(SanitizeFileName, ResultObeysItsRules) {
    // Whatever goes in, what comes out never holds a forbidden character, never starts
    // with white space and never exceeds 120 characters.
    const QString nasty =
        q(" \t\". .<x>:/\\|?*\x01 y \u202Ez\u3000 ") + repeated(q("\U0001F600 "), 80);
    const QString out = sanitizeFileName(nasty);
    for (QChar c : out) {
        EXPECT_FALSE(QStringLiteral("<>:\"/\\|?*").contains(c));
        // 0x20 is the space; the control characters removed by the sanitiser lie below it.
        EXPECT_GE(c.unicode(), 0x20);
    }
    // Stops the test here if nothing is left, as front() must not be called on an empty string.
    ASSERT_FALSE(out.isEmpty());
    EXPECT_FALSE(text::isWhiteSpace(out.front().unicode()));
    EXPECT_NE(out.front(), u'.');
    // Counted in visible characters: each emoji takes two code units, so size() may be well above
    // 120.
    EXPECT_LE(text::graphemeCount(out), 120);
}
