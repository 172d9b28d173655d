#include "workflow/finder_tags.h"

#include "platform/file_tags.h"

namespace orvik::FinderTags {

void apply(const QStringList& tags, const QString& path) {
    if (tags.isEmpty()) return;
    // Tags that are there but cannot be read are left alone: writing would replace them.
    const std::optional<QStringList> read = FileTags::read(path);
    if (!read) return;
    const QStringList& current = *read;
    QStringList additions;
    for (const QString& tag : tags)
        if (!tag.isEmpty() && !current.contains(tag) && !additions.contains(tag))
            additions.append(tag);
    if (additions.isEmpty()) return;
    // A file system that keeps no tags refuses the write; the rename stands regardless.
    FileTags::write(path, current + additions);
}

}  // namespace orvik::FinderTags
