#include "ui/settings/provider_key_sheet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <csignal>

#include "eventually.h"
#include "fixtures/keychain_fixtures.h"
#include "fixtures/session_bus.h"
#include "platform/keychain.h"
#include "settings_test_support.h"
#include "ui/settings/form_text_field.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

TEST(ProviderKeyTrimming, TakesWhiteSpaceAndLineBreaksFromBothEndsAndNothingInside) {
    const struct {
        const char16_t* input;
        const char16_t* key;
    } cases[] = {
        {u"sk-ant-123", u"sk-ant-123"},
        {u"  sk-ant-123\t", u"sk-ant-123"},
        {u"\t \u00A0sk-ant 123\u2003", u"sk-ant 123"},  // no-break and em spaces too
        // A key copied with its line: the line break would be sent with every request.
        {u"sk-ant-123\n", u"sk-ant-123"},
        {u"\r\nsk-ant-123\r\n  ", u"sk-ant-123"},
        {u"sk-ant\t1\n2", u"sk-ant\t1\n2"},
        {u"   ", u""},
        {u"\n", u""},
        {u"", u""},
    };
    for (const auto& c : cases) {
        const QString input = QString::fromUtf16(c.input);
        EXPECT_EQ(ProviderKeySheet::trimmedKey(input), QString::fromUtf16(c.key))
            << input.toStdString();
    }
}

class ProviderKeySheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshSettings();
        ORVIK_REQUIRE_PRIVATE_KEYRING();
        lock = std::make_unique<test::ApplicationItemsLock>();
        keychainDelete(APIKeyStore::service, APIKeyStore::account);
        keys = std::make_unique<APIKeyStore>();
    }
    void TearDown() override {
        if (test::privateKeyringAvailable())
            keychainDelete(APIKeyStore::service, APIKeyStore::account);
        lock.reset();
    }

    ProviderKeySheet* open() {
        window = std::make_unique<test::TestWindow>(QSize(600, 400));
        auto* sheet = new ProviderKeySheet(*keys, window->widget.get());
        sheet->show();
        return sheet;
    }
    static bool settingsFileHolds(const QString& text) {
        Defaults::standard().sync();
        QFile file(Defaults::standard().filePath());
        if (!file.open(QIODevice::ReadOnly)) return false;
        return file.readAll().contains(text.toUtf8());
    }

    std::unique_ptr<test::ApplicationItemsLock> lock;
    std::unique_ptr<APIKeyStore> keys;
    std::unique_ptr<test::TestWindow> window;
};

