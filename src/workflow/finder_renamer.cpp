/*
 * Renames a file by having Finder run a generated AppleScript, and turns the script's outcome into
 * a new path or an exception. The proposed name is cleaned first, then the script looks for a free
 * name and renames within one run. A failed outcome is sorted into a missing permission or a
 * Finder error with a message. The runner is passed in, so the same path through the code works
 * with any ScriptRunner.
 */
#include "workflow/finder_renamer.h"

#include <QStringList>

#include "platform/ui_language_bundle.h"
#include "platform/script_runner.h"
#include "suggestion/sanitize_file_name.h"
#include "workflow/file_renamer.h"
#include "workflow/path_parts.h"

namespace orvik {
namespace {

QString fallbackMessage() {
    return localized(
        QT_TRANSLATE_NOOP3("Orvik", "Finder could not rename the file.",
                           "Fallback error when the Finder rename script fails without a message"));
}

// Makes text fit for an AppleScript string literal. Backslashes go first: a"b becomes a\"b, while
// the other order would double the new backslash and let the quote end the literal.
QString escaped(QString value) {
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'"', QStringLiteral("\\\""));
    return value;
}

// Tells real integers from values QVariant would merely convert: toLongLong also accepts a string
// such as "-1743" or a double.
bool isInteger(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

}  // namespace

// A finder error without a message gets the fallback, looked up once, in the language of that
// moment. A denied permission keeps no message, because its text is looked up each time it is
// asked for.
FinderRenameError::FinderRenameError(Kind kind, const QString& message)
    : kind_(kind), message_(kind == finder && message.isEmpty() ? fallbackMessage() : message) {
    if (kind == automationDenied) message_.clear();
}

QString FinderRenameError::localizedDescription() const {
    if (kind_ == finder) return message_;
    return localized(QT_TRANSLATE_NOOP3(
        "Orvik", "Allow Orvik to control Finder to rename here (Settings ▸ Folders).",
        "Error when the Finder-control (Automation) permission is missing"));
}

namespace FinderRenamer {

// The script tries the plain name, then numbered ones: with "a.txt" taken by another file, base
// "a" and extension "txt" give "a 2.txt". The current name is compared before the exists test, as
// the file itself would otherwise count as a taken name; so a file already called "a 2.txt" keeps
// that name. An empty extension adds no dot.
QString makeScript(const QString& posixPath, const QString& base, const QString& ext) {
    const QStringList lines = {
        QStringLiteral("set posixPath to \"%1\"").arg(escaped(posixPath)),
        QStringLiteral("set theBase to \"%1\"").arg(escaped(base)),
        QStringLiteral("set theExt to \"%1\"").arg(escaped(ext)),
        QStringLiteral("tell application \"Finder\""),
        QStringLiteral("    set theItem to (POSIX file posixPath) as alias"),
        QStringLiteral("    set theContainer to (container of theItem)"),
        QStringLiteral("    set containerPath to POSIX path of (theContainer as alias)"),
        QStringLiteral("    set currentName to (name of theItem) as text"),
        QStringLiteral("    set counter to 0"),
        QStringLiteral("    repeat"),
        QStringLiteral("        set counter to counter + 1"),
        QStringLiteral("        if counter is 1 then"),
        QStringLiteral("            set candidate to theBase"),
        QStringLiteral("        else"),
        QStringLiteral("            set candidate to theBase & \" \" & counter"),
        QStringLiteral("        end if"),
        QStringLiteral(
            "        if theExt is not \"\" then set candidate to candidate & \".\" & theExt"),
        QStringLiteral("        if candidate is currentName then"),
        QStringLiteral("            return posixPath"),
        QStringLiteral("        end if"),
        QStringLiteral("        if not (exists item candidate of theContainer) then"),
        QStringLiteral("            set name of theItem to candidate"),
        QStringLiteral("            return containerPath & candidate"),
        QStringLiteral("        end if"),
        QStringLiteral("        if counter > 99 then error \"Too many files with this name.\""),
        QStringLiteral("    end repeat"),
        QStringLiteral("end tell"),
    };
    return lines.join(u'\n');
}

QString rename(const QString& path, const QString& proposedName, ScriptRunner& runner) {
    const QString base = sanitizeFileName(proposedName);
    if (base.isEmpty()) throw RenameError(RenameError::invalidName);

    const QString ext = PathParts::extension(path);
    const std::optional<ScriptOutcome> outcome = runner.run(makeScript(path, base, ext));
    // No outcome at all is reported with the fallback message.
    if (!outcome) throw FinderRenameError(FinderRenameError::finder);

    if (outcome->failed) {
        // The number is judged before the message, so a denied permission is reported as such even
        // when the script also gave a text. Any other number, or one that is no integer, falls
        // through to the message.
        if (outcome->errorNumber && isInteger(*outcome->errorNumber)) {
            const qlonglong number = outcome->errorNumber->toLongLong();
            if (number == -1743 || number == -1744)
                throw FinderRenameError(FinderRenameError::automationDenied);
        }
        // Only a real string is passed on; an empty one ends up as the fallback in the
        // constructor.
        if (outcome->errorMessage && outcome->errorMessage->typeId() == QMetaType::QString)
            throw FinderRenameError(FinderRenameError::finder, outcome->errorMessage->toString());
        throw FinderRenameError(FinderRenameError::finder);
    }

    // The script's own answer comes first, since it holds any number added to the name, which base
    // does not.
    if (outcome->stringValue && !outcome->stringValue->isEmpty()) return *outcome->stringValue;
    return PathParts::join(PathParts::folder(path), base, ext);
}

QString rename(const QString& path, const QString& proposedName) {
    return rename(path, proposedName, ScriptRunner::standard());
}

}  // namespace FinderRenamer
}  // namespace orvik
