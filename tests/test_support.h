#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace orvik::test {

// Points the standard user defaults at a new, empty file for the current test, so
// that no test sees another's settings. Returns the file's path.
QString freshDefaults();

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // Writes `bytes` to `name` inside the folder and returns the full path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

// Caps the address space of this process (meant for a child of a death test) at what it
// maps now plus `headroom` bytes, so that a larger allocation fails as it does on a
// machine out of memory. False when the cap cannot be set.
bool capAddressSpace(qint64 headroom);
// Takes, and keeps, every block of `blockSize` bytes the allocator can still give, so
// that any allocation of that size or more fails from then on.
void useUpMemory(qsizetype blockSize);
// Whether such a cap means anything in this build: a sanitizer reserves terabytes of
// address space up front.
bool addressSpaceCapsWork();

// The temporary home the test program runs in (set by the test main, or by a
// benchmark that makes its own).
QString testHome();
void setTestHome(const QString& path);

}  // namespace orvik::test
