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

// The temporary home the test program runs in (set by the test main, or by a
// benchmark that makes its own).
QString testHome();
void setTestHome(const QString& path);

}  // namespace orvik::test
