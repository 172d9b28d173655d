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

    enum class OpenFailure {
        unreadable,      // not a PDF, damaged beyond opening, or locked
        tooLongToRepair  // its cross-reference table is missing or broken, and it is too large
                         // to rebuild the table from
    };

    // The document at `path` read with poppler; null when it cannot be read, and then
    // `failure` (when given) says why.
    static std::unique_ptr<PdfPageSource> open(const QString& path, OpenFailure* failure = nullptr);

    // Without a cross-reference table that the file's end points to, poppler rebuilds the
    // table by reading the whole file, 13 to 22 seconds a gigabyte while the worker cannot
    // be stopped; a file larger than this is not handed to it. 256 MiB take 3.5 to 6 s.
    static constexpr qint64 kMaxRepairedBytes = qint64(256) * 1024 * 1024;
    // For tests: the bound in place of kMaxRepairedBytes; 0 restores it.
    static void setMaxRepairedBytesForTesting(qint64 bytes);
};

}  // namespace orvik