TEST_F(ProviderKeySheetTest, WithNoKeySaveWaitsForMoreThanSpaceAndThereIsNoRemove) {
    ProviderKeySheet* sheet = open();
    EXPECT_EQ(sheet->width(), 440);
    EXPECT_EQ(sheet->title()->text(), QStringLiteral("Use your own provider"));
    EXPECT_EQ(sheet->subtitle()->text(),
              QStringLiteral("Paste your own API key from your chosen provider."));
    EXPECT_EQ(sheet->keyField()->placeholderText(), QStringLiteral("API key"));
    EXPECT_EQ(sheet->keyField()->accessibleName(), QStringLiteral("API key"));
    EXPECT_EQ(sheet->keyField()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(sheet->removeButton()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    QTest::keyClicks(sheet->keyField(), QStringLiteral("  \t "));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(hasStoredAPIKey());
    QTest::keyClicks(sheet->keyField(), QStringLiteral("k"));
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
}

TEST_F(ProviderKeySheetTest, SaveStoresTheTrimmedKeyOnlyInTheKeychainAndCloses) {
    ProviderKeySheet* sheet = open();
    QSignalSpy dismiss(sheet, &ProviderKeySheet::dismissRequested);
    const QString key = QStringLiteral("sk-ant-api03-settings-test-0123456789");
    // Pasted with space around it and the line it came from.
    sheet->keyField()->setText(QStringLiteral("  ") + key + QStringLiteral("\t\n"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(storedAPIKey(), key);
    EXPECT_TRUE(keys->hasKey());
    EXPECT_EQ(dismiss.count(), 1);
    // The field lets go of it, and no setting holds it.
    EXPECT_TRUE(sheet->keyField()->text().isEmpty());
    EXPECT_FALSE(settingsFileHolds(key));
    EXPECT_FALSE(settingsFileHolds(QStringLiteral("sk-ant")));
}

TEST_F(ProviderKeySheetTest, WithAKeyTheTextsChangeANewKeyReplacesItAndRemoveDeletesIt) {
    ASSERT_TRUE(keys->saveKey(QStringLiteral("sk-old")));
    ProviderKeySheet* sheet = open();
    EXPECT_EQ(sheet->title()->text(), QStringLiteral("Your own key is in use."));
    EXPECT_EQ(sheet->subtitle()->text(),
              QStringLiteral(
                  "Paste a new key to replace it, or remove it to switch back to the default."));
    EXPECT_EQ(sheet->keyField()->placeholderText(), QStringLiteral("New API key"));
    // The stored key is never read back into the field.
    EXPECT_TRUE(sheet->keyField()->text().isEmpty());
    EXPECT_TRUE(sheet->removeButton()->isVisibleTo(sheet));

    QTest::keyClicks(sheet->keyField(), QStringLiteral("sk-new"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(storedAPIKey(), QStringLiteral("sk-new"));
    EXPECT_TRUE(keys->hasKey());

    ProviderKeySheet* again = open();
    QSignalSpy dismiss(again, &ProviderKeySheet::dismissRequested);
    QTest::mouseClick(again->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(hasStoredAPIKey());
    EXPECT_FALSE(keys->hasKey());
    EXPECT_EQ(dismiss.count(), 1);
    // The texts follow the flag while the sheet is open.
    EXPECT_EQ(again->title()->text(), QStringLiteral("Use your own provider"));
    EXPECT_FALSE(again->removeButton()->isVisibleTo(again));
    EXPECT_FALSE(settingsFileHolds(QStringLiteral("sk-new")));
    EXPECT_FALSE(settingsFileHolds(QStringLiteral("sk-old")));
}

TEST_F(ProviderKeySheetTest, CancelStoresAndRemovesNothing) {
    ASSERT_TRUE(keys->saveKey(QStringLiteral("sk-kept")));
    ProviderKeySheet* sheet = open();
    QSignalSpy dismiss(sheet, &ProviderKeySheet::dismissRequested);
    QTest::keyClicks(sheet->keyField(), QStringLiteral("sk-typed"));
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dismiss.count(), 1);
    EXPECT_EQ(storedAPIKey(), QStringLiteral("sk-kept"));
}

// Types `key` into a fresh sheet over `parent` and presses Save where the keyring refuses
// it: the sheet stays open with the key still typed and says so.
ProviderKeySheet* saveRefused(APIKeyStore& keys, QWidget* parent, const QString& key) {
    auto* sheet = new ProviderKeySheet(keys, parent);
    sheet->show();
    QSignalSpy dismiss(sheet, &ProviderKeySheet::dismissRequested);
    EXPECT_FALSE(sheet->failureLabel()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->failureReasonLabel()->isVisibleTo(sheet));
    QTest::keyClicks(sheet->keyField(), key);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dismiss.count(), 0);
    EXPECT_FALSE(keys.hasKey());
    EXPECT_EQ(sheet->keyField()->text(), key);
    EXPECT_TRUE(sheet->failureLabel()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->failureLabel()->text(),
              QStringLiteral("The key could not be saved in the keyring."));
    return sheet;
}

// Run in a child process with no session bus, where the keychain cannot be reached.
TEST(ProviderKeySheetRefused, AKeychainThatRefusesTheSaveLeavesTheSheetOpen) {
    if (qEnvironmentVariable("ORVIK_TEST_NO_KEYCHAIN") != u"1") {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORVIK_TEST_NO_KEYCHAIN"), QStringLiteral("1"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("ORVIK_TEST_PRIVATE_KEYRING"));
        // Nor the runtime folder's bus, where a desktop session keeps its own.
        const QString runtime = test::testHome() + QStringLiteral("/no-bus");
        QDir().mkpath(runtime);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ProviderKeySheetRefused.*")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAllStandardOutput();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    // Only where no keyring can be reached: nothing may land in a real one.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
        QFile::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")))
        GTEST_SKIP() << "a session bus is reachable";
    test::freshSettings();
    APIKeyStore keys;
    ASSERT_FALSE(keys.hasKey());
    test::TestWindow window(QSize(600, 400));
    saveRefused(keys, window.widget.get(), QStringLiteral("sk-refused"));
}

// Runs this test program's `test` in a child on `bus`; inside it ORVIK_TEST_ON_BUS is 1.
void runOnBus(const test::SessionBus& bus, const QString& test) {
    ASSERT_TRUE(bus.ok()) << "needs dbus-daemon (and gnome-keyring-daemon)";
    QProcess child;
    QProcessEnvironment environment = bus.environment();
    environment.insert(QStringLiteral("ORVIK_TEST_ON_BUS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("ORVIK_TEST_KEYRING_PID"), QString::number(bus.keyringPid()));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("ORVIK_TEST_PRIVATE_KEYRING"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + test});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

bool onOwnBus() { return qEnvironmentVariable("ORVIK_TEST_ON_BUS") == u"1"; }

// A session bus where no Secret Service runs (a desktop without a keyring).
TEST(ProviderKeySheetWithoutKeyring, SaveKeepsTheTypedKeyAndSaysWhyTheKeyringRefused) {
    if (!onOwnBus()) {
        test::SessionBus bus;
        runOnBus(bus, QStringLiteral("ProviderKeySheetWithoutKeyring.*"));
        return;
    }
    test::freshSettings();
    APIKeyStore keys;
    ASSERT_FALSE(keys.hasKey());
    test::TestWindow window(QSize(600, 400));
    ProviderKeySheet* sheet =
        saveRefused(keys, window.widget.get(), QStringLiteral("sk-ant-typed"));
    // The service's reason beneath: the bus says no one serves the Secret Service.
    EXPECT_TRUE(sheet->failureReasonLabel()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->failureReasonLabel()->text().isEmpty());
    EXPECT_LT(sheet->failureLabel()->y(), sheet->failureReasonLabel()->y());
    EXPECT_FALSE(sheet->failureReasonLabel()->text().contains(QStringLiteral("sk-ant")));
    sheet->resize(sheet->sizeHint());
    EXPECT_TRUE(test::saveScreenshots(*sheet, QStringLiteral("provider_key_sheet_save_failed")));

    // In the other languages too.
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("nl"));
    EXPECT_EQ(sheet->failureLabel()->text(),
              QStringLiteral("De sleutel kon niet in de sleutelbos worden bewaard."));
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("es"));
    EXPECT_EQ(sheet->failureLabel()->text(),
              QStringLiteral("La clave no se pudo guardar en el anillo de claves."));
}

// The keyring goes away while the sheet is open: its daemon ends.
TEST(ProviderKeySheetKeyringGone, RemoveKeyThatCannotReachTheKeyringKeepsTheSheetAndTheKey) {
    if (!onOwnBus()) {
        test::SessionBus bus(test::SessionBus::Keyring::unlocked);
        runOnBus(bus, QStringLiteral("ProviderKeySheetKeyringGone.*"));
        return;
    }
    test::freshSettings();
    const qint64 keyring = qEnvironmentVariable("ORVIK_TEST_KEYRING_PID").toLongLong();
    ASSERT_GT(keyring, 0);
    APIKeyStore keys;
    ASSERT_TRUE(keys.saveKey(QStringLiteral("sk-ant-stored")));
    ASSERT_TRUE(keys.hasKey());
    test::TestWindow window(QSize(600, 400));
    auto* sheet = new ProviderKeySheet(keys, window.widget.get());
    sheet->show();
    QSignalSpy dismiss(sheet, &ProviderKeySheet::dismissRequested);
    ASSERT_TRUE(sheet->removeButton()->isVisibleTo(sheet));

    ASSERT_EQ(::kill(pid_t(keyring), SIGTERM), 0);
    ASSERT_TRUE(test::eventually([] { return !hasStoredAPIKey(); }));
    QTest::mouseClick(sheet->removeButton(), Qt::LeftButton);

    EXPECT_EQ(dismiss.count(), 0);
    EXPECT_TRUE(keys.hasKey());
    EXPECT_TRUE(sheet->removeButton()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->title()->text(), QStringLiteral("Your own key is in use."));
    EXPECT_TRUE(sheet->failureLabel()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->failureLabel()->text(),
              QStringLiteral("The key could not be removed from the keyring."));
    EXPECT_FALSE(sheet->failureReasonLabel()->text().isEmpty());
}

}  // namespace
}  // namespace orvik
