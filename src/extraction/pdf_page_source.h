#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace orvik {

// The pages of one document, in order, as the PDF reader walks them: each page's text
// layer and the text recognised on its image.
class PdfPageSource {
public:
    virtual ~PdfPageSource() = default;

    virtual int pageCount() const = 0;
    // The page's text layer ("" when it has none); nullopt when the page cannot be had.
    virtual std::optional<QString> pageText(int index) = 0;
    // The text recognised on the page's image ("" when rendering or recognition fails);
    // nullopt when the page cannot be had.
    virtual std::optional<QString> recognisePage(int index) = 0;

    // The document at `path` read with poppler; null when it is not a readable PDF.
    static std::unique_ptr<PdfPageSource> open(const QString& path);
};

}  // namespace orvik
