/*
 * Repeats the steps of a save one at a time and turns the first failing system call into its
 * errno. The folder comes first, then an existing target, then a scratch file that takes the
 * bytes, because each step relies on the one before.
 */
#include "platform/write_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace orvik {
namespace {

// Makes the folder and those above it as the save would; the first refusal.
int makeFolder(const QByteArray& folder) {
    struct stat status {};
    if (::stat(folder.constData(), &status) == 0) return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    const qsizetype slash = folder.lastIndexOf('/');
    // Parents are made first: for "/a/b/c" with only "/a" present, "/a/b" is made, then "/a/b/c".
    // A slash at index 0 ends the recursion.
    if (slash > 0)
        if (const int refusal = makeFolder(folder.left(slash))) return refusal;
    // EEXIST counts as success because another process may have made the folder since the stat.
    if (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST) return 0;
    return errno;
}

// A new file in `folder` with no name, or with one removed at once where the file system
// makes no unnamed files.
int newFileIn(const QByteArray& folder) {
    const int unnamed = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // Only these three errors mean unnamed files are unsupported; any other, such as EACCES, is
    // already the answer.
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return unnamed;
    QByteArray name = folder + "/.orvik-write-check-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(name.constData());
    return named;
}

int writeAndSync(int file, qint64 size) {
    static const QByteArray block(64 * 1024, '\0');
    // A size of 0 still writes one byte; 150000 goes out as 65536, 65536 and 18928.
    for (qint64 left = std::max<qint64>(size, 1); left > 0;) {
        const ssize_t wrote =
            ::write(file, block.constData(), size_t(std::min<qint64>(left, block.size())));
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        left -= wrote;
    }
    // Some file systems report a lack of space only when the data is flushed.
    return ::fsync(file) == 0 ? 0 : errno;
}

}  // namespace

int writeRefusal(const QString& path, qint64 size) {
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const QByteArray folder = file.left(file.lastIndexOf('/'));
    if (const int refusal = makeFolder(folder)) return refusal;
    // Without O_CREAT or O_TRUNC, the open tests access and leaves the user's file unchanged.
    const int existing = ::open(file.constData(), O_RDWR | O_CLOEXEC);
    if (existing >= 0)
        ::close(existing);
    else if (errno != ENOENT)
        return errno;
    const int scratch = newFileIn(folder);
    if (scratch < 0) return errno;
    const int refusal = writeAndSync(scratch, size);
    ::close(scratch);
    return refusal;
}

}  // namespace orvik
