// The settings as an assistive tool sees them: every control found in the accessibility
// tree by its visible text (or its help text when it shows only a symbol) and worked
// through the tree's own actions.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "eventually.h"
#include "fixtures/keychain_fixtures.h"
#include "settings_test_support.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/templates_pane.h"

namespace orvik {
namespace {

struct Found {
    QAccessibleInterface* iface = nullptr;
    explicit operator bool() const { return iface != nullptr; }
};

// The first node below `root`, depth first, with this name (and role, when given).
QAccessibleInterface* find(QAccessibleInterface* root, const QString& name,
                           std::optional<QAccessible::Role> role = std::nullopt,
                           const QString& description = {}) {
    if (!root) return nullptr;
    if (root->text(QAccessible::Name) == name && (!role || root->role() == *role) &&
        (description.isEmpty() || root->text(QAccessible::Description) == description) &&
        !root->state().invisible)
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* hit = find(root->child(i), name, role, description)) return hit;
    return nullptr;
}

// Runs the node's first action (press, or toggle for a check box) as a tool does.
bool act(QAccessibleInterface* node) {
    if (!node || !node->actionInterface()) return false;
    const QStringList actions = node->actionInterface()->actionNames();
    if (actions.isEmpty()) return false;
    node->actionInterface()->doAction(actions.first());
    return true;
}

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshSettings();
        // Other programs store and delete the key while this one runs; the About pane's
        // button is named after whether one is stored.
        lock = std::make_unique<test::ApplicationItemsLock>();
        templates = std::make_unique<TemplateStore>(Defaults::standard());
        window = std::make_unique<test::TestWindow>(QSize(900, 800));
        view = new SettingsView(*templates, keys, window->widget.get());
        view->show();
        root = QAccessible::queryAccessibleInterface(view);
    }
    void openTab(const QString& title) {
        ASSERT_TRUE(act(find(root, title, QAccessible::RadioButton))) << title.toStdString();
        // Pressing goes through an animated click: let it finish.
        QTest::qWait(0);
        EXPECT_EVENTUALLY(view->detail() && view->detail()->isVisible());
    }

    std::unique_ptr<test::ApplicationItemsLock> lock;
    std::unique_ptr<TemplateStore> templates;
    APIKeyStore keys;
    std::unique_ptr<test::TestWindow> window;
    SettingsView* view = nullptr;
    QAccessibleInterface* root = nullptr;
};

TEST_F(AccessibilityTest, TheSwitchesAreCheckBoxesNamedByTheirTextAndToggleTheirSettings) {
    openTab(QStringLiteral("Tags"));
    QAccessibleInterface* tags =
        find(root, QStringLiteral("Add Finder tags to renamed files"), QAccessible::CheckBox);
    ASSERT_NE(tags, nullptr);
    EXPECT_FALSE(tags->state().checked);
    ASSERT_TRUE(act(tags));
    EXPECT_EVENTUALLY(Defaults::standard().flag(SettingsKey::writeFinderTags));
    EXPECT_TRUE(tags->state().checked);

    openTab(QStringLiteral("Watch Folder"));
    QAccessibleInterface* existing = find(
        root, QStringLiteral("Also include files already in this folder"), QAccessible::CheckBox);
    ASSERT_TRUE(act(existing));
    EXPECT_EVENTUALLY(Defaults::standard().flag(SettingsKey::watchFolderIncludeExisting));
    EXPECT_NE(find(root, QStringLiteral("Suggest names for new files automatically"),
                   QAccessible::CheckBox),
              nullptr);
    EXPECT_NE(find(root, QStringLiteral("Choose Folder…"), QAccessible::Button), nullptr);
}

TEST_F(AccessibilityTest, ChipsAndTheirRemoveButtonsAreFoundByTheirTextsAndWork) {
    const QString id = templates->add({TemplateField::date, TemplateField::vendor});
    openTab(QStringLiteral("Templates"));
    ASSERT_TRUE(
        act(find(root, QStringLiteral("Edit"), QAccessible::Button, QStringLiteral("Untitled"))));
    EXPECT_TRUE(test::eventually([&] {
        auto* pane = qobject_cast<TemplatesPane*>(view->detail());
        return pane && pane->editor();
    }));
    EXPECT_NE(find(root, QStringLiteral("Name"), QAccessible::EditableText), nullptr);
    EXPECT_NE(find(root, label(TemplateField::date)), nullptr);
    QAccessibleInterface* remove = find(root, QStringLiteral("Remove Field"), QAccessible::Button,
                                        label(TemplateField::vendor));
    ASSERT_TRUE(act(remove));
    EXPECT_EVENTUALLY(templateWithID(templates->templates(), id)->fields.size() == 1);
    EXPECT_EQ(templateWithID(templates->templates(), id)->fields,
              QList<TemplateField>{TemplateField::date});
    EXPECT_NE(find(root, QStringLiteral("Add Field"), QAccessible::Button), nullptr);
    EXPECT_NE(find(root, QStringLiteral("Done"), QAccessible::Button), nullptr);
    EXPECT_NE(find(root, QStringLiteral("Delete Template…"), QAccessible::Button), nullptr);
}

TEST_F(AccessibilityTest, EveryPaneNamesItsButtons) {
    const struct {
        const char* tab;
        QStringList buttons;
    } cases[] = {
        // A picker by what it sets; a button in a labelled row with its row.
        {"Language", {"Interface language"}},
        {"Templates", {"New Template…", "Edit"}},
        {"Folders", {"Grant access, Grant access to entire Finder (so all files)", "Add Folder…"}},
        {"About",
         {"Check for Updates…",
          keys.hasKey() ? "Manage Key…, Self-managed" : "Switch to self-managed, Self-managed",
          "Open, Website", "Email, Contact support", "View List, Supported formats"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        openTab(QString::fromLatin1(c.tab));
        for (const QString& name : c.buttons)
            EXPECT_NE(find(root, name, QAccessible::Button), nullptr) << name.toStdString();
    }
    EXPECT_NE(find(root, QStringLiteral("Done"), QAccessible::Button), nullptr);
    EXPECT_NE(find(root, QStringLiteral("Documentation"), QAccessible::Button), nullptr);
}

TEST_F(AccessibilityTest, TheInterfaceLanguagePickerIsNamedByWhatItSetsWithItsValueAfter) {
    openTab(QStringLiteral("Language"));
    QAccessibleInterface* picker =
        find(root, QStringLiteral("Interface language"), QAccessible::Button);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->text(QAccessible::Description), QStringLiteral("System"));
    // The value follows the setting, and the name the interface language.
    test::setInterfaceLanguage(QStringLiteral("es"));
    EXPECT_EVENTUALLY(find(root, QStringLiteral("Idioma de la interfaz"), QAccessible::Button));
    picker = find(root, QStringLiteral("Idioma de la interfaz"), QAccessible::Button);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->text(QAccessible::Description), QStringLiteral("Español"));
    test::setInterfaceLanguage(QStringLiteral("system"));
}

}  // namespace
}  // namespace orvik
