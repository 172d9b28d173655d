#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>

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

}  // namespace orvik::test
