#include "suggestion/api_key_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cstdlib>

#include "fixtures/keychain_fixtures.h"
#include "platform/keychain.h"

namespace orvik {
namespace {

class APIKeyStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORVIK_REQUIRE_PRIVATE_KEYRING();
        lock_ = std::make_unique<test::ApplicationItemsLock>();
        keychainDelete(APIKeyStore::service, APIKeyStore::account);
    }
    void TearDown() override {
        if (test::privateKeyringAvailable())
            keychainDelete(APIKeyStore::service, APIKeyStore::account);
        lock_.reset();
    }

    std::unique_ptr<test::ApplicationItemsLock> lock_;
};

TEST_F(APIKeyStoreTest, StartsAsTheKeychainSaysAndAnEmptyKeyCounts) {
    EXPECT_FALSE(APIKeyStore().hasKey());
    EXPECT_FALSE(hasStoredAPIKey());

    ASSERT_TRUE(keychainSave(QString(), APIKeyStore::service, APIKeyStore::account));
    EXPECT_TRUE(APIKeyStore().hasKey());
    EXPECT_EQ(storedAPIKey(), QString());

    ASSERT_TRUE(
        keychainSave(QStringLiteral("sk-ant-1"), APIKeyStore::service, APIKeyStore::account));
    EXPECT_TRUE(APIKeyStore().hasKey());
    EXPECT_EQ(storedAPIKey(), QStringLiteral("sk-ant-1"));
}

TEST_F(APIKeyStoreTest, SavingAndRemovingKeepTheFlagInStep) {
    APIKeyStore store;
    QSignalSpy spy(&store, &APIKeyStore::hasKeyChanged);

    ASSERT_TRUE(store.saveKey(QStringLiteral("sk-first")));
    EXPECT_TRUE(store.hasKey());
    ASSERT_TRUE(store.saveKey(QStringLiteral("sk-second")));
    EXPECT_EQ(storedAPIKey(), QStringLiteral("sk-second"));
    EXPECT_EQ(spy.count(), 1);

    store.removeKey();
    EXPECT_FALSE(store.hasKey());
    EXPECT_FALSE(hasStoredAPIKey());
    EXPECT_EQ(spy.count(), 2);

    // Nothing left to delete: the flag still goes to false.
    store.setHasKey(true);
    store.removeKey();
    EXPECT_FALSE(store.hasKey());
}

TEST_F(APIKeyStoreTest, TheFlagIsNotReadAgainAfterCreation) {
    APIKeyStore store;
    ASSERT_TRUE(
        keychainSave(QStringLiteral("outside"), APIKeyStore::service, APIKeyStore::account));
    EXPECT_FALSE(store.hasKey());
}

// A keychain that cannot be reached: the save and the removal fail and the flag stays
// as it was (a key that may still be stored is not reported gone).
TEST(APIKeyStoreUnreachableTest, ARefusedSaveOrRemovalLeavesTheFlagUnchanged) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvik-test-bus");
            qunsetenv("DISPLAY");
            APIKeyStore store;
            bool ok = !store.hasKey() && !store.saveKey(QStringLiteral("k")) && !store.hasKey() &&
                      !hasStoredAPIKey();
            store.setHasKey(true);
            ok = ok && !store.removeKey() && store.hasKey();
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvik
