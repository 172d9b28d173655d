#pragma once

#include <QString>

#include "platform/error.h"
#include "platform/file_system_error.h"

namespace orvik {

// The errors of both renamers (direct and Finder).
class RenameError : public Error {
public:
    enum Kind { invalidName, tooManyConflicts };

    explicit RenameError(Kind kind) : kind_(kind) {}

    Kind kind() const { return kind_; }
    // Looked up in the interface language each time it is asked for.
    QString localizedDescription() const override;

    bool operator==(const RenameError& other) const { return kind_ == other.kind_; }

private:
    Kind kind_;
};

// Renames a file in its own folder: the cleaned name, the file's own extension, and
// " 2" up to " 99" after the name while a name is taken. No existing file is ever
// replaced, also when another program creates a name at the same moment.
namespace FileRenamer {

// Returns the new path (the given one when the cleaned name is already the file's name,
// with nothing moved). Throws RenameError, or FileSystemError with the system's error
// when the move fails; nothing is moved on failure.
QString rename(const QString& path, const QString& proposedName);

}  // namespace FileRenamer

}  // namespace orvik
