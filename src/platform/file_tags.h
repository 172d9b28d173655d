#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A file's tag names, kept in the `user.xdg.tags` extended attribute as comma-separated
// UTF-8, the form file managers such as Dolphin read and write.
namespace orvik::FileTags {

inline constexpr const char* kAttributeName = "user.xdg.tags";

// The file's tags in their stored order; an empty list when the attribute is not set;
// absent when the attribute cannot be read (no such file, no xattr support, not UTF-8).
std::optional<QStringList> read(const QString& path);

// Replaces the file's tags. False when the file system refused.
bool write(const QString& path, const QStringList& tags);

}  // namespace orvik::FileTags
