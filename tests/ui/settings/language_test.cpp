#include <gtest/gtest.h>

#include <QTest>

#include "settings_test_support.h"
#include "ui/settings/language_pane.h"
#include "ui/settings/settings_links.h"
#include "ui/settings/settings_sidebar_row.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/templates_pane.h"
#include "ui/shared/popover_picker_row.h"

namespace orvik {
namespace {

using Picker = LanguagePane::Picker;

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshSettings();
        // Built here rather than in a member initialiser, which would run before freshSettings and
        // take the settings as they were before the reset.
        templates = std::make_unique<TemplateStore>(Defaults::standard());
    }
    void TearDown() override { test::setInterfaceLanguage(QStringLiteral("system")); }

    // Opens the picker and clicks the row named `name`, as a user does.
    static void choose(Picker* picker, const QString& name) {
        QTest::mouseClick(picker, Qt::LeftButton);
        // A failed ASSERT, like the FAIL below, returns from this helper only; the calling test
        // goes on and its next checks run against the old language.
        ASSERT_TRUE(picker->isPresented());
        for (PopoverPickerRow* row : picker->rows())
            if (row->name() == name) {
                QTest::mouseClick(row, Qt::LeftButton);
                return;
            }
        FAIL() << "no row " << name.toStdString();
    }

    // The tests keep their windows as local variables, so the views built on these two stores are
    // destroyed before the stores are.
    std::unique_ptr<TemplateStore> templates;
    APIKeyStore keys;
};

TEST_F(LanguageTest, ThePickerOffersSystemAndTheThreeLanguagesAndStoresTheChoiceAtOnce) {
    test::TestWindow window;
    auto* pane = new LanguagePane(window.widget.get());
    pane->resize(600, 400);
    pane->show();
    Picker* picker = pane->interfaceLanguagePicker();
    EXPECT_FALSE(picker->caption());
    EXPECT_TRUE(picker->isBordered());
    QStringList ids, names;
    for (const Picker::Option& option : picker->options()) {
        ids << option.id;
        names << option.name;
    }
    // The ids are what gets stored, and stay the same in every language; the names are labels, and
    // the first of them changes with the language.
    EXPECT_EQ(ids, (QStringList{"system", "en", "nl", "es"}));
    EXPECT_EQ(names, (QStringList{"System", "English", "Nederlands", "Español"}));
    EXPECT_EQ(picker->selectedName(), QStringLiteral("System"));

    choose(picker, QStringLiteral("Nederlands"));
    EXPECT_EQ(Defaults::standard().string(SettingsKey::uiLanguage), QStringLiteral("nl"));
    EXPECT_EQ(UILanguage::shared().code(), QStringLiteral("nl"));
    // Emptied because the loop appends. The same picker is asked again, so its options must follow
    // the language without the pane being rebuilt.
    names.clear();
    for (const Picker::Option& option : picker->options()) names << option.name;
    // Only "System" is translated.
    EXPECT_EQ(names, (QStringList{"Systeem", "English", "Nederlands", "Español"}));
    EXPECT_EQ(picker->selectedName(), QStringLiteral("Nederlands"));

    // "System" is stored as "system", not as an empty text.
    choose(picker, QStringLiteral("Systeem"));
    EXPECT_EQ(Defaults::standard().string(SettingsKey::uiLanguage), QStringLiteral("system"));
    // Following the system turns "Systeem" back into "System", so this check counts on the test
    // system's language leading to English.
    EXPECT_EQ(picker->selectedName(), QStringLiteral("System"));
}

TEST_F(LanguageTest, AnUnknownStoredLanguageShowsNoNameUntilAChoiceRepairsIt) {
    // Set before the pane is built, "fr" matches none of the four ids, so the picker has no option
    // to name or to mark as selected.
    test::setInterfaceLanguage(QStringLiteral("fr"));
    test::TestWindow window;
    auto* pane = new LanguagePane(window.widget.get());
    pane->resize(600, 400);
    pane->show();
    Picker* picker = pane->interfaceLanguagePicker();
    EXPECT_FALSE(picker->selectedName());
    QTest::mouseClick(picker, Qt::LeftButton);
    for (PopoverPickerRow* row : picker->rows()) EXPECT_FALSE(row->isSelected());
    // Closed again because choose opens the picker with a click of its own and then expects it to
    // be presented.
    picker->setPresented(false);
    // The interface follows the system meanwhile.
    EXPECT_TRUE(test::visibleTexts(pane).contains(QStringLiteral("Interface language")));
    choose(picker, QStringLiteral("English"));
    EXPECT_EQ(Defaults::standard().string(SettingsKey::uiLanguage), QStringLiteral("en"));
    EXPECT_EQ(picker->selectedName(), QStringLiteral("English"));
}

