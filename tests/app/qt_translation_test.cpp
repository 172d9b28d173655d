/*
 * Checks that texts supplied by Qt itself, here the Cancel button of a file dialog, follow the
 * stored interface language while the dialog stays open.
 */
#include "app/qt_translation.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QPushButton>

#include "app_test_support.h"
#include "test_support.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"

namespace orvik {
namespace {

TEST(QtTranslationTest, QtsOwnDialogTextsFollowTheInterfaceLanguage) {
    const QDir tables(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!tables.exists(QStringLiteral("qtbase_nl.qm")) ||
        !tables.exists(QStringLiteral("qtbase_es.qm")))
        GTEST_SKIP() << "Qt's translations are not installed";
    test::freshDefaults();
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("en"));
    QtTranslation translation;
    QFileDialog panel;
    // A native dialog would have no Qt button box to look into.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    QPushButton* cancel = panel.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));

    const struct {
        const char* code;
        const char* cancel;
    } cases[] = {{"nl", "Annuleren"}, {"es", "Cancelar"}, {"en", "Cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Defaults::standard().setString(SettingsKey::uiLanguage, QString::fromLatin1(c.code));
        // The text is polled because the change may arrive later. It can hold an & marking the
        // shortcut letter, which is removed from the returned copy, not from the button. English
        // comes last to show that the way back works too.
        EXPECT_EVENTUALLY(cancel->text().remove(u'&') == QString::fromUtf8(c.cancel));
    }
}

}  // namespace
}  // namespace orvik
