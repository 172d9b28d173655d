#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/script_runner.h"

namespace orvik::test {

// While it lives, file-system permission checks on this thread are made as an ordinary
// user, so that a read-only folder refuses even a test run by root.
class AsOrdinaryUser {
public:
    static constexpr uid_t kNobody = 65534;
    AsOrdinaryUser() : root_(::geteuid() == 0) {
        if (root_) ::setfsuid(kNobody);
    }
    ~AsOrdinaryUser() {
        if (root_) ::setfsuid(0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // The owner to give the folders the ordinary user is to change.
    static void own(const QString& path) {
        if (::geteuid() == 0) {
            [[maybe_unused]] int rc =
                ::chown(QFile::encodeName(path).constData(), kNobody, kNobody);
        }
    }

private:
    bool root_;
};

// A folder any user can enter, under /tmp.
class OpenTempDir {
public:
    OpenTempDir() : dir_(QDir::tempPath() + QStringLiteral("/orvik-rename-XXXXXX")) {
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther |
                                               QFile::ReadGroup | QFile::ExeGroup);
    }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

inline void setWritable(const QString& folder, bool writable) {
    QFile::Permissions p = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                           QFile::ReadGroup | QFile::ExeGroup;
    if (writable) p |= QFile::WriteOwner;
    QFile::setPermissions(folder, p);
}

// A script host that answers what the test says and remembers the scripts.
class FakeScriptRunner : public ScriptRunner {
public:
    std::optional<ScriptOutcome> outcome;
    QStringList scripts;

    std::optional<ScriptOutcome> run(const QString& source) override {
        scripts << source;
        return outcome;
    }
};

}  // namespace orvik::test
