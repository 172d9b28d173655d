// Writes screenshots of the settings at 1x and 2x for looking at (screenshots/ beside this
// program): every pane in English and Dutch with something to show, the template editor
// in the middle of a drag, and the provider-key sheet.
#include <gtest/gtest.h>

#include <QDrag>
#include <QPainter>
#include <QTest>

#include "drag_support.h"
#include "settings_test_support.h"
#include "ui/settings/field_chip.h"
#include "ui/settings/field_chip_row.h"
#include "ui/settings/form_text_field.h"
#include "ui/settings/provider_key_sheet.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/template_editor_section.h"
#include "ui/settings/templates_pane.h"
#include "ui/shared/sheet_host.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

class SettingsScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshSettings();
        templates = std::make_unique<TemplateStore>(Defaults::standard());
        // Something in every list.
        for (const char* name : {"Invoices", "Receipts 2025"}) {
            const QString folder = home.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            FolderAccess::addFolder(folder);
        }
        QString deep = home.filePath(QStringLiteral("Archive"));
        for (int i = 0; i < 6; ++i) deep += QStringLiteral("/year-%1/quarter-%1").arg(2020 + i);
        QDir().mkpath(deep);
        FolderAccess::addFolder(deep);
        Defaults::standard().setString(SettingsKey::watchFolderPath, deep);
        Defaults::standard().setFlag(SettingsKey::watchFolderEnabled, true);
        bills = templates->add({TemplateField::date, TemplateField::vendor, TemplateField::amount});
        NameTemplate named = *templateWithID(templates->templates(), bills);
        named.name = QStringLiteral("Bills");
        templates->update(named);
    }
    void TearDown() override { test::setInterfaceLanguage(QStringLiteral("system")); }

    test::TempDir home;
    std::unique_ptr<TemplateStore> templates;
    APIKeyStore keys;
    QString bills;
};

TEST_F(SettingsScreenshots, EveryPaneInEnglishAndDutch) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("nl")}) {
        test::setInterfaceLanguage(language);
        for (const QString& tab : SettingsView::tabIDs()) {
            Defaults::standard().setString(SettingsKey::settingsSelectedTab, tab);
            SettingsView view(templates.operator*(), keys);
            view.show();
            if (auto* pane = qobject_cast<TemplatesPane*>(view.detail())) pane->editTemplate(bills);
            QCoreApplication::processEvents();
            EXPECT_TRUE(
                test::saveScreenshots(view, QStringLiteral("settings-%1-%2").arg(tab, language)));
        }
    }
}

TEST_F(SettingsScreenshots, TheEditorInTheMiddleOfADrag) {
    Defaults::standard().setString(SettingsKey::settingsSelectedTab, QStringLiteral("templates"));
    test::TestWindow window({800, 720});
    auto* view = new SettingsView(*templates, keys, window.widget.get());
    view->show();
    auto* pane = qobject_cast<TemplatesPane*>(view->detail());
    ASSERT_NE(pane, nullptr);
    pane->editTemplate(bills);
    QCoreApplication::processEvents();
    TemplateEditorSection* editor = pane->editor();
    ASSERT_NE(editor, nullptr);
    const QList<FieldChip*> chips = editor->chipRow()->chips();
    ASSERT_EQ(chips.size(), 3);
    // Amount picked up and held over date: nothing in the editor changes until the drop.
    FieldChip* amount = chips[2];
    std::unique_ptr<QMimeData> carried = test::startDrag(amount, amount->rect().center());
    ASSERT_NE(carried, nullptr);
    QDrag* drag = amount->findChildren<QDrag*>().last();
    FieldChip* date = chips[0];
    const QPoint over = date->mapTo(view, date->rect().center() + QPoint(16, 10));
    QDragEnterEvent enter(date->rect().center(), Qt::MoveAction, carried.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(date, &enter);
    EXPECT_TRUE(enter.isAccepted());
    for (qreal ratio : {1.0, 2.0}) {
        QImage image = test::rendered(*view, ratio);
        QPainter painter(&image);
        // What the desktop draws under the pointer during a drag: the chip's own image.
        painter.setOpacity(0.85);
        painter.drawPixmap(over - drag->hotSpot(), drag->pixmap());
        painter.end();
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(image.save(
            QStringLiteral("%1/settings-editor-mid-drag@%2x.png").arg(dir).arg(int(ratio))));
    }
    QDragLeaveEvent leave;
    QApplication::sendEvent(date, &leave);
}

TEST_F(SettingsScreenshots, TheProviderKeySheetOverTheSettings) {
    for (const bool hasKey : {false, true}) {
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("nl")}) {
            test::setInterfaceLanguage(language);
            keys.setHasKey(hasKey);
            test::TestWindow window({880, 780});
            Defaults::standard().setString(SettingsKey::settingsSelectedTab,
                                           QStringLiteral("about"));
            auto* settings = new Sheet(new SettingsView(*templates, keys));
            SheetHost::of(window.widget.get())->present(settings);
            auto* content = new ProviderKeySheet(keys);
            auto* sheet = new Sheet(content);
            SheetHost::of(window.widget.get())->present(sheet);
            if (hasKey) QTest::keyClicks(content->keyField(), QStringLiteral("sk-ant-example"));
            QCoreApplication::processEvents();
            const QString state = hasKey ? QStringLiteral("key") : QStringLiteral("no-key");
            EXPECT_TRUE(test::saveScreenshots(
                *sheet, QStringLiteral("provider-key-sheet-%1-%2").arg(state, language)));
            EXPECT_TRUE(test::saveScreenshots(
                *window.widget,
                QStringLiteral("provider-key-over-settings-%1-%2").arg(state, language)));
        }
    }
    keys.setHasKey(false);
}

}  // namespace
}  // namespace orvik
