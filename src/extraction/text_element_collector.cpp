/*
 * Streams an XML part through the parser and keeps the text of its text-run elements; the start
 * and end handlers toggle one flag that decides whether characters are stored, and a running count
 * ends the parse.
 */
#include "extraction/text_element_collector.h"

#include "extraction/xml_parser.h"
#include "platform/text.h"

namespace orvik {
namespace {

// Grapheme count, with a shortcut for plain ASCII (where every character but a
// CR LF pair is one cluster).
qint64 characterCount(QStringView s) {
    // A carriage return anywhere sends the whole piece to the grapheme count: "a\r\n" has size 3
    // but only 2 clusters.
    for (QChar c : s) {
        if (c.unicode() >= 0x80 || c == u'\r') return text::graphemeCount(s);
    }
    return s.size();
}

}  // namespace

bool TextElementCollector::isTextRunElement(std::string_view name) {
    return name == "t" || name.ends_with(":t");
}

void TextElementCollector::didStartElement(std::string_view qualifiedName) {
    if (!isTextRunElement(qualifiedName)) return;
    isInTextElement_ = true;
    texts_.append(QString());
}

bool TextElementCollector::foundCharacters(QStringView characters) {
    if (!isInTextElement_ || texts_.isEmpty()) return true;
    texts_.last().append(characters);
    // Each piece is counted alone, so a cluster split between two calls counts twice.
    collectedCount_ += characterCount(characters);
    // The piece that crosses the limit stays stored whole; a count of exactly kStopCount still
    // continues.
    return collectedCount_ <= kStopCount;
}

void TextElementCollector::didEndElement(std::string_view qualifiedName) {
    if (isTextRunElement(qualifiedName)) isInTextElement_ = false;
}

bool TextElementCollector::parse(const QByteArray& xml) {
    xml::Handlers handlers;
    handlers.startElement = [this](std::string_view name, const char**) {
        didStartElement(name);
        return true;
    };
    handlers.endElement = [this](std::string_view name) {
        didEndElement(name);
        return true;
    };
    handlers.characters = [this](std::string_view utf8) {
        // Spares the UTF-8 conversion for text that foundCharacters would drop anyway.
        if (!isInTextElement_) return true;
        return foundCharacters(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    };
    return xml::parse(xml, handlers);
}

}  // namespace orvik
