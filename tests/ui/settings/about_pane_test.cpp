#include "ui/settings/about_pane.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "eventually.h"
#include "fixtures/keychain_fixtures.h"
#include "platform/http_client.h"
#include "platform/keychain.h"
#include "platform/updater_model.h"
#include "settings_test_support.h"
#include "ui/formats/supported_formats_sheet.h"
#include "ui/settings/form_text_field.h"
#include "ui/settings/provider_key_sheet.h"
#include "ui/settings/settings_links.h"
#include "url_catcher.h"

namespace orvik {
namespace {

class AboutPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshSettings();
        // Never asked to check here: a feed nobody serves.
        updater = std::make_unique<UpdaterModel>(
            QUrl(QStringLiteral("https://updates.invalid/feed.json")), QStringLiteral("1.0"),
            HttpClient::shared());
    }
    void TearDown() override { test::setInterfaceLanguage(QStringLiteral("system")); }

    AboutPane* open(AppVersion version = {}) {
        window = std::make_unique<test::TestWindow>(QSize(1000, 800));
        auto* pane = new AboutPane(keys, *updater, std::move(version), window->widget.get());
        pane->resize(600, 720);
        pane->show();
        return pane;
    }

    APIKeyStore keys;
    std::unique_ptr<UpdaterModel> updater;
    std::unique_ptr<test::TestWindow> window;
};

TEST_F(AboutPaneTest, TheVersionComesFromTheBuildWithOneAndOneAsTheFallback) {
    EXPECT_EQ(open({QStringLiteral("2.3"), QStringLiteral("41")})->versionLabel()->text(),
              QStringLiteral("Version 2.3 (41)"));
    EXPECT_EQ(open({})->versionLabel()->text(), QStringLiteral("Version 1.0 (1)"));
    EXPECT_EQ(open({QString(), QStringLiteral("7")})->versionLabel()->text(),
              QStringLiteral("Version 1.0 (7)"));
    test::setInterfaceLanguage(QStringLiteral("nl"));
    EXPECT_EQ(open({QStringLiteral("2.3"), QStringLiteral("41")})->versionLabel()->text(),
              QStringLiteral("Versie 2.3 (41)"));
}

TEST_F(AboutPaneTest, TheHeaderShowsTheMarkTheNameTheTaglineAndTheUpdateCheck) {
    test::TestWindow shown;
    // A model that has not started yet: no check can start.
    UpdaterModel fresh(QUrl(QStringLiteral("https://updates.invalid/feed.json")),
                       QStringLiteral("1.0"), HttpClient::shared());
    auto* pane = new AboutPane(keys, fresh, {}, shown.widget.get());
    pane->resize(600, 720);
    pane->show();
    const QStringList texts = test::visibleTexts(pane);
    EXPECT_TRUE(texts.contains(QStringLiteral("Orvik")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Renames files fast based on their contents.")));
    EXPECT_EQ(pane->updateButton()->accessibleName(), QStringLiteral("Check for Updates…"));
    EXPECT_FALSE(pane->updateButton()->isEnabled());
    EXPECT_EVENTUALLY(fresh.canCheckForUpdates());
    EXPECT_TRUE(pane->updateButton()->isEnabled());
}

TEST_F(AboutPaneTest, WebsiteAndEmailGoToTheBuildsAddressesAndABadAddressDoesNothing) {
    test::UrlCatcher urls;
    AboutPane* pane = open();
    EXPECT_TRUE(test::visibleTexts(pane).contains(SettingsLinks::websiteLabel()));
    QTest::mouseClick(pane->websiteButton(), Qt::LeftButton);
    QTest::mouseClick(pane->emailButton(), Qt::LeftButton);
    ASSERT_EQ(urls.opened.size(), 2);
    EXPECT_EQ(urls.opened[0], QUrl(SettingsLinks::websiteURL()));
    EXPECT_EQ(urls.opened[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(urls.opened[1].path(), SettingsLinks::supportEmail());
    for (const char* bad : {"", "not an address", "http://exa mple.com"})
        AboutPane::openURLString(QString::fromLatin1(bad));
    EXPECT_EQ(urls.opened.size(), 2);
}

TEST_F(AboutPaneTest, ViewListStacksTheFormatsSheetAndItsCloseComesBack) {
    AboutPane* pane = open();
    QTest::mouseClick(pane->formatsButton(), Qt::LeftButton);
    QPointer<Sheet> sheet = pane->formatsSheet();
    ASSERT_TRUE(sheet);
    auto* formats = qobject_cast<SupportedFormatsSheet*>(sheet->content());
    ASSERT_NE(formats, nullptr);
    QTest::mouseClick(formats->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet && sheet->isOpen());
    EXPECT_TRUE(pane->isVisible());
}

class AboutPaneKeyTest : public AboutPaneTest {
protected:
    void SetUp() override {
        ORVIK_REQUIRE_PRIVATE_KEYRING();
        lock = std::make_unique<test::ApplicationItemsLock>();
        keychainDelete(APIKeyStore::service, APIKeyStore::account);
        keys.setHasKey(false);
        AboutPaneTest::SetUp();
    }
    void TearDown() override {
        if (test::privateKeyringAvailable())
            keychainDelete(APIKeyStore::service, APIKeyStore::account);
        lock.reset();
        AboutPaneTest::TearDown();
    }
    std::unique_ptr<test::ApplicationItemsLock> lock;
};

TEST_F(AboutPaneKeyTest, TheKeyRowFollowsTheSheetsSaveAndRemove) {
    AboutPane* pane = open();
    EXPECT_EQ(pane->keyButton()->accessibleName(),
              QStringLiteral("Switch to self-managed, Self-managed"));
    QTest::mouseClick(pane->keyButton(), Qt::LeftButton);
    ASSERT_TRUE(pane->providerSheet());
    auto* sheet = qobject_cast<ProviderKeySheet*>(pane->providerSheet()->content());
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->keyField(), QStringLiteral("sk-ant-about"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(pane->providerSheet() && pane->providerSheet()->isOpen());
    EXPECT_EQ(pane->keyButton()->accessibleName(), QStringLiteral("Manage Key…, Self-managed"));

    QTest::mouseClick(pane->keyButton(), Qt::LeftButton);
    sheet = qobject_cast<ProviderKeySheet*>(pane->providerSheet()->content());
    QTest::mouseClick(sheet->removeButton(), Qt::LeftButton);
    EXPECT_EQ(pane->keyButton()->accessibleName(),
              QStringLiteral("Switch to self-managed, Self-managed"));
}

TEST_F(AboutPaneKeyTest, BothSheetsSpeakDutchWhenTheInterfaceDoesOnAnEnglishSystem) {
    test::setInterfaceLanguage(QStringLiteral("nl"));
    AboutPane* pane = open();
    QTest::mouseClick(pane->keyButton(), Qt::LeftButton);
    auto* sheet = qobject_cast<ProviderKeySheet*>(pane->providerSheet()->content());
    EXPECT_EQ(sheet->title()->text(), QStringLiteral("Gebruik je eigen aanbieder"));
    EXPECT_EQ(sheet->keyField()->placeholderText(), QStringLiteral("API-sleutel"));
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    QTest::mouseClick(pane->formatsButton(), Qt::LeftButton);
    auto* formats = qobject_cast<SupportedFormatsSheet*>(pane->formatsSheet()->content());
    EXPECT_TRUE(test::visibleTexts(formats).contains(QStringLiteral("Ondersteunde formaten")));
}

}  // namespace
}  // namespace orvik

// The address catcher's meta-object, made by the build.
#include "moc_url_catcher.cpp"
