#include "platform/keychain.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <gtest/gtest.h>

#include <QStringList>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "fixtures/keychain_fixtures.h"

namespace orvik {
namespace {

// The object paths of the items stored under `service`/`account`, looked at directly
// through libsecret so that "added" and "updated in place" can be told apart.
QStringList itemPaths(const QString& service, const QString& account) {
    QStringList paths;
    GError* error = nullptr;
    SecretService* connection = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!connection) {
        g_clear_error(&error);
        return paths;
    }
    const QByteArray serviceBytes = service.toUtf8();
    const QByteArray accountBytes = account.toUtf8();
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, gpointer("service"), gpointer(serviceBytes.constData()));
    g_hash_table_insert(attributes, gpointer("account"), gpointer(accountBytes.constData()));
    GList* items = secret_service_search_sync(connection, nullptr, attributes, SECRET_SEARCH_ALL,
                                              nullptr, &error);
    for (GList* node = items; node; node = node->next) {
        paths.append(QString::fromUtf8(g_dbus_proxy_get_object_path(G_DBUS_PROXY(node->data))));
    }
    g_list_free_full(items, g_object_unref);
    g_hash_table_unref(attributes);
    g_clear_error(&error);
    g_object_unref(connection);
    return paths;
}

class KeychainTest : public ::testing::Test {
protected:
    void SetUp() override { ORVIK_REQUIRE_PRIVATE_KEYRING(); }
    void TearDown() override {
        if (test::privateKeyringAvailable()) keychainDelete(service, account);
    }

    const QString service = test::uniqueTestService(QStringLiteral("keychain"));
    const QString account = QStringLiteral("tester");
};

TEST_F(KeychainTest, FirstSaveAddsAndSecondSaveUpdatesInPlace) {
    ASSERT_FALSE(keychainRead(service, account).has_value());

    ASSERT_TRUE(keychainSave(QStringLiteral("sk-first"), service, account));
    const QStringList afterAdd = itemPaths(service, account);
    ASSERT_EQ(afterAdd.size(), 1);
    EXPECT_EQ(keychainRead(service, account), QStringLiteral("sk-first"));

    ASSERT_TRUE(keychainSave(QStringLiteral("sk-second ✓"), service, account));
    EXPECT_EQ(itemPaths(service, account), afterAdd);
    EXPECT_EQ(keychainRead(service, account), QStringLiteral("sk-second ✓"));
}

TEST_F(KeychainTest, ValuesReadBackExactlyAsSaved) {
    const QString values[] = {
        QStringLiteral("sk-ant-api03-abc_DEF-123"),
        QStringLiteral(" spaced \t"),
        QStringLiteral("\uFEFFstarts with a byte-order mark"),
        QStringLiteral("ключ ✓ 🔑"),
        QString(QChar(0)) + QStringLiteral("nul inside"),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        ASSERT_TRUE(keychainSave(value, service, account));
        EXPECT_EQ(keychainRead(service, account), value);
    }
}

TEST_F(KeychainTest, ItemsAreNamedByServiceAndAccountTogether) {
    const QString otherAccount = QStringLiteral("someone-else");
    ASSERT_TRUE(keychainSave(QStringLiteral("mine"), service, account));
    EXPECT_FALSE(keychainRead(service, otherAccount).has_value());
    ASSERT_TRUE(keychainSave(QStringLiteral("theirs"), service, otherAccount));
    EXPECT_EQ(keychainRead(service, account), QStringLiteral("mine"));
    EXPECT_EQ(keychainRead(service, otherAccount), QStringLiteral("theirs"));
    keychainDelete(service, otherAccount);
    EXPECT_FALSE(keychainRead(service, otherAccount).has_value());
    EXPECT_EQ(keychainRead(service, account), QStringLiteral("mine"));
}

TEST_F(KeychainTest, BytesThatAreNotUtf8ReadAsNothing) {
    const QByteArray invalid("\xff\xfe key \xc3", 8);
    ASSERT_TRUE(keychainSaveData(invalid, service, account));
    EXPECT_EQ(keychainReadData(service, account), invalid);
    EXPECT_FALSE(keychainRead(service, account).has_value());
}

TEST_F(KeychainTest, AnEmptyValueIsAValueAndDeleteRemovesIt) {
    ASSERT_TRUE(keychainSave(QString(), service, account));
    const std::optional<QString> read = keychainRead(service, account);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->isEmpty());

    EXPECT_TRUE(keychainDelete(service, account));
    EXPECT_FALSE(keychainRead(service, account).has_value());
    EXPECT_TRUE(itemPaths(service, account).isEmpty());
    EXPECT_TRUE(keychainDelete(service, account));  // nothing left to delete: that is done
}

// The router and the direct client read the key from five suggestion threads at once.
TEST_F(KeychainTest, ConcurrentReadsAllSeeTheStoredValue) {
    ASSERT_TRUE(keychainSave(QStringLiteral("sk-shared"), service, account));
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 5; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                if (keychainRead(service, account) != QStringLiteral("sk-shared")) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

// No session bus at all: reads give nothing, saves and removals fail, without throwing. Runs in a
// fresh process so that no bus connection of this one is reused.
TEST(KeychainUnreachableTest, ReadsAsMissingAndSavesFail) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvik-test-bus");
            qunsetenv("DISPLAY");
            const bool read =
                keychainRead(QStringLiteral("com.orvik.test.none"), QStringLiteral("x"))
                    .has_value();
            const KeychainOutcome saved = keychainSave(
                QStringLiteral("v"), QStringLiteral("com.orvik.test.none"), QStringLiteral("x"));
            // Neither is a removal: the item may be there, out of reach.
            const KeychainOutcome removed =
                keychainDelete(QStringLiteral("com.orvik.test.none"), QStringLiteral("x"));
            // Both say why, in the service's words.
            std::_Exit(!read && !saved && !saved.reason().isEmpty() && !removed &&
                               !removed.reason().isEmpty()
                           ? 0
                           : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvik
