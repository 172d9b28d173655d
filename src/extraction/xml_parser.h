#pragma once

#include <QByteArray>
#include <functional>
#include <string_view>

namespace orvik::xml {

// The handlers of an event-driven parse. Names come as written, prefix included (no
// namespace processing). A handler answers false to stop the parse.
struct Handlers {
    std::function<bool(std::string_view name, const char** attributes)> startElement;
    std::function<bool(std::string_view name)> endElement;
    std::function<bool(std::string_view utf8)> characters;
};

// Parses `data` with expat. External entities and external DTD subsets are never
// loaded; expat's amplification limits bound internal entity expansion. Answers
// whether the document parsed to its end without error or stop.
bool parse(const QByteArray& data, const Handlers& handlers);

}  // namespace orvik::xml
