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

std::optional<struct stat> statOf(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return std::nullopt;
    return st;
}

enum class Move { done, taken };

// Moves without ever replacing what is at `to`: a name taken meanwhile is reported as
// taken, so the caller tries the next number.
Move moveNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Move::done;
    int error = errno;
    if (error == EINVAL) {
        // A file system without the flag: a hard link fails just as surely on a taken name.
        if (::link(from.constData(), to.constData()) == 0) {
            if (::unlink(from.constData()) == 0) return Move::done;
            error = errno;
            ::unlink(to.constData());
            throw FileSystemError(error);
        }
        error = errno;
        // No hard links here either: report the missing flag rather than a refusal.
        if (error == EPERM || error == EOPNOTSUPP || error == EMLINK) error = EINVAL;
    }
    if (error == EEXIST || error == ENOTEMPTY) return Move::taken;
    throw FileSystemError(error);
}

}  // namespace

QString rename(const QString& path, const QString& proposedName) {
    const QString base = sanitizeFileName(proposedName);
    if (base.isEmpty()) throw RenameError(RenameError::invalidName);

    const QString folder = PathParts::folder(path);
    const QString ext = PathParts::extension(path);
    if (base == PathParts::baseName(path)) return path;

    const QByteArray source = QFile::encodeName(path);
    for (int n = 1; n <= kMaxCandidates; ++n) {
        const QString name = n == 1 ? base : base + u' ' + QString::number(n);
        const QString candidate = PathParts::join(folder, name, ext);
        const QByteArray target = QFile::encodeName(candidate);
        const std::optional<struct stat> existing = statOf(target);
        if (!existing) {
            if (moveNoReplace(source, target) == Move::done) return candidate;
            continue;
        }
        // The candidate is this very file under another spelling: only a case- or
        // accent-only rename on a file system that folds names. The same inode tells it
        // from another file that merely has a similar name.
        if (folded(candidate) == folded(path)) {
            const std::optional<struct stat> own = statOf(source);
            if (own && own->st_dev == existing->st_dev && own->st_ino == existing->st_ino) {
                if (::rename(source.constData(), target.constData()) != 0)
                    throw FileSystemError(errno);
                return candidate;
            }
        }
    }
    throw RenameError(RenameError::tooManyConflicts);
}

}  // namespace FileRenamer
}  // namespace orvik
