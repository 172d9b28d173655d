// Settings files damaged in ways the INI reader accepts without an error: whatever a store
// cannot read is kept aside, byte for byte, before anything is written over it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "workflow/folder_access.h"
#include "workflow/rename_log.h"

namespace orvik {
namespace {

const QByteArray kHistory =
    R"(@ByteArray([{\"fromPath\":\"/home/u/scan.pdf\",\"toPath\":\"/home/u/Invoice.pdf\",\"date\":788000000}]))";
const QByteArray kTemplates =
    R"(@ByteArray([{\"id\":\"user-1\",\"name\":\"Mine\",\"fields\":[\"date\",\"vendor\"]}]))";

// The files beside `path` that hold copies kept aside.
QList<QByteArray> keptBeside(const QString& path) {
    const QFileInfo file(path);
    QList<QByteArray> kept;
    for (const QFileInfo& entry :
         file.dir().entryInfoList({file.fileName() + QStringLiteral(".unreadable-*")})) {
        QFile copy(entry.filePath());
        if (copy.open(QIODevice::ReadOnly)) kept.append(copy.readAll());
    }
    return kept;
}

struct Damage {
    const char* what;
    QByteArray file;
};

// One key of the file damaged in each of the ways a hand, a tool or a disk may damage it.
std::vector<Damage> damages(const QByteArray& key, const QByteArray& sound) {
    const QByteArray other = "uiLanguage=nl\n";
    return {
        {"a value of another type", "[General]\n" + key + "=42\n" + other},
        {"a list", "[General]\n" + key + "=one, two, three\n" + other},
        {"a variant that does not load",
         "[General]\n" + key + "=\"@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5QFoo\\0)\"\n" + other},
        {"the key twice",
         "[General]\n" + key + "=" + sound + "\n" + key + "=@ByteArray([])\n" + other},
        {"garbage the reader skips",
         "[General]\n" + key + "=" + sound + "\n\x01\x02\xfe garbage\n" + other},
        {"garbage in the value", "[General]\n" + key + "=@ByteArray([{\\\"from\x01\xff\n" + other},
    };
}

class DamagedSettingsTest : public ::testing::Test {
protected:
    // Opens the damaged file, lets `write` make one change through its store, and checks
    // that the file as it was has been kept.
    void expectKeptThrough(const QByteArray& key, const QByteArray& sound,
                           const std::function<void(const QString&)>& write) {
        for (const Damage& damage : damages(key, sound)) {
            SCOPED_TRACE(damage.what);
            const test::TempDir dir;
            const QString path = dir.write(QStringLiteral("orvik.conf"), damage.file);
            write(path);
            EXPECT_TRUE(keptBeside(path).contains(damage.file));
        }
    }
};

TEST_F(DamagedSettingsTest, TheHistoryIsKeptAsItWasBeforeANewOneIsWritten) {
    expectKeptThrough("renameLog", kHistory, [](const QString& path) {
        Defaults defaults(path);
        RenameLog log(defaults);
        log.record(QStringLiteral("/b/1.pdf"), QStringLiteral("/b/One.pdf"));
    });
}

TEST_F(DamagedSettingsTest, TheTemplatesAreKeptAsTheyWereBeforeTheListIsWritten) {
    expectKeptThrough("templates", kTemplates, [](const QString& path) {
        Defaults defaults(path);
        TemplateStore store(defaults);
        store.add({TemplateField::title});
    });
}

TEST_F(DamagedSettingsTest, TheFolderGrantsAreKeptAsTheyWereBeforeAGrantIsWritten) {
    const test::TempDir folder;
    expectKeptThrough("folderBookmarks", "@Variant(\\0\\0\\0\\b\\0\\0\\0\\0)",
                      [&](const QString& path) {
                          Defaults::resetStandard(path);
                          FolderAccess::resetForTesting();
                          FolderAccess::addFolder(folder.path());
                          test::freshDefaults();
                      });
}

TEST_F(DamagedSettingsTest, ASoundFileIsNotCopied) {
    const test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("orvik.conf"));
    {
        Defaults defaults(path);
        defaults.setString(SettingsKey::uiLanguage, QStringLiteral("nl"));
        RenameLog log(defaults);
        log.record(QStringLiteral("/b/1.pdf"), QStringLiteral("/b/One.pdf"));
        TemplateStore(defaults).add({TemplateField::date});
    }
    Defaults defaults(path);
    RenameLog log(defaults);
    log.record(QStringLiteral("/b/2.pdf"), QStringLiteral("/b/Two.pdf"));
    TemplateStore(defaults).add({TemplateField::vendor});
    defaults.setFlag(SettingsKey::writeFinderTags, true);
    EXPECT_TRUE(keptBeside(path).isEmpty());
    EXPECT_EQ(log.entries().size(), 2);
}

}  // namespace
}  // namespace orvik
