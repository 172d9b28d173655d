#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "platform/string_bundle.h"
#include "suggestion/api_key_store.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"
#include "workflow/folder_access.h"

namespace orvik::test {

// A fresh settings file with an English system, the interface language following it, and
// no folder grants of this run.
inline void freshSettings() {
    freshDefaults();
    // The shared language object follows the replaced store on the next turn of the loop.
    QCoreApplication::processEvents();
    StringBundle::setSystemLanguagesForTesting({QStringLiteral("en-US")});
    UILanguage::shared().reload();
    FolderAccess::resetForTesting();
}

inline void setInterfaceLanguage(const QString& code) {
    Defaults::standard().setString(SettingsKey::uiLanguage, code);
}

// A window to hold a view under test, shown and active.
struct TestWindow {
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();

    explicit TestWindow(QSize size = {1000, 800}) {
        widget->resize(size);
        widget->show();
        widget->activateWindow();
        if (!QTest::qWaitForWindowActive(widget.get()))
            ADD_FAILURE() << "the window stays inactive";
    }
};

// Every text a user sees in `root` right now (labels, buttons, fields, custom-painted
// views through their accessible names), for the language checks.
inline QStringList visibleTexts(QWidget* root) {
    QStringList out;
    const auto add = [&out](const QString& text) {
        if (!text.trimmed().isEmpty()) out << text;
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(root) && w != root) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) add(label->text());
        if (auto* field = qobject_cast<QLineEdit*>(w)) add(field->placeholderText());
        if (auto* button = qobject_cast<StyledButton*>(w)) {
            for (const LabelItem& item : button->label())
                if (item.kind == LabelItem::Kind::text) add(item.text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            add(button->text());
        }
        add(w->toolTip());
        if (!qobject_cast<QLabel*>(w)) add(w->accessibleName());
    }
    out.removeDuplicates();
    return out;
}

}  // namespace orvik::test
