/*
 * Assembles the text that asks the model for a filename. buildPrompt grows one string from top to
 * bottom: fixed rules, language, proper nouns, naming conventions, the existing name, then the
 * optional tags, metadata and document text. The fixed pieces carry their own line breaks and
 * half-open bullets, so a piece reads correctly only between the neighbours it is appended to. Two
 * helpers fill in the blocks that depend on the language and the template; no state is kept here
 * between calls.
 */
#include <QStringList>

#include "platform/text.h"
#include "suggestion/claude_name_suggester.h"

namespace orvik {
namespace {

// The prompt's fixed texts. They are the whole contract with the model (the reply
// parser relies on them), so every character, the typographic ones included, matters.
constexpr char16_t kIntro[] =
    u"You are renaming a file based on its content.\n"
    u"\n"
    u"OUTPUT RULES (strict):\n"
    u"- ";

// parseReply searches for "TAGS:" in any letter case and takes what precedes it as the name, so
// the filename has to come first.
constexpr char16_t kReplyRuleTags[] =
    u"Reply with the proposed filename on the FIRST line, then a SECOND line: TAGS: followed by "
    u"the tags (see TAGS below). No quotes, no other explanation, no extension, no markdown.";

constexpr char16_t kReplyRule[] =
    u"Reply with ONLY the proposed filename. No quotes, no explanation, no extension, no markdown.";

// The leading newline ends the reply rule, and the trailing "- " opens the bullet that the closing
// rule completes. Asking for 80 leaves slack, as parseReply rejects a name only above 90
// graphemes. It matches NO_CONTENT case-sensitively anywhere in the reply, so the word must stay
// identical in both places.
constexpr char16_t kRules[] =
    u"\n"
    u"- Keep the filename under 80 characters.\n"
    u"- Use spaces, dashes, and underscores naturally. No slashes, colons, or other illegal "
    u"characters.\n"
    u"- If the file is truly blank or unreadable (an empty document, an image with nothing "
    u"visible), reply with exactly: NO_CONTENT\n"
    u"- NO_CONTENT is a last resort. If ANYTHING is visible or readable — text, a user interface, "
    u"objects, a scene — you must produce a filename. A screenshot, a photo, a form, a diagram: "
    u"all of these are nameable content.\n"
    u"- ";

constexpr char16_t kClosingRuleTags[] =
    u"Never reply with anything other than the filename (optionally followed by its TAGS line) or "
    u"NO_CONTENT.";

constexpr char16_t kClosingRule[] =
    u"Never reply with anything other than a filename or NO_CONTENT.";

constexpr char16_t kProperNouns[] =
    u"\n"
    u"\n"
    u"PROPER NOUNS (strict):\n"
    u"- Copy every proper noun (personal names, place names, company/brand names, product names) "
    u"character-for-character EXACTLY as it appears in the source document.\n"
    u"- Never normalize, reorder, autocorrect, or \"fix\" the spelling of a name, even if it looks "
    u"like a typo or an unfamiliar word.\n"
    u"- If a name looks unusual or foreign, that is expected — preserve it verbatim. Before "
    u"writing a name, verify letter by letter that it matches the source.\n"
    u"\n";

constexpr char16_t kExistingNameStart[] = u"- Do not repeat the existing name \"";

constexpr char16_t kExistingNameEnd[] = u"\" verbatim unless it's already well-formed.";

// parseTags splits at commas and keeps at most 5 tags of up to 30 graphemes, so one tag more than
// the 2–4 asked for still survives. A reply without the TAGS line gives an empty tag list.
constexpr char16_t kTagsBlock[] =
    u"\n"
    u"\n"
    u"TAGS (the second line only):\n"
    u"- 2–4 short, lowercase keyword tags describing the file: topic, document type, vendor or "
    u"person, year — whatever helps find it later.\n"
    u"- Comma-separated single words or very short phrases. Example: TAGS: invoice, squarespace, "
    u"hosting, 2025\n"
    u"- Draw tags from the file's real content; never invent them. If you genuinely can't tell, "
    u"omit the TAGS line.";

constexpr char16_t kFileContents[] =
    u"\n"
    u"\n"
    u"---\n"
    u"File contents:\n";

constexpr char16_t kLanguageAuto[] =
    u"LANGUAGE (CRITICAL):\n"
    u"- Write the filename in the SAME language the document itself is written in: a Dutch "
    u"document gets a Dutch filename, a Spanish one a Spanish filename, an English one an English "
    u"filename. Decide from the document's content.\n"
    u"- If the language is mixed or unclear, use the document's dominant language; for images with "
    u"no readable text, use English.\n"
    u"- Proper nouns (company names, people's names, brand names, product names) stay as written "
    u"in the source document.\n"
    u"- Dates always use YYYY-MM-DD format.";

// The five fixed-language pieces interleave with the language name, used three times, and the word
// list, used once. Punctuation around an inserted value belongs to the pieces.
constexpr char16_t kLanguageFixed1[] =
    u"LANGUAGE (CRITICAL):\n"
    u"- Write the filename in ";

constexpr char16_t kLanguageFixed2[] = u". ALL descriptive words must be in ";

constexpr char16_t kLanguageFixed3[] =
    u", regardless of what language the document itself is in.\n"
    u"- Examples of ";

constexpr char16_t kLanguageFixed4[] = u" words to use: ";

constexpr char16_t kLanguageFixed5[] =
    u".\n"
    u"- Proper nouns (company names, people's names, brand names, product names) stay as written "
    u"in the source document. Only the descriptive/generic words are translated.\n"
    u"- Dates always use YYYY-MM-DD format.";

constexpr char16_t kDutchWords[] =
    u"\"Factuur\", \"Bon\", \"Foto\", \"Contract\", \"Rapport\", \"Offerte\", \"Overzicht\"";

constexpr char16_t kSpanishWords[] =
    u"\"Factura\", \"Recibo\", \"Foto\", \"Contrato\", \"Informe\", \"Presupuesto\", \"Extracto\"";

constexpr char16_t kEnglishWords[] =
    u"\"Invoice\", \"Receipt\", \"Photo\", \"Contract\", \"Report\", \"Quote\", \"Statement\"";

constexpr char16_t kDefaultConventions[] =
    u"NAMING CONVENTIONS:\n"
    u"- For invoices/receipts/bills, prefer: \"YYYY-MM-DD - Vendor - Description - Amount\"\n"
    u"  Example: \"2026-05-02 - Leaseweb Canada - Hosting - 5.40 EUR\"\n"
    u"- For contracts/legal docs: \"YYYY-MM-DD - Type - Party A x Party B\"\n"
    u"- For reports/articles: short descriptive title with date if present\n"
    u"- For screenshots and UI images: the app or site and what the screen shows\n"
    u"  Example: \"Tidyloom settings - Processing\"\n"
    u"- For photos with no obvious subject: brief description of what's shown";

constexpr char16_t kTemplateStart[] = u"NAMING CONVENTIONS (the user chose the \"";

constexpr char16_t kTemplateAfterName[] =
    u"\" template — follow it strictly):\n"
    u"- Compose the filename EXACTLY as: ";

constexpr char16_t kTemplateAfterPlaceholders[] =
    u"\n"
    u"  Example: \"";

constexpr char16_t kTemplateAfterExample[] =
    u"\"\n"
    u"- Field meanings:\n";

constexpr char16_t kTemplateEnd[] =
    u"\n"
    u"- If a field genuinely does not appear in the document, leave it out (never invent a value); "
    u"keep the remaining fields in order.";

// Counted in graphemes and inclusive: a name of 80 is quoted, one of 81 gets no line at all.
constexpr qsizetype kExistingNameLimit = 80;

void appendLanguageBlock(QString& prompt, FilenameLanguage language) {
    if (language == FilenameLanguage::auto_) {
        prompt += kLanguageAuto;
        return;
    }
    // English is the fallback for every value not tested below, so a language added to the enum
    // needs its own branch here, or the prompt will demand English.
    const char16_t* name = u"English";
    const char16_t* words = kEnglishWords;
    if (language == FilenameLanguage::dutch) {
        name = u"Dutch (Nederlands)";
        words = kDutchWords;
    } else if (language == FilenameLanguage::spanish) {
        name = u"Spanish (Espa\u00F1ol)";
        words = kSpanishWords;
    }
    QString block;
    block.reserve(379);
    block += kLanguageFixed1;
    block += name;
    block += kLanguageFixed2;
    block += name;
    block += kLanguageFixed3;
    block += name;
    block += kLanguageFixed4;
    block += words;
    block += kLanguageFixed5;
    prompt += block;
}

// The name the prompt gives a template: never the views' "Untitled", never translated.
QString promptName(const NameTemplate& nameTemplate) {
    // The template's own name wins even when its id is a built-in one; the table is consulted just
    // for templates without a name.
    if (nameTemplate.name) return *nameTemplate.name;
    const auto builtIn = NameTemplate::builtInNames().constFind(nameTemplate.id);
    if (builtIn != NameTemplate::builtInNames().constEnd()) return *builtIn;
    return QStringLiteral("Custom");
}

void appendTemplateBlock(QString& prompt, const NameTemplate& nameTemplate,
                         FilenameLanguage language) {
    QStringList placeholders;
    QStringList meanings;
    // One pass fills both lists, so placeholders and meanings share the template's field order.
    // Date and vendor, for example, join to "YYYY-MM-DD - Vendor", followed later by one meaning
    // line for each.
    for (TemplateField field : nameTemplate.fields) {
        placeholders.append(placeholder(field));
        meanings.append(QStringLiteral("  ") + placeholder(field) + QStringLiteral(" = ") +
                        promptMeaning(field));
    }
    QString block;
    block.reserve(281);
    block += kTemplateStart;
    block += promptName(nameTemplate);
    block += kTemplateAfterName;
    block += placeholders.join(QStringLiteral(" - "));
    block += kTemplateAfterPlaceholders;
    // Built from the same field list, so the sample shows the very order the placeholders demand.
    block += exampleFilename(language, nameTemplate.fields);
    block += kTemplateAfterExample;
    block += meanings.join(QLatin1Char('\n'));
    block += kTemplateEnd;
    prompt += block;
}

}  // namespace

// includeTags switches three pieces that must agree: the reply rule, the closing rule and the tags
// block. It also has to match the value later given to parseReply, which with false would leave a
// TAGS line in the name.
QString ClaudeNameSuggester::buildPrompt(const QString& originalName, FilenameLanguage language,
                                         const std::optional<QString>& text,
                                         const std::optional<NameTemplate>& nameTemplate,
                                         const std::optional<QString>& metadata, bool includeTags) {
    QString prompt;
    prompt.reserve(1043);
    prompt += kIntro;
    prompt += includeTags ? kReplyRuleTags : kReplyRule;
    prompt += kRules;
    prompt += includeTags ? kClosingRuleTags : kClosingRule;
    prompt += u"\n\n";
    appendLanguageBlock(prompt, language);
    prompt += kProperNouns;
    if (nameTemplate)
        appendTemplateBlock(prompt, *nameTemplate, language);
    else
        prompt += kDefaultConventions;
    // Both convention blocks end without a newline; this one lets the existing-name line read as
    // their last bullet.
    prompt += u"\n";
    if (text::graphemeCount(originalName) <= kExistingNameLimit) {
        QString line;
        line.reserve(80);
        line += kExistingNameStart;
        line += originalName;
        line += kExistingNameEnd;
        prompt += line;
    }
    if (includeTags) prompt += kTagsBlock;
    // Empty metadata is treated like none, so it adds no stray blank lines.
    if (metadata && !metadata->isEmpty()) {
        prompt += u"\n\n";
        prompt += *metadata;
    }
    // Text counts as soon as it is present, so even an empty string gets the heading. It goes
    // last, which keeps all instructions ahead of the document's own words.
    if (text) {
        prompt += kFileContents;
        prompt += *text;
    }
    return prompt;
}

}  // namespace orvik
