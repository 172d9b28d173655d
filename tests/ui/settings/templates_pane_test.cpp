/*
 * Clicks and types in a TemplatesPane built over a TemplateStore, then compares what the pane
 * shows with what the store holds. Each test starts from fresh settings, in which the store has
 * four built-in templates, so the totals of 5 and 6 further down mean one and two additions. An
 * edit goes from the pane's single editor to the store and back into the list rows, and a deletion
 * in the store has to close the editor as well. Replaced editors are deleted a little later, which
 * is why some checks poll.
 */
#include "ui/settings/templates_pane.h"

#include <gtest/gtest.h>

#include <QTest>

#include "eventually.h"
#include "settings_test_support.h"
#include "ui/settings/field_chip.h"
#include "ui/settings/field_chip_row.h"
#include "ui/settings/form_text_field.h"
#include "ui/settings/template_editor_section.h"

namespace orvik {
namespace {

using F = TemplateField;

// Builds the expected text from the same field labels instead of spelling them out, so date and
// title become the two labels with a dot between them.
QString summary(const QList<TemplateField>& fields) { return labelTexts(fields).join(u" · "); }

class TemplatesPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshSettings();
        // Comes after the settings reset, so no template saved by an earlier test is loaded.
        store = std::make_unique<TemplateStore>(Defaults::standard());
        window = std::make_unique<test::TestWindow>();
        pane = new TemplatesPane(*store, window->widget.get());
        pane->resize(600, 760);
        pane->show();
    }

    // Members are destroyed in reverse order: the window goes first, and the store that the pane
    // was given goes last.
    std::unique_ptr<TemplateStore> store;
    std::unique_ptr<test::TestWindow> window;
    TemplatesPane* pane = nullptr;
};

TEST_F(TemplatesPaneTest, TheDefaultRowThenTheBuiltInsWithTheirSummaries) {
    const QStringList texts = test::visibleTexts(pane);
    EXPECT_TRUE(texts.contains(QStringLiteral("Default settings")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Default")));
    EXPECT_TRUE(texts.contains(
        QStringLiteral("No fixed template — the AI picks the best name structure for each file.")));
    EXPECT_EQ(pane->rowNames(), (QStringList{"Invoice", "Receipt", "Document", "Contract"}));
    EXPECT_EQ(pane->rowSummaries(),
              (QStringList{summary({F::date, F::vendor, F::amount}),
                           summary({F::date, F::vendor, F::amount}), summary({F::date, F::title}),
                           summary({F::date, F::documentType, F::parties})}));
    EXPECT_EQ(pane->editor(), nullptr);
    QAbstractButton* edit = pane->editButton(QStringLiteral("receipt"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Edit"));
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("Edit"));
    // The tool tip and the accessible name give just the action, so the description has to tell
    // which template the button belongs to.
    EXPECT_EQ(edit->accessibleDescription(), QStringLiteral("Receipt"));
}

TEST_F(TemplatesPaneTest, NewTemplateAddsAnUntitledDateAndTitleTemplateAndOpensIt) {
    QTest::mouseClick(pane->newTemplateButton(), Qt::LeftButton);
    ASSERT_EQ(store->templates().size(), 5);
    // A copy, so its id can still be compared after the second click has added another template.
    const NameTemplate first = store->templates().last();
    // The stored name stays unset; "Untitled" is what the row shows in its place.
    EXPECT_FALSE(first.name.has_value());
    EXPECT_EQ(first.fields, (QList<F>{F::date, F::title}));
    EXPECT_EQ(pane->rowNames().last(), QStringLiteral("Untitled"));
    EXPECT_EQ(pane->rowSummaries().last(), summary({F::date, F::title}));
    ASSERT_NE(pane->editor(), nullptr);
    EXPECT_EQ(pane->editor()->templateID(), first.id);
    EXPECT_EQ(pane->editingID(), first.id);

    // Twice: two separate templates, the second one open.
    QTest::mouseClick(pane->newTemplateButton(), Qt::LeftButton);
    ASSERT_EQ(store->templates().size(), 6);
    EXPECT_NE(store->templates().last().id, first.id);
    EXPECT_EQ(pane->editor()->templateID(), store->templates().last().id);
    // Never more than one editor.
    EXPECT_EVENTUALLY(pane->findChildren<TemplateEditorSection*>().size() == 1);
}

TEST_F(TemplatesPaneTest, ThePencilOfAnotherTemplateSwitchesTheOneEditor) {
    QTest::mouseClick(pane->editButton(QStringLiteral("invoice")), Qt::LeftButton);
    ASSERT_NE(pane->editor(), nullptr);
    // A QPointer turns null when its object is deleted, which lets the test see the replaced
    // editor go.
    QPointer<TemplateEditorSection> invoice = pane->editor();
    EXPECT_EQ(invoice->templateID(), QStringLiteral("invoice"));
    // A built-in opens like any other, without a name field.
    EXPECT_EQ(invoice->nameField(), nullptr);
    QTest::mouseClick(pane->editButton(QStringLiteral("contract")), Qt::LeftButton);
    EXPECT_EQ(pane->editor()->templateID(), QStringLiteral("contract"));
    EXPECT_EVENTUALLY(invoice.isNull());
    EXPECT_EQ(pane->findChildren<TemplateEditorSection*>().size(), 1);
    QTest::mouseClick(pane->editor()->doneButton(), Qt::LeftButton);
    EXPECT_EQ(pane->editor(), nullptr);
    EXPECT_FALSE(pane->editingID());
}

TEST_F(TemplatesPaneTest, TheListFollowsTheEditorAndADeletedTemplateTakesItsEditorAlong) {
    QTest::mouseClick(pane->newTemplateButton(), Qt::LeftButton);
    TemplateEditorSection* editor = pane->editor();
    editor->nameField()->setFocus();
    ASSERT_TRUE(editor->nameField()->hasFocus());
    QTest::keyClicks(editor->nameField(), QStringLiteral("Bills"));
    EXPECT_EQ(pane->rowNames().last(), QStringLiteral("Bills"));
    // Typing keeps the focus in the field though the list redraws.
    EXPECT_TRUE(editor->nameField()->hasFocus());
    // The new template has date and title, so removing the last chip leaves the date alone.
    QTest::mouseClick(editor->chipRow()->chips().last()->removeButton(), Qt::LeftButton);
    EXPECT_EQ(pane->rowSummaries().last(), summary({F::date}));

    // Deleted elsewhere (a second settings window, say): the editor goes, the row too.
    const QString id = editor->templateID();
    // The id was read beforehand, because the editor must not be used once its template is gone.
    store->deleteTemplate(id);
    EXPECT_EQ(pane->editor(), nullptr);
    EXPECT_EQ(pane->rowNames(), (QStringList{"Invoice", "Receipt", "Document", "Contract"}));

    // Deleted in the editor after the confirmation.
    QTest::mouseClick(pane->newTemplateButton(), Qt::LeftButton);
    // This click only asks for confirmation: the editor is still open and carries the question
    // until the confirming button is pressed.
    QTest::mouseClick(pane->editor()->deleteButton(), Qt::LeftButton);
    ASSERT_NE(pane->editor()->confirmation(), nullptr);
    QTest::mouseClick(pane->editor()->confirmation()->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(pane->editor(), nullptr);
    EXPECT_FALSE(pane->editingID());
    EXPECT_EQ(store->templates().size(), 4);
}

}  // namespace
}  // namespace orvik
