// Writes screenshots of every settings pane at 1x and 2x, in English and Dutch, for looking
// at (screenshots/ beside this program).
#include <gtest/gtest.h>

#include <QTest>

#include "settings_test_support.h"
#include "ui/settings/settings_view.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

class SettingsScreenshots : public ::testing::Test {
protected:
    void SetUp() override { test::freshSettings(); }
};

TEST_F(SettingsScreenshots, EveryPaneInEnglishAndDutch) {
    TemplateStore templates(Defaults::standard());
    APIKeyStore keys;
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("nl")}) {
        test::setInterfaceLanguage(language);
        for (const QString& tab : SettingsView::tabIDs()) {
            Defaults::standard().setString(SettingsKey::settingsSelectedTab, tab);
            SettingsView view(templates, keys);
            view.show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(
                test::saveScreenshots(view, QStringLiteral("settings-%1-%2").arg(tab, language)));
        }
    }
}

}  // namespace
}  // namespace orvik
