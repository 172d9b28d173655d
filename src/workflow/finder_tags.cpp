#include "workflow/finder_tags.h"

#include <cerrno>

#include "platform/file_system_error.h"
#include "platform/file_tags.h"
#include "workflow/logging.h"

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
    if (FileTags::write(path, current + additions)) return;
    const int refusal = errno;
    if (refusal == ENOTSUP)
        qCDebug(workflowLog) << "the file system keeps no tags";
    else
        qCWarning(workflowLog).noquote()
            << "tags not written:" << FileSystemError(refusal).localizedDescription();
}

}  // namespace orvik::FinderTags
