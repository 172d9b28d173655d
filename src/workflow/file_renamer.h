#pragma once

#include <QString>

#include "platform/error.h"
#include "platform/file_system_error.h"
#include "workflow/file_identity.h"

namespace orvik {

// The errors of both renamers (direct and Finder).
class RenameError : public Error {
public:
    // changedSinceRead: what is at the file's path is not the regular file that was read
    // there (a folder, another file, or a path that now leads elsewhere).
    enum Kind { invalidName, tooManyConflicts, changedSinceRead };

    explicit RenameError(Kind kind) : kind_(kind) {}

    Kind kind() const { return kind_; }
    // Looked up in the interface language each time it is asked for.
    QString localizedDescription() const override;

    bool operator==(const RenameError& other) const { return kind_ == other.kind_; }

private:
    Kind kind_;
};

// Renames a file in its own folder: the cleaned name, the file's own extension, and
// " 2" up to " 99" after the name while a name is taken, the whole name within the 255
// bytes a name may take. No existing file is ever replaced, also when another program
// creates a name at the same moment, and only a regular file is ever moved: the move is
// made relative to the open folder, after checking the entry, never through a link.
namespace FileRenamer {

// The longest name, in bytes, a folder entry may have.
constexpr qsizetype kMaxNameBytes = 255;

// Renames the file `identity` recorded, listed at `path`, in the folder it was found in.
// Returns the new path, in that folder's recorded form (the given one when the cleaned
// name is already the file's name, with nothing moved). Throws RenameError
// (changedSinceRead when the folder or the file is no longer the one recorded), or
// FileSystemError with the system's error; nothing is moved on failure.
QString rename(const QString& path, const QString& proposedName, const FileIdentity& identity);

// The same for the regular file at `path` as it is now, reached without following any
// link (a revert, which has only the path it recorded).
QString rename(const QString& path, const QString& proposedName);

}  // namespace FileRenamer

}  // namespace orvik
