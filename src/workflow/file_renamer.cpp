#include "workflow/file_renamer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/ui_language_bundle.h"
#include "suggestion/sanitize_file_name.h"
#include "workflow/path_parts.h"

namespace orvik {

QString RenameError::localizedDescription() const {
    switch (kind_) {
        case invalidName:
            return localized(QT_TRANSLATE_NOOP3(
                "Orvik", "Not a valid file name.",
                "Error when a (possibly user-edited) filename is empty or illegal"));
        case tooManyConflicts:
            return localized(
                QT_TRANSLATE_NOOP3("Orvik", "Too many files with this name.",
                                   "Error when no free conflict-numbered filename is available"));
        case changedSinceRead:
            return localized(QT_TRANSLATE_NOOP3(
                "Orvik", "The file changed after it was read.",
                "Error when the file at a listed path was replaced, or its folder moved, after "
                "it was read, so nothing is renamed"));
    }
    return QString();
}

namespace FileRenamer {
namespace {

constexpr int kMaxCandidates = 99;

// Names compared without letter case and diacritics, as a file system that does not
// tell them apart sees them.
QString folded(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) out.append(c);
    return out.toCaseFolded();
}

std::optional<struct stat> statAt(int folder, const QByteArray& name) {
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return st;
}

enum class Move { done, taken };

// Moves without ever replacing what is at `to`: a name taken meanwhile is reported as
// taken, so the caller tries the next number.
Move moveNoReplace(int folder, const QByteArray& from, const QByteArray& to) {
    if (::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0)
        return Move::done;
    int error = errno;
    if (error == EINVAL) {
        // A file system without the flag: a hard link fails just as surely on a taken name.
        if (::linkat(folder, from.constData(), folder, to.constData(), 0) == 0) {
            if (::unlinkat(folder, from.constData(), 0) == 0) return Move::done;
            error = errno;
            ::unlinkat(folder, to.constData(), 0);
            throw FileSystemError(error);
        }
        error = errno;
        // No hard links here either: report the missing flag rather than a refusal.
        if (error == EPERM || error == EOPNOTSUPP || error == EMLINK) error = EINVAL;
    }
    if (error == EEXIST || error == ENOTEMPTY) return Move::taken;
    throw FileSystemError(error);
}

// A folder that could not be opened: gone or refused are the system's errors; a link or
// a file where a folder was means the path leads elsewhere now.
[[noreturn]] void throwFolderError(int error) {
    if (error == ELOOP || error == ENOTDIR) throw RenameError(RenameError::changedSinceRead);
    throw FileSystemError(error);
}

// The entry `name` in the open folder: a regular file, and the recorded one when `file`
// is given; nothing at all is the system's "no such file".
struct stat checkedEntry(int folder, const QByteArray& name, const FileIdentity* file) {
    const std::optional<struct stat> st = statAt(folder, name);
    if (!st) throw FileSystemError(errno);
    if (!S_ISREG(st->st_mode)) throw RenameError(RenameError::changedSinceRead);
    if (file && (quint64(st->st_dev) != file->device || quint64(st->st_ino) != file->inode))
        throw RenameError(RenameError::changedSinceRead);
    return *st;
}

// Renames the checked entry `own` named like `path`'s last component inside the open
// `folder`, whose path is `folderPath`.
QString renameIn(int folder, const QString& folderPath, const QString& path, const struct stat& own,
                 const QString& base) {
    const QString ext = PathParts::extension(path);
    const QString ownName = PathParts::lastComponent(path);
    const QByteArray source = QFile::encodeName(ownName);
    const qsizetype extBytes = ext.isEmpty() ? 0 : 1 + ext.toUtf8().size();
    for (int n = 1; n <= kMaxCandidates; ++n) {
        const QString suffix = n == 1 ? QString() : u' ' + QString::number(n);
        // Cut anew for each number: " 10" takes a byte more than " 9".
        const QString fitted =
            fitFileNameBytes(base, kMaxNameBytes - extBytes - suffix.toUtf8().size());
        if (fitted.isEmpty()) throw RenameError(RenameError::invalidName);
        const QString name = fitted + suffix;
        if (n == 1 && name == PathParts::baseName(path))
            return PathParts::join(folderPath, name, ext);
        const QString candidate = ext.isEmpty() ? name : name + u'.' + ext;
        const QByteArray target = QFile::encodeName(candidate);
        const std::optional<struct stat> existing = statAt(folder, target);
        if (!existing) {
            if (moveNoReplace(folder, source, target) == Move::done)
                return PathParts::join(folderPath, name, ext);
            continue;
        }
        // The candidate is this very file under another spelling: only a case- or
        // accent-only rename on a file system that folds names. The same inode tells it
        // from another file that merely has a similar name.
        if (folded(candidate) == folded(ownName) && own.st_dev == existing->st_dev &&
            own.st_ino == existing->st_ino) {
            if (::renameat(folder, source.constData(), folder, target.constData()) != 0)
                throw FileSystemError(errno);
            return PathParts::join(folderPath, name, ext);
        }
    }
    throw RenameError(RenameError::tooManyConflicts);
}

QString cleanedBase(const QString& proposedName) {
    QString base = sanitizeFileName(proposedName);
    if (base.isEmpty()) throw RenameError(RenameError::invalidName);
    return base;
}

}  // namespace

QString rename(const QString& path, const QString& proposedName, const FileIdentity& identity) {
    const QString base = cleanedBase(proposedName);
    if (!identity.isFile()) throw RenameError(RenameError::changedSinceRead);
    const Descriptor folder(openFolderWithoutLinks(identity.folder));
    if (folder.get() < 0) throwFolderError(errno);
    struct stat st {};
    if (::fstat(folder.get(), &st) != 0) throw FileSystemError(errno);
    if (quint64(st.st_dev) != identity.folderDevice || quint64(st.st_ino) != identity.folderInode)
        throw RenameError(RenameError::changedSinceRead);
    const struct stat own =
        checkedEntry(folder.get(), QFile::encodeName(PathParts::lastComponent(path)), &identity);
    return renameIn(folder.get(), QFile::decodeName(identity.folder), path, own, base);
}

QString rename(const QString& path, const QString& proposedName) {
    const QString base = cleanedBase(proposedName);
    const QString folderPath = PathParts::folder(path);
    const Descriptor folder(openFolderWithoutLinks(QFile::encodeName(folderPath)));
    if (folder.get() < 0) throwFolderError(errno);
    const struct stat own =
        checkedEntry(folder.get(), QFile::encodeName(PathParts::lastComponent(path)), nullptr);
    return renameIn(folder.get(), folderPath, path, own, base);
}

}  // namespace FileRenamer
}  // namespace orvik
