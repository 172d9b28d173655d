/*
 * Derives two facts from a listed file on demand: its icon symbol, taken from the extension alone,
 * and whether it may be renamed, taken from its state.
 */
#include "workflow/file_item.h"

#include "extraction/content_extractor.h"
#include "workflow/path_parts.h"

namespace orvik {

QString FileItem::symbolName() const {
    // Lower-cased first, so that "PDF" and "pdf" get the same symbol.
    const QString ext = PathParts::extension(url).toLower();
    if (ContentExtractor::imageExtensions().contains(ext)) return QStringLiteral("photo");
    if (ContentExtractor::pdfExtensions().contains(ext)) return QStringLiteral("doc.text");
    if (ContentExtractor::officeExtensions().contains(ext)) return QStringLiteral("doc.richtext");
    if (ContentExtractor::textExtensions().contains(ext)) return QStringLiteral("doc.plaintext");
    return QStringLiteral("doc");
}

bool FileItem::isRenamable() const {
    if (!urlIsExact) return false;
    switch (status.kind()) {
        case Status::Kind::pending:
        case Status::Kind::processing:
        case Status::Kind::renamed:
        case Status::Kind::notSupportedYet:
            return false;
        // Covers failed, suggested, alreadyRenamed and noTextFound: there a non-empty suggested
        // name is enough.
        default:
            return !suggestedName.isEmpty();
    }
}

}  // namespace orvik
