/*
 * Gives tests their own settings files and temporary folders under one home path, and makes memory
 * allocations fail on demand. The home is read at each call, so it has to be set before the first
 * file or folder is made.
 */
#include "test_support.h"

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstdlib>

#include "platform/defaults.h"

namespace orvik::test {
namespace {
QString home = QDir::tempPath();
}

QString testHome() { return home; }
void setTestHome(const QString& path) { home = path; }

QString freshDefaults() {
    static std::atomic<int> counter{0};
    const QString path =
        testHome() + QStringLiteral("/defaults-%1/orvik.conf").arg(counter.fetch_add(1));
    // The counter restarts at 0 in each process, so a second run with the same home could meet an
    // old file here.
    QFile::remove(path);
    Defaults::resetStandard(path);
    return path;
}

TempDir::TempDir() : dir_(testHome() + QStringLiteral("/tmp-XXXXXX")) {}

QString TempDir::write(const QString& name, const QByteArray& bytes) const {
    const QString path = filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

bool capAddressSpace(qint64 headroom) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return false;
    qint64 mapped = -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The kernel reports this in kB, as in "VmSize: 12345 kB", hence the factor 1024 below.
        if (line.startsWith("VmSize:"))
            mapped = line.mid(7).trimmed().split(' ').value(0).toLongLong();
    }
    if (mapped < 0) return false;
    const rlimit limit{rlim_t(mapped * 1024 + headroom), rlim_t(mapped * 1024 + headroom)};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// Each block stores a pointer to the one before it, so blockSize must be at least the size of a
// pointer.
void useUpMemory(qsizetype blockSize) {
    // Chained, so that the compiler cannot drop allocations nobody reads.
    static void* chain = nullptr;
    while (void* block = std::malloc(size_t(blockSize))) {
        *static_cast<void**>(block) = chain;
        chain = block;
    }
}

bool addressSpaceCapsWork() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

}  // namespace orvik::test
