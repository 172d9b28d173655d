#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The second chance for a Word document: a lenient reader that gives what a word
// processor would show even when "word/document.xml" is missing or the archive is
// damaged. It finds the main document through the package relationships and
// content types, walks the local headers when the central directory is broken,
// inflates what is left of a cut-off entry, and takes the body, then headers,
// footers and notes, with paragraphs, breaks and tabs as white space.
namespace orvik::WordFallbackReader {

// The document's text, or none when the bytes hold no Word document part.
std::optional<QString> plainText(const QByteArray& bytes);

}  // namespace orvik::WordFallbackReader
