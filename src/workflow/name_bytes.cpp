/*
 * Decides whether a path held as text still leads to the file it was read from. Paths without a
 * replacement character pass at once; otherwise resolve walks down from the root and compares each
 * doubtful component with the raw names in its folder.
 */
#include "workflow/name_bytes.h"

#include <dirent.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace orvik::NameBytes {

// The byte E9 alone decodes to a replacement character, which encodes as EF BF BD, so such a name
// does not come back.
bool roundTrips(std::string_view name) {
    const QByteArray bytes = QByteArray::fromRawData(name.data(), qsizetype(name.size()));
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

TextPath resolve(const QString& path) {
    if (!path.contains(QChar::ReplacementCharacter)) return TextPath::exact;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The bytes of the folders checked so far, each the one its text names.
    QByteArray folder("/");
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        const QByteArray bytes = QFile::encodeName(part);
        if (part.contains(QChar::ReplacementCharacter)) {
            DIR* dir = ::opendir(folder.constData());
            // A missing folder holds nothing to confuse; one that cannot be read leaves the
            // question open, so the cautious answer is given.
            if (!dir)
                return errno == ENOENT || errno == ENOTDIR ? TextPath::exact : TextPath::readsAlike;
            int alike = 0;
            bool exact = false;
            while (const dirent* entry = ::readdir(dir)) {
                const std::string_view name(entry->d_name);
                if (name == std::string_view(bytes.constData(), size_t(bytes.size()))) {
                    exact = true;
                    ++alike;
                } else if (!roundTrips(name) && QFile::decodeName(entry->d_name) == part) {
                    ++alike;
                }
            }
            ::closedir(dir);
            if (alike == 0) return TextPath::exact;  // nothing there to be mistaken
            // Some name decodes to this text, but none has its bytes.
            if (!exact) return TextPath::notUtf8;
            if (alike > 1) return TextPath::readsAlike;
        }
        if (!folder.endsWith('/')) folder += '/';
        folder += bytes;
    }
    return TextPath::exact;
}

}  // namespace orvik::NameBytes
