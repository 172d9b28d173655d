/*
 * Connects expat's C callbacks to the handlers of the caller. A State on the stack of parse()
 * travels through expat as user data and gives each callback the handlers and the shared stop
 * flag. The data is fed in pieces on the calling thread, so all handlers have run by the time
 * parse() returns.
 */
#include "extraction/xml_parser.h"

#include <expat.h>

#include <algorithm>
#include <limits>

namespace orvik::xml {
namespace {

struct State {
    XML_Parser parser;
    const Handlers* handlers;
    // Expat may still deliver some callbacks after a stop, so each callback tests this first and
    // the caller's handlers hear nothing more.
    bool stopped = false;
};

void stop(State* state) {
    if (state->stopped) return;
    state->stopped = true;
    // XML_FALSE makes the stop final: XML_Parse then reports an error and the loop in parse()
    // ends.
    XML_StopParser(state->parser, XML_FALSE);
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* state = static_cast<State*>(data);
    // Handlers may be left unset; calling an empty std::function would throw.
    if (state->stopped || !state->handlers->startElement) return;
    if (!state->handlers->startElement(name, attributes)) stop(state);
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
    auto* state = static_cast<State*>(data);
    if (state->stopped || !state->handlers->endElement) return;
    if (!state->handlers->endElement(name)) stop(state);
}

void XMLCALL onCharacters(void* data, const XML_Char* text, int length) {
    auto* state = static_cast<State*>(data);
    if (state->stopped || !state->handlers->characters) return;
    if (!state->handlers->characters(std::string_view(text, size_t(length)))) stop(state);
}

}  // namespace

bool parse(const QByteArray& data, const Handlers& handlers) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return false;
    State state{parser, &handlers};
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onCharacters);
    // Expat reads nothing by itself: with no external-entity handler, references to
    // external entities are skipped and no external DTD is fetched.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

    bool ok = true;
    constexpr qsizetype kChunk = 1 << 20;
    const qsizetype size = data.size();
    qsizetype offset = 0;
    // The body runs at least once, so empty input also reaches expat as a final piece and is
    // reported as an error. Input of 2.5 MiB takes three calls of 1, 1 and 0.5 MiB, the last
    // marked as final.
    do {
        const qsizetype length = std::min(kChunk, size - offset);
        const bool last = offset + length >= size;
        if (XML_Parse(parser, data.constData() + offset, int(length),
                      last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            ok = false;
            break;
        }
        offset += length;
    } while (offset < size);
    XML_ParserFree(parser);
    return ok && !state.stopped;
}

}  // namespace orvik::xml
