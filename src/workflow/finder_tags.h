#pragma once

#include <QString>
#include <QStringList>

// The tags written to a renamed file.
namespace orvik::FinderTags {

// Adds the tags the file does not carry yet after its present ones, in the given order;
// existing tags are never removed or reordered, so nothing is written when the present
// tags cannot be read. Never fails: a file system that keeps no tags leaves the file as it
// is.
void apply(const QStringList& tags, const QString& path);

}  // namespace orvik::FinderTags
