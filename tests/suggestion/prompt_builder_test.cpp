/*
 * Checks, byte for byte, the prompt that ClaudeNameSuggester::buildPrompt produces. The constants
 * hold pieces of the text, and promptCases() joins them in the prompt's order: output rules,
 * language, proper nouns, naming conventions, existing name, tags, metadata, file contents. One
 * test compares each case with its expected bytes, one builds each case twice, and the last looks
 * only at which name a template goes by. A change to the prompt's wording has to be made here as
 * well as in the builder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suggestion/claude_name_suggester.h"

using namespace orvik;

namespace {

// The prompt's texts written out independently of the builder, so that any drift in a
// single character shows up as a failed comparison of bytes.
const std::string intro = R"P(You are renaming a file based on its content.

OUTPUT RULES (strict):
- )P";
// The intro ends in "- ", so this continues a bullet that is already open. It is the variant for
// prompts with tags and allows a second line, where replyRule allows only the filename.
const std::string replyRuleTags =
    R"P(Reply with the proposed filename on the FIRST line, then a SECOND line: TAGS: followed by the tags (see TAGS below). No quotes, no other explanation, no extension, no markdown.)P";
const std::string replyRule =
    R"P(Reply with ONLY the proposed filename. No quotes, no explanation, no extension, no markdown.)P";
// Begins with the line break that ends the reply rule and ends with an open "- " for the closing
// rule, so head() can join the three without adding anything between them.
const std::string rules = R"P(
- Keep the filename under 80 characters.
- Use spaces, dashes, and underscores naturally. No slashes, colons, or other illegal characters.
- If the file is truly blank or unreadable (an empty document, an image with nothing visible), reply with exactly: NO_CONTENT
- NO_CONTENT is a last resort. If ANYTHING is visible or readable — text, a user interface, objects, a scene — you must produce a filename. A screenshot, a photo, a form, a diagram: all of these are nameable content.
- )P";
// Has to agree with the reply rule chosen for the same prompt: paired with the stricter
// closingRule, the model would be told both to write a TAGS line and never to write one.
const std::string closingRuleTags =
    R"P(Never reply with anything other than the filename (optionally followed by its TAGS line) or NO_CONTENT.)P";
const std::string closingRule =
    R"P(Never reply with anything other than a filename or NO_CONTENT.)P";
// The blank lines at both ends belong to this piece: the first separates it from the language
// block, which has no line break at its end, and the last lets the naming conventions follow
// directly.
const std::string properNouns = R"P(

PROPER NOUNS (strict):
- Copy every proper noun (personal names, place names, company/brand names, product names) character-for-character EXACTLY as it appears in the source document.
- Never normalize, reorder, autocorrect, or "fix" the spelling of a name, even if it looks like a typo or an unfamiliar word.
- If a name looks unusual or foreign, that is expected — preserve it verbatim. Before writing a name, verify letter by letter that it matches the source.

)P";
// Split where the name goes, with the quotes around it in the two halves. There is no line break
// after it, because the pieces that can follow bring their own.
const std::string existingNameStart = R"P(- Do not repeat the existing name ")P";
const std::string existingNameEnd = R"P(" verbatim unless it's already well-formed.)P";
// Brings its own blank line in front. The range is written with an en dash, not a hyphen, and
// since bytes are compared, replacing one by the other fails the test.
const std::string tagsBlock = R"P(

TAGS (the second line only):
- 2–4 short, lowercase keyword tags describing the file: topic, document type, vendor or person, year — whatever helps find it later.
- Comma-separated single words or very short phrases. Example: TAGS: invoice, squarespace, hosting, 2025
- Draw tags from the file's real content; never invent them. If you genuinely can't tell, omit the TAGS line.)P";
// Ends right after the heading's line break, so the document's text comes last in the prompt. With
// an empty text the prompt ends at this heading.
const std::string fileContents = R"P(

---
File contents:
)P";
// Used for auto_, where the choice is left to the model: the document's own language, its dominant
// one when mixed, and English for images without text, which would otherwise give it nothing to go
// by.
const std::string languageAuto = R"P(LANGUAGE (CRITICAL):
- Write the filename in the SAME language the document itself is written in: a Dutch document gets a Dutch filename, a Spanish one a Spanish filename, an English one an English filename. Decide from the document's content.
- If the language is mixed or unclear, use the document's dominant language; for images with no readable text, use English.
- Proper nouns (company names, people's names, brand names, product names) stay as written in the source document.
- Dates always use YYYY-MM-DD format.)P";
const std::string fixed1 = R"P(LANGUAGE (CRITICAL):
- Write the filename in )P";
const std::string fixed2 = R"P(. ALL descriptive words must be in )P";
const std::string fixed3 = R"P(, regardless of what language the document itself is in.
- Examples of )P";
const std::string fixed4 = R"P( words to use: )P";
const std::string fixed5 = R"P(.
- Proper nouns (company names, people's names, brand names, product names) stay as written in the source document. Only the descriptive/generic words are translated.
- Dates always use YYYY-MM-DD format.)P";
// Used when no template is chosen. It ends without a line break, so the cases add "\n" before the
// existing-name line.
const std::string defaultConventions = R"P(NAMING CONVENTIONS:
- For invoices/receipts/bills, prefer: "YYYY-MM-DD - Vendor - Description - Amount"
  Example: "2026-05-02 - Leaseweb Canada - Hosting - 5.40 EUR"
- For contracts/legal docs: "YYYY-MM-DD - Type - Party A x Party B"
- For reports/articles: short descriptive title with date if present
- For screenshots and UI images: the app or site and what the screen shows
  Example: "Tidyloom settings - Processing"
- For photos with no obvious subject: brief description of what's shown)P";
const std::string templateStart = R"P(NAMING CONVENTIONS (the user chose the ")P";
const std::string templateAfterName = R"P(" template — follow it strictly):
- Compose the filename EXACTLY as: )P";
const std::string templateAfterPlaceholders = R"P(
  Example: ")P";
const std::string templateAfterExample = R"P("
- Field meanings:
)P";
const std::string templateEnd = R"P(
- If a field genuinely does not appear in the document, leave it out (never invent a value); keep the remaining fields in order.)P";
// Written out in full for each fixed language, so a language's name or sample words that slip into
// another language's block are caught. Dutch is given with its own name in parentheses each time
// it is mentioned.
const std::string dutchBlock = R"P(LANGUAGE (CRITICAL):
- Write the filename in Dutch (Nederlands). ALL descriptive words must be in Dutch (Nederlands), regardless of what language the document itself is in.
- Examples of Dutch (Nederlands) words to use: "Factuur", "Bon", "Foto", "Contract", "Rapport", "Offerte", "Overzicht".
- Proper nouns (company names, people's names, brand names, product names) stay as written in the source document. Only the descriptive/generic words are translated.
- Dates always use YYYY-MM-DD format.)P";
// Same wording as the Dutch block with the Spanish name and sample words. The name contains a
// non-ASCII letter, so it also checks that the text survives the conversion to UTF-8.
const std::string spanishBlock = R"P(LANGUAGE (CRITICAL):
- Write the filename in Spanish (Español). ALL descriptive words must be in Spanish (Español), regardless of what language the document itself is in.
- Examples of Spanish (Español) words to use: "Factura", "Recibo", "Foto", "Contrato", "Informe", "Presupuesto", "Extracto".
- Proper nouns (company names, people's names, brand names, product names) stay as written in the source document. Only the descriptive/generic words are translated.
- Dates always use YYYY-MM-DD format.)P";
// English has no second name in parentheses, unlike the other two fixed languages.
const std::string englishBlock = R"P(LANGUAGE (CRITICAL):
- Write the filename in English. ALL descriptive words must be in English, regardless of what language the document itself is in.
- Examples of English words to use: "Invoice", "Receipt", "Photo", "Contract", "Report", "Quote", "Statement".
- Proper nouns (company names, people's names, brand names, product names) stay as written in the source document. Only the descriptive/generic words are translated.
- Dates always use YYYY-MM-DD format.)P";
// The one expectation written as a whole and not joined from pieces, so a wrong order or a lost
// line break in the joining helpers cannot go unnoticed. The document's text ends the prompt with
// no line break after it.
const std::string wholePlainEnglish = R"P(You are renaming a file based on its content.

OUTPUT RULES (strict):
- Reply with ONLY the proposed filename. No quotes, no explanation, no extension, no markdown.
- Keep the filename under 80 characters.
- Use spaces, dashes, and underscores naturally. No slashes, colons, or other illegal characters.
- If the file is truly blank or unreadable (an empty document, an image with nothing visible), reply with exactly: NO_CONTENT
- NO_CONTENT is a last resort. If ANYTHING is visible or readable — text, a user interface, objects, a scene — you must produce a filename. A screenshot, a photo, a form, a diagram: all of these are nameable content.
- Never reply with anything other than a filename or NO_CONTENT.

LANGUAGE (CRITICAL):
- Write the filename in English. ALL descriptive words must be in English, regardless of what language the document itself is in.
- Examples of English words to use: "Invoice", "Receipt", "Photo", "Contract", "Report", "Quote", "Statement".
- Proper nouns (company names, people's names, brand names, product names) stay as written in the source document. Only the descriptive/generic words are translated.
- Dates always use YYYY-MM-DD format.

PROPER NOUNS (strict):
- Copy every proper noun (personal names, place names, company/brand names, product names) character-for-character EXACTLY as it appears in the source document.
- Never normalize, reorder, autocorrect, or "fix" the spelling of a name, even if it looks like a typo or an unfamiliar word.
- If a name looks unusual or foreign, that is expected — preserve it verbatim. Before writing a name, verify letter by letter that it matches the source.

NAMING CONVENTIONS:
- For invoices/receipts/bills, prefer: "YYYY-MM-DD - Vendor - Description - Amount"
  Example: "2026-05-02 - Leaseweb Canada - Hosting - 5.40 EUR"
- For contracts/legal docs: "YYYY-MM-DD - Type - Party A x Party B"
- For reports/articles: short descriptive title with date if present
- For screenshots and UI images: the app or site and what the screen shows
  Example: "Tidyloom settings - Processing"
- For photos with no obvious subject: brief description of what's shown
- Do not repeat the existing name "scan_0001" verbatim unless it's already well-formed.

---
File contents:
Invoice 2025-12-17 Squarespace total 174.24 EUR)P";

// Each field of the template appears three times in the same order: as a placeholder, as a sample
// value in the example, and as a line of its own under the field meanings. For date, vendor and
// amount that gives three lines of meanings.
const std::string invoiceBlock =
    R"P(NAMING CONVENTIONS (the user chose the "Invoice" template — follow it strictly):
- Compose the filename EXACTLY as: YYYY-MM-DD - Vendor - Amount
  Example: "2025-12-17 - Squarespace - 174.24 EUR"
- Field meanings:
  YYYY-MM-DD = the document's date in YYYY-MM-DD format
  Vendor = the company/vendor (or store) name, exactly as written in the document
  Amount = the total amount including currency (e.g. 174.24 EUR)
- If a field genuinely does not appear in the document, leave it out (never invent a value); keep the remaining fields in order.)P";

// Only the example follows the chosen language, with "Contrato" for the type. The template's name,
// the placeholders and the field meanings stay English, because they are instructions to the model
// and not part of a filename.
const std::string contractSpanishBlock =
    R"P(NAMING CONVENTIONS (the user chose the "Contract" template — follow it strictly):
- Compose the filename EXACTLY as: YYYY-MM-DD - Type - Party A x Party B
  Example: "2025-12-17 - Contrato - Acme x Jansen"
- Field meanings:
  YYYY-MM-DD = the document's date in YYYY-MM-DD format
  Type = the kind of document (contract, agreement, offer, …)
  Party A x Party B = the parties involved, joined with " x "
- If a field genuinely does not appear in the document, leave it out (never invent a value); keep the remaining fields in order.)P";

// A user template without a name is called "Custom". With auto_ the example uses the English
// sample title, and the fields keep the template's order, title before vendor, though
// allTemplateFields has vendor first.
const std::string customTitleVendorAutoBlock =
    R"P(NAMING CONVENTIONS (the user chose the "Custom" template — follow it strictly):
- Compose the filename EXACTLY as: Title - Vendor
  Example: "Annual report - Squarespace"
- Field meanings:
  Title = a short descriptive title for the document
  Vendor = the company/vendor (or store) name, exactly as written in the document
- If a field genuinely does not appear in the document, leave it out (never invent a value); keep the remaining fields in order.)P";

// Written with escapes: the placeholder line ends in a space.
const std::string emptyNamedNoFieldsBlock =
    "NAMING CONVENTIONS (the user chose the \"\" template \u2014 follow it strictly):\n"
    "- Compose the filename EXACTLY as: \n"
    "  Example: \"\"\n"
    "- Field meanings:\n"
    "\n"
    "- If a field genuinely does not appear in the document, leave it out (never invent a "
    "value); keep the remaining fields in order.";

// The name goes in as it is, without escaping, so a name that contains double quotes appears with
// them inside the outer pair.
std::string existingName(const std::string& name) {
    return existingNameStart + name + existingNameEnd;
}

// The tags flag swaps exactly two sentences, the reply rule and the closing rule. The result ends
// in a blank line, so a language block can be added directly.
std::string head(bool tags) {
    return intro + (tags ? replyRuleTags : replyRule) + rules +
           (tags ? closingRuleTags : closingRule) + "\n\n";
}

// Returns a reference into the list that builtIns() gives, so that list has to outlive the call;
// copy the result before changing it.
const NameTemplate& builtIn(const char* id) {
    for (const NameTemplate& t : NameTemplate::builtIns())
        if (t.id == QLatin1String(id)) return t;
    // An unknown id is a mistake in the test itself, so it stops here instead of leading to a
    // confusing comparison of prompts.
    throw std::logic_error("no such built-in");
}

std::string repeated(const std::string& unit, int times) {
    std::string out;
    // Counts units, not bytes: eighty times the combining "e" below gives 80 characters in 160
    // code units and 240 bytes, which separates a limit on characters from one on code units or
    // bytes.
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// One call of buildPrompt with its expected result. The texts are std::string so that the
// expectation is plain UTF-8 bytes and does not itself pass through QString.
struct PromptCase {
    const char* label;
    std::string originalName;
    FilenameLanguage language;
    // Missing for an image, which leaves the file contents section out. Present but empty is a
    // different case: the section's heading is still written.
    std::optional<std::string> text;
    std::optional<NameTemplate> nameTemplate;
    // Missing and empty give the same prompt here, with no metadata part at all, unlike text.
    std::optional<std::string> metadata;
    bool includeTags;
    std::string expected;
};

// Keeps a missing value missing. Turning it into an empty string would add the file contents
// heading to the prompts for images.
std::optional<QString> toQ(const std::optional<std::string>& s) {
    if (!s) return std::nullopt;
    return QString::fromStdString(*s);
}

// "e" followed by a combining acute accent: one user-perceived character, two code
// units, three bytes.
const std::string eAcute = "e\u0301";

// Being a function, this asks for the built-in templates only when a test runs, and not during
// static initialization, whose order between translation units is not fixed.
std::vector<PromptCase> promptCases() {
    using F = TemplateField;
    const std::string text = "Invoice 2025-12-17 Squarespace total 174.24 EUR";
    // Two lines on purpose: metadata is inserted as it stands after a blank line, with its inner
    // line break kept.
    const std::string metadata = "Date taken: 2025-06-01 14:03\nCamera: FUJIFILM X100V";
    // The name limit is 80 user-perceived characters: 80 still get the existing-name line, 81 do
    // not. Without that line the "\n" after the conventions remains, so the tags block, which
    // opens with a blank line of its own, follows with one extra line break. Metadata comes after
    // the tags and before the file contents, as the last case shows for a prompt that has both
    // metadata and text.
    return {
        {"plain text, English, no template, no tags", "scan_0001", FilenameLanguage::english, text,
         std::nullopt, std::nullopt, false, wholePlainEnglish},
        {"image with metadata, Dutch, built-in invoice, tags", "IMG_2041", FilenameLanguage::dutch,
         std::nullopt, builtIn("invoice"), metadata, true,
         head(true) + dutchBlock + properNouns + invoiceBlock + "\n" + existingName("IMG_2041") +
             tagsBlock + "\n\n" + metadata},
        {"image with empty metadata, Spanish, nameless user template, no tags", "Foto",
         FilenameLanguage::spanish, std::nullopt,
         NameTemplate{"5C0F6B1E-2D7A-4C52-9E0B-6A7C1D2E3F40", std::nullopt, {F::title, F::vendor}},
         std::string(), false,
         head(false) + spanishBlock + properNouns +
             R"P(NAMING CONVENTIONS (the user chose the "Custom" template — follow it strictly):
- Compose the filename EXACTLY as: Title - Vendor
  Example: "Informe anual - Squarespace"
- Field meanings:
  Title = a short descriptive title for the document
  Vendor = the company/vendor (or store) name, exactly as written in the document
- If a field genuinely does not appear in the document, leave it out (never invent a value); keep the remaining fields in order.)P" +
             "\n" + existingName("Foto")},
        {"image without metadata, auto, template with no fields and an empty name, tags",
         "screenshot", FilenameLanguage::auto_, std::nullopt, NameTemplate{"U1", QString(), {}},
         std::nullopt, true,
         head(true) + languageAuto + properNouns + emptyNamedNoFieldsBlock + "\n" +
             existingName("screenshot") + tagsBlock},
        {"empty text, Spanish, built-in contract, no tags", "contract", FilenameLanguage::spanish,
         std::string(), builtIn("contract"), std::nullopt, false,
         head(false) + spanishBlock + properNouns + contractSpanishBlock + "\n" +
             existingName("contract") + fileContents},
        {"text, auto, nameless user template, tags", "report", FilenameLanguage::auto_, text,
         NameTemplate{"U2", std::nullopt, {F::title, F::vendor}}, std::nullopt, true,
         head(true) + languageAuto + properNouns + customTitleVendorAutoBlock + "\n" +
             existingName("report") + tagsBlock + fileContents + text},
        {"name of exactly 80 characters gets the existing-name line", repeated(eAcute, 80),
         FilenameLanguage::english, text, std::nullopt, std::nullopt, false,
         head(false) + englishBlock + properNouns + defaultConventions + "\n" +
             existingName(repeated(eAcute, 80)) + fileContents + text},
        {"name of 81 characters gets none", repeated(eAcute, 81), FilenameLanguage::english, text,
         std::nullopt, std::nullopt, true,
         head(true) + englishBlock + properNouns + defaultConventions + "\n" + tagsBlock +
             fileContents + text},
        {"a double quote in the name is kept", "Offer \"final\" v2", FilenameLanguage::dutch, text,
         std::nullopt, std::string("Camera: X"), false,
         head(false) + dutchBlock + properNouns + defaultConventions + "\n" +
             existingName("Offer \"final\" v2") + "\n\nCamera: X" + fileContents + text},
    };
}

}  // namespace

TEST(PromptBuilder, GoldenPrompts) {
    for (const PromptCase& c : promptCases()) {
        // Names the case in a failure, since the comparison prints two whole prompts that look
        // much alike.
        SCOPED_TRACE(c.label);
        const QString prompt = ClaudeNameSuggester::buildPrompt(
            QString::fromStdString(c.originalName), c.language, toQ(c.text), c.nameTemplate,
            toQ(c.metadata), c.includeTags);
        // Compared as UTF-8 with an explicit size, so the full length counts. Bytes also reveal
        // normalization: "e" with a combining accent takes three bytes, the single precomposed
        // letter two, though both look the same.
        const QByteArray bytes = prompt.toUtf8();
        EXPECT_EQ(std::string(bytes.constData(), bytes.size()), c.expected);
    }
}

TEST(PromptBuilder, SameInputsGiveSameBytes) {
    for (const PromptCase& c : promptCases()) {
        const auto build = [&c] {
            return ClaudeNameSuggester::buildPrompt(QString::fromStdString(c.originalName),
                                                    c.language, toQ(c.text), c.nameTemplate,
                                                    toQ(c.metadata), c.includeTags)
                .toUtf8();
        };
        // Two separate builds from equal inputs. Anything that varies between calls, such as the
        // current time or the iteration order of a hash, would show up as a difference.
        EXPECT_EQ(build(), build()) << c.label;
    }
}

TEST(PromptBuilder, TemplateNameInPrompt) {
    // The prompt names a template by its own name first, even a built-in one, and never
    // says "Untitled".
    struct Case {
        NameTemplate nameTemplate;
        const char* shown;
    };
    // A copy, so the new name does not reach the built-in list that the other cases read.
    NameTemplate namedInvoice = builtIn("invoice");
    namedInvoice.name = QStringLiteral("Bills");
    // Four outcomes: a built-in without a name of its own goes by its built-in name, an own name
    // replaces even that, an empty name is printed as empty quotes, and a missing one on a user
    // template becomes "Custom". displayName() differs on two of these: it puts the built-in name
    // first, and it shows an empty name as "Untitled".
    const std::vector<Case> cases{
        {builtIn("contract"), "\"Contract\" template"},
        {builtIn("receipt"), "\"Receipt\" template"},
        {builtIn("document"), "\"Document\" template"},
        {namedInvoice, "\"Bills\" template"},
        {NameTemplate{"X", QString(), {TemplateField::date}}, "\"\" template"},
        {NameTemplate{"X", std::nullopt, {TemplateField::date}}, "\"Custom\" template"},
    };
    for (const Case& c : cases) {
        const QString prompt = ClaudeNameSuggester::buildPrompt(
            QStringLiteral("a"), FilenameLanguage::english, QStringLiteral("t"), c.nameTemplate,
            std::nullopt, false);
        // Looks only for the phrase with the name, because the wording around it is already
        // compared in full by the golden prompts.
        EXPECT_TRUE(
            prompt.contains(QStringLiteral("the user chose the ") + QString::fromUtf8(c.shown)))
            << c.shown;
        // Fails if the builder takes the name from displayName(), which gives "Untitled" for the
        // last two cases.
        EXPECT_FALSE(prompt.contains(QStringLiteral("Untitled")));
    }
}
