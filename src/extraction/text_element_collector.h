#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <string_view>

namespace orvik {

// Collects the character data of every text-run element of an Office Open XML part:
// an element whose name, prefix included, is "t" or ends in ":t" (w:t, a:t, t). One
// fresh instance per part; stops its parser once more than 12,000 characters are in.
class TextElementCollector {
public:
    static constexpr qint64 kStopCount = 12000;

    // One entry per text-run element met, in document order.
    const QStringList& texts() const { return texts_; }
    bool isInTextElement() const { return isInTextElement_; }
    qint64 collectedCount() const { return collectedCount_; }

    // The parser's delegate calls. foundCharacters answers false when the parser
    // should stop.
    void didStartElement(std::string_view qualifiedName);
    bool foundCharacters(QStringView characters);
    void didEndElement(std::string_view qualifiedName);

    // Runs a non-namespace-aware parser over `xml` with this collector as its
    // delegate. What was collected before an error or the stop is kept; answers
    // whether the document parsed to its end.
    bool parse(const QByteArray& xml);

    static bool isTextRunElement(std::string_view qualifiedName);

private:
    QStringList texts_;
    bool isInTextElement_ = false;
    qint64 collectedCount_ = 0;
};

}  // namespace orvik
