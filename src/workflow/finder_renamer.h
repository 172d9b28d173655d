#pragma once

#include <QString>

#include "platform/error.h"

namespace orvik {

class ScriptRunner;

// The errors of the Finder renamer (it also throws RenameError::invalidName).
class FinderRenameError : public Error {
public:
    enum Kind { finder, automationDenied };

    // `finder` carries the script's own error text; without one (or for a script that
    // could not be created) it carries the localized "Finder could not rename the file.".
    explicit FinderRenameError(Kind kind, const QString& message = {});

    Kind kind() const { return kind_; }
    // The payload of `finder` (empty for automationDenied).
    QString message() const { return message_; }
    QString localizedDescription() const override;

private:
    Kind kind_;
    QString message_;
};

// Renaming through Finder by a script that picks a free name in the file's folder.
namespace FinderRenamer {

// The script text for a file's POSIX path, the new base name and the extension (possibly
// empty); the three values are escaped for the script's string literals.
QString makeScript(const QString& posixPath, const QString& base, const QString& ext);

// Renames through `runner` and returns the new path. Throws RenameError::invalidName or
// FinderRenameError.
QString rename(const QString& path, const QString& proposedName, ScriptRunner& runner);
// The same with the platform's runner (on Linux it can create no script).
QString rename(const QString& path, const QString& proposedName);

}  // namespace FinderRenamer

}  // namespace orvik