// Texts the panes show as written in every language: names, data, the brand.
QSet<QString> shownAsWritten() {
    // An entry is exempt on every tab and in both languages: "Document" is listed for Dutch but is
    // not reported in Spanish either. Each addition therefore narrows what the test can find.
    return {QStringLiteral("Orvik"), QStringLiteral("English"), QStringLiteral("Nederlands"),
            QStringLiteral("Español"), QStringLiteral("\u00B7"), SettingsLinks::websiteLabel(),
            // Built-in template names whose Dutch is the English word.
            QStringLiteral("Document"), QStringLiteral("Contract")};
}

TEST_F(LanguageTest, EveryOpenPaneFollowsDutchAndSpanishAtOnceAndComesBack) {
    // Data the panes show, so that their rows are on screen too.
    test::TempDir home;
    const QString folder = home.filePath(QStringLiteral("Invoices"));
    QDir().mkpath(folder);
    FolderAccess::addFolder(folder);
    Defaults::standard().setString(SettingsKey::watchFolderPath, folder);
    const QString bills = templates->add({TemplateField::date, TemplateField::title});
    // This is a copy, so the new name reaches the store only through update.
    NameTemplate named = *templateWithID(templates->templates(), bills);
    named.name = QStringLiteral("Bills");
    templates->update(named);

    test::TestWindow window({1700, 760});
    // The settings window shows the pane being checked; a language pane beside it switches
    // the language.
    auto* switcher = new LanguagePane(window.widget.get());
    // The switcher covers x from 900 to 1500 and leaves the left 900 pixels to the settings view.
    switcher->setGeometry(900, 0, 600, 300);
    switcher->show();
    Picker* picker = switcher->interfaceLanguagePicker();

    for (qsizetype tab = 0; tab < SettingsView::tabIDs().size(); ++tab) {
        const QString id = SettingsView::tabIDs()[tab];
        SCOPED_TRACE(id.toStdString());
        // The baseline has to be English on the first turn too, when the fresh settings still
        // follow the system.
        choose(picker, QStringLiteral("English"));
        auto* view = new SettingsView(*templates, keys, window.widget.get());
        view->show();
        QTest::mouseClick(view->tabRows()[tab], Qt::LeftButton);
        // Opens the template's editor, so that its texts are recorded and compared as well.
        if (auto* pane = qobject_cast<TemplatesPane*>(view->detail())) pane->editTemplate(bills);
        QCoreApplication::processEvents();

        const QStringList english = test::visibleTexts(view);
        // With an empty baseline no text could match it, and the tab would pass without having
        // been checked.
        ASSERT_FALSE(english.isEmpty());
        QSet<QString> allowed = shownAsWritten();
        allowed << folder << QStringLiteral("Invoices") << QStringLiteral("Bills");
        if (auto* pane = qobject_cast<TemplatesPane*>(view->detail()))
            if (pane->editor()) allowed << pane->editor()->preview()->text();

        // Spanish follows Dutch directly, so a change from one translation to another is covered
        // too. If "Interface language" were still shown after a switch, it would be found in the
        // English list and reported; ADD_FAILURE lets the loop go on to report the rest.
        for (const QString& language : {QStringLiteral("Nederlands"), QStringLiteral("Español")}) {
            SCOPED_TRACE(language.toStdString());
            choose(picker, language);
            QCoreApplication::processEvents();
            const QStringList shown = test::visibleTexts(view);
            for (const QString& text : shown)
                if (english.contains(text) && !allowed.contains(text))
                    ADD_FAILURE() << "still in English: " << text.toStdString();
        }
        choose(picker, QStringLiteral("English"));
        QCoreApplication::processEvents();
        QStringList back = test::visibleTexts(view);
        QStringList before = english;
        // Sorting makes the order irrelevant while duplicates still count: a text shown twice
        // before must be shown twice again.
        back.sort();
        before.sort();
        EXPECT_EQ(back, before);
        // The window would otherwise keep each tab's view as a child until the end of the test.
        delete view;
    }
}

}  // namespace
}  // namespace orvik
