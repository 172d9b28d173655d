/*
 * Exercises the template editor against a real TemplateStore: the order of fields, drag and drop
 * of chips, the name, adding and removing fields, and deletion. The first test calls the static
 * move rule directly; the others open an editor in a shown window, act on its widgets and read the
 * result back from the store. An edit reaches the store at once, and several tests count its
 * change signal to see how often it was written. The chips may follow in a later turn of the event
 * loop, so tests wait for the expected number of chips before they go on.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include "drag_support.h"
#include "eventually.h"
#include "settings_test_support.h"
#include "ui/settings/field_chip.h"
#include "ui/settings/field_chip_row.h"
#include "ui/settings/form_text_field.h"
#include "ui/settings/grouped_form.h"
#include "ui/settings/template_editor_section.h"
#include "ui/shared/compatible_popover.h"
#include "ui/shared/popover_picker_row.h"
#include "ui/shared/sheet_host.h"

namespace orvik {
namespace {

using F = TemplateField;

QStringList raw(const QList<TemplateField>& fields) {
    QStringList out;
    for (TemplateField field : fields) out << rawValue(field);
    return out;
}

class TemplateEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshSettings();
        store = std::make_unique<TemplateStore>(Defaults::standard());
    }

    // The editor of the template `id`, in a form in a shown window.
    TemplateEditorSection* open(const QString& id) {
        // Drops the window of an earlier call, and with it the editor in its form, so an editor
        // pointer is good until the next call.
        window = std::make_unique<QWidget>();
        window->resize(700, 600);
        auto* layout = new QVBoxLayout(window.get());
        auto* form = new GroupedForm;
        layout->addWidget(form);
        auto* editor = new TemplateEditorSection(*store, id);
        form->insertSection(-1, editor);
        window->show();
        window->activateWindow();
        // Tests take drop points from the rectangles of chips and of the row, which are settled
        // once the window is on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return editor;
    }

    QString userTemplate(const QList<TemplateField>& fields) { return store->add(fields); }
    // Expects the id of a stored template, as the optional result is used directly.
    QList<TemplateField> storedFields(const QString& id) {
        return templateWithID(store->templates(), id)->fields;
    }
    // What the settings file holds for the templates right now.
    QByteArray storedList() {
        // An entry that is not there reads as an empty array, so before and after can be compared
        // in either case.
        return Defaults::standard().data(SettingsKey::templates).value_or(QByteArray());
    }

    FieldChip* chip(TemplateEditorSection* editor, TemplateField field) {
        for (FieldChip* c : editor->chipRow()->chips())
            if (c->field() == field) return c;
        return nullptr;
    }

    // Declared before the window, so the window and its editor are destroyed first, while the
    // store they work on still exists.
    std::unique_ptr<TemplateStore> store;
    std::unique_ptr<QWidget> window;
};

TEST_F(TemplateEditorTest, TheMoveRuleForEveryCaseOfThreeFields) {
    // The rule takes the dragged field out of the list and puts it back in front of the target.
    // Dragging date onto amount leaves vendor, amount and then gives vendor, date, amount.
    // Dragging date onto vendor, its right-hand neighbour, puts it back where it was. With no
    // target, or a target that is not in the list, the field goes to the end; dropped on itself it
    // gives no list.
    const QList<TemplateField> fields{F::date, F::vendor, F::amount};
    struct Case {
        F dragged;
        std::optional<F> target;
        // No value stands for no move at all. A list equal to the old order is something else: it
        // counts as a move and is written.
        std::optional<QList<F>> expected;
    };
    const Case cases[] = {
        {F::amount, F::date, QList<F>{F::amount, F::date, F::vendor}},
        {F::date, F::amount, QList<F>{F::vendor, F::date, F::amount}},
        {F::date, F::vendor, QList<F>{F::date, F::vendor, F::amount}},
        {F::date, std::nullopt, QList<F>{F::vendor, F::amount, F::date}},
        {F::amount, F::amount, std::nullopt},
        // A field from elsewhere goes in before the target; one the target is not in goes
        // last.
        {F::parties, F::date, QList<F>{F::parties, F::date, F::vendor, F::amount}},
        {F::title, F::parties, QList<F>{F::date, F::vendor, F::amount, F::title}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.dragged).toStdString() + " onto " +
                     (c.target ? rawValue(*c.target).toStdString() : "the row"));
        EXPECT_EQ(TemplateEditorSection::reordered(fields, c.dragged, c.target), c.expected);
    }
}

TEST_F(TemplateEditorTest, ChipsAreReorderedByRealDragAndDrop) {
    struct Case {
        const char* name;
        F dragged;
        std::optional<F> target;  // none: the free part of the row
        QList<F> expected;
    };
    const Case cases[] = {
        {"amount onto date", F::amount, F::date, {F::amount, F::date, F::vendor}},
        {"date onto amount", F::date, F::amount, {F::vendor, F::date, F::amount}},
        {"date onto its right-hand neighbour", F::date, F::vendor, {F::date, F::vendor, F::amount}},
        {"date onto the free row", F::date, std::nullopt, {F::vendor, F::amount, F::date}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a template of its own, so the order left by one case does not reach the
        // next.
        const QString id = userTemplate({F::date, F::vendor, F::amount});
        TemplateEditorSection* editor = open(id);
        // Set up after the template is added, so it counts the writes of the drop and not that of
        // the addition.
        QSignalSpy writes(store.get(), &TemplateStore::templatesChanged);
        FieldChip* source = chip(editor, c.dragged);
        ASSERT_NE(source, nullptr);
        QWidget* target = nullptr;
        QPoint at;
        if (c.target) {
            target = chip(editor, *c.target);
            at = target->rect().center();
        } else {
            target = editor->chipRow();
            // Ten points from the right end of the row. The check on childAt makes sure that no
            // chip or button lies there, as a drop on a chip would count as a drop onto that
            // field.
            at = QPoint(target->width() - 10, target->height() / 2);
            ASSERT_EQ(target->childAt(at), nullptr) << "the free part of the row";
        }
        std::unique_ptr<QMimeData> carried = test::startDrag(source, source->rect().center());
        ASSERT_NE(carried, nullptr);
        EXPECT_EQ(carried->text(), rawValue(c.dragged));
        EXPECT_NE(test::dropOn(target, at, *carried), Qt::IgnoreAction);
        EXPECT_EQ(raw(storedFields(id)), raw(c.expected));
        // Even an unchanged order is written once.
        EXPECT_EQ(writes.count(), 1);
        // The chips follow, in the new order.
        EXPECT_EVENTUALLY(editor->chipRow()->chips().size() == c.expected.size());
        QList<F> shown;
        for (FieldChip* c2 : editor->chipRow()->chips()) shown << c2->field();
        EXPECT_EQ(raw(shown), raw(c.expected));
    }
}

TEST_F(TemplateEditorTest, AChipDroppedOnItselfChangesAndWritesNothing) {
    const QString id = userTemplate({F::date, F::vendor, F::amount});
    TemplateEditorSection* editor = open(id);
    const QByteArray before = storedList();
    QSignalSpy writes(store.get(), &TemplateStore::templatesChanged);
    FieldChip* amount = chip(editor, F::amount);
    // The drag starts 6 points from the left edge and ends 6 from the right one, so the pointer
    // does travel, yet within a single chip.
    std::unique_ptr<QMimeData> carried = test::startDrag(amount, QPoint(6, amount->height() / 2));
    ASSERT_NE(carried, nullptr);
    test::dropOn(amount, QPoint(amount->width() - 6, amount->height() / 2), *carried);
    // Unlike the drop of date on its right-hand neighbour, which keeps the order too but is
    // written.
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(storedList(), before);
}

TEST_F(TemplateEditorTest, TextFromAnotherApplicationNamingAFieldGoesWhereItIsDropped) {
    // "parties" dropped on the first chip goes first; "vendor" on the free row goes last.
    const QString id = userTemplate({F::date, F::title});
    TemplateEditorSection* editor = open(id);
    FieldChip* date = chip(editor, F::date);
    EXPECT_EQ(test::dropOn(date, date->rect().center(), *test::textFromElsewhere("parties")),
              Qt::CopyAction);
    EXPECT_EQ(raw(storedFields(id)), raw({F::parties, F::date, F::title}));

    EXPECT_EVENTUALLY(editor->chipRow()->chips().size() == 3);
    // Measured after the wait above, so the free part is found with the third chip in place.
    QWidget* row = editor->chipRow();
    test::dropOn(row, QPoint(row->width() - 10, row->height() / 2),
                 *test::textFromElsewhere("vendor"));
    EXPECT_EQ(raw(storedFields(id)), raw({F::parties, F::date, F::title, F::vendor}));
    // A drop on the Add Field button lands on the row around it: at the end.
    EXPECT_EVENTUALLY(editor->chipRow()->chips().size() == 4);
    StyledButton* add = editor->chipRow()->addFieldButton();
    test::dropOn(add, add->rect().center(), *test::textFromElsewhere("amount"));
    EXPECT_EQ(raw(storedFields(id)), raw({F::parties, F::date, F::title, F::vendor, F::amount}));
}

TEST_F(TemplateEditorTest, AnUnknownTextIsRefusedWithNothingChanged) {
    const QString id = userTemplate({F::date, F::title});
    TemplateEditorSection* editor = open(id);
    const QByteArray before = storedList();
    QSignalSpy writes(store.get(), &TemplateStore::templatesChanged);
    // The match is exact: a capital letter or a trailing space is enough to refuse. "documentType"
    // is the name in the code, not the text a chip carries for that field.
    for (const char* text : {"Date", "documentType", "vendor ", "hello", ""}) {
        SCOPED_TRACE(text);
        FieldChip* title = chip(editor, F::title);
        EXPECT_EQ(test::dropOn(title, title->rect().center(),
                               *test::textFromElsewhere(QString::fromLatin1(text))),
                  Qt::IgnoreAction);
        QWidget* row = editor->chipRow();
        EXPECT_EQ(test::dropOn(row, QPoint(row->width() - 10, row->height() / 2),
                               *test::textFromElsewhere(QString::fromLatin1(text))),
                  Qt::IgnoreAction);
    }
    // No text at all: only files.
    QMimeData files;
    // The file is named like a field, but a dropped file must not pass for the text "vendor".
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/vendor"))});
    EXPECT_EQ(test::dropOn(editor->chipRow(), QPoint(editor->chipRow()->width() - 10, 5), files),
              Qt::IgnoreAction);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(storedList(), before);
    EXPECT_EQ(raw(storedFields(id)), raw({F::date, F::title}));
}

TEST_F(TemplateEditorTest, ANewTemplateShowsNameChipsAddFieldAndPreview) {
    StringBundle::setSystemLanguagesForTesting({QStringLiteral("en-US")});
    const QString id = userTemplate({F::date, F::title});
    TemplateEditorSection* editor = open(id);
    EXPECT_EQ(editor->headerTitle()->text(), QStringLiteral("Untitled"));
    ASSERT_NE(editor->nameField(), nullptr);
    // The field itself stays empty: Untitled is a placeholder here, not a stored name.
    EXPECT_EQ(editor->nameField()->text(), QString());
    EXPECT_EQ(editor->nameField()->placeholderText(), QStringLiteral("Untitled"));
    const QList<FieldChip*> chips = editor->chipRow()->chips();
    ASSERT_EQ(chips.size(), 2);
    for (FieldChip* c : chips) {
        ASSERT_NE(c->removeButton(), nullptr);
        EXPECT_EQ(c->removeButton()->accessibleName(), QStringLiteral("Remove Field"));
    }
    EXPECT_EQ(chips[0]->accessibleName(), QStringLiteral("Date"));
    EXPECT_TRUE(editor->chipRow()->addFieldButton()->isVisibleTo(window.get()));
    // The expected text comes from exampleFilename itself, so this pins which fields the preview
    // uses and in what order, not the wording.
    EXPECT_EQ(editor->preview()->text(), exampleFilename(systemDefault(), {F::date, F::title}));
    EXPECT_NE(editor->deleteButton(), nullptr);
}

TEST_F(TemplateEditorTest, TypingTheNameStoresItAtEachKeystrokeAndClearingStoresEmpty) {
    const QString id = userTemplate({F::date, F::title});
    TemplateEditorSection* editor = open(id);
    QSignalSpy writes(store.get(), &TemplateStore::templatesChanged);
    editor->nameField()->setFocus();
    QTest::keyClicks(editor->nameField(), QStringLiteral("Bills"));
    // Five letters, five writes: nothing is held back until the field loses focus.
    EXPECT_EQ(writes.count(), 5);
    EXPECT_EQ(templateWithID(store->templates(), id)->name, QStringLiteral("Bills"));
    EXPECT_EQ(editor->headerTitle()->text(), QStringLiteral("Bills"));
    // Exactly as typed: nothing is trimmed.
    QTest::keyClicks(editor->nameField(), QStringLiteral("  "));
    EXPECT_EQ(templateWithID(store->templates(), id)->name, QStringLiteral("Bills  "));
    editor->nameField()->selectAll();
    QTest::keyClick(editor->nameField(), Qt::Key_Backspace);
    EXPECT_EQ(templateWithID(store->templates(), id)->name, QString());
    // Cleared is not the same as never set: the name is present and empty, and is stored so,
    // although the header shows Untitled in both cases.
    EXPECT_TRUE(templateWithID(store->templates(), id)->name.has_value());
    EXPECT_EQ(editor->headerTitle()->text(), QStringLiteral("Untitled"));
    EXPECT_TRUE(storedList().contains("\"name\":\"\""));
}

TEST_F(TemplateEditorTest, ANameSetWithoutTypingIsStoredAndOutlivesTheNextStoreChange) {
    const QString id = userTemplate({F::date, F::title});
    TemplateEditorSection* editor = open(id);
    auto name = [&] { return templateWithID(store->templates(), id)->name; };
    QSignalSpy writes(store.get(), &TemplateStore::templatesChanged);

    // A paste, an assistive tool's text, a program's setText: none of them is typing.
    const struct {
        const char* how;
        std::function<void(QLineEdit*)> set;
        QString expected;
    } cases[] = {
        {"setText", [](QLineEdit* field) { field->setText(QStringLiteral("Bills")); },
         QStringLiteral("Bills")},
        {"editable text",
         [](QLineEdit* field) {
             QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field);
             // The assertion leaves this lambda and not the test, so the checks in the loop still
             // run after a failure.
             ASSERT_TRUE(node && node->editableTextInterface());
             node->editableTextInterface()->replaceText(0, int(field->text().size()),
                                                        QStringLiteral("Invoices"));
         },
         QStringLiteral("Invoices")},
        {"paste",
         [](QLineEdit* field) {
             QGuiApplication::clipboard()->setText(QStringLiteral("Receipts"));
             field->setFocus();
             // The previous case left Invoices in the field; without the selection the paste would
             // add to it.
             field->selectAll();
             field->paste();
         },
         QStringLiteral("Receipts")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.set(editor->nameField());
        EXPECT_EQ(editor->nameField()->text(), c.expected);
        EXPECT_EQ(name(), c.expected);
        EXPECT_EQ(editor->headerTitle()->text(), c.expected);
        // The next change of the template keeps the name.
        chip(editor, F::title)->removeButton()->click();
        // Removing the title field changes the template once more, and an editor still holding an
        // older name could write it back.
        EXPECT_EQ(name(), c.expected);
        EXPECT_EQ(editor->nameField()->text(), c.expected);
        // Puts the title field back for the next case, which needs its chip for the removal. The
        // change is made on a copy of the stored template, so id and name stay as they are.
        store->update([&] {
            NameTemplate changed = *templateWithID(store->templates(), id);
            changed.fields = {F::date, F::title};
            return changed;
        }());
    }
    // The field showing the stored name again writes nothing more.
    const qsizetype count = writes.count();
    editor->nameField()->setText(*name());
    EXPECT_EQ(writes.count(), count);
}

TEST_F(TemplateEditorTest, RemoveMarksOnlyFromTwoFieldsUpAndAddFieldOnlyWhileOneIsMissing) {
    const QString id = userTemplate({F::date, F::title});
    TemplateEditorSection* editor = open(id);
    // Two fields go down to one, and the last chip has no remove button at all, so a template
    // cannot be emptied from here.
    QTest::mouseClick(chip(editor, F::title)->removeButton(), Qt::LeftButton);
    EXPECT_EQ(raw(storedFields(id)), raw({F::date}));
    EXPECT_EVENTUALLY(editor->chipRow()->chips().size() == 1);
    EXPECT_EQ(editor->chipRow()->chips().first()->removeButton(), nullptr);

    store->update(
        {id, std::nullopt, {F::date, F::vendor, F::amount, F::title, F::documentType, F::parties}});
    EXPECT_EVENTUALLY(editor->chipRow()->chips().size() == 6);
    EXPECT_FALSE(editor->chipRow()->addFieldButton()->isVisibleTo(window.get()));
}

TEST_F(TemplateEditorTest, AddFieldListsOnlyTheMissingFieldsInOrderAndAppendsTheChoice) {
    const QString id = userTemplate({F::date, F::title});
    TemplateEditorSection* editor = open(id);
    QTest::mouseClick(editor->chipRow()->addFieldButton(), Qt::LeftButton);
    ASSERT_TRUE(editor->addFieldPopover()->isPresented());
    PopoverCard* popover = editor->addFieldPopover()->card();
    ASSERT_NE(popover, nullptr);
    QList<PopoverPickerRow*> rows = popover->content()->findChildren<PopoverPickerRow*>();
    // The missing fields keep the order of the full list date, vendor, amount, title,
    // documentType, parties: without date and title, that leaves vendor, amount, documentType,
    // parties.
    QStringList names;
    for (PopoverPickerRow* row : rows) {
        names << row->name();
        EXPECT_FALSE(row->isSelected());
        EXPECT_FALSE(row->showsRadio());
    }
    EXPECT_EQ(names, (QStringList{label(F::vendor), label(F::amount), label(F::documentType),
                                  label(F::parties)}));
    EXPECT_GE(popover->content()->width(), 140);
    // Row 1 is amount. It goes to the end, after title, and not to its place in the full list.
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(raw(storedFields(id)), raw({F::date, F::title, F::amount}));
    EXPECT_FALSE(editor->addFieldPopover()->isPresented());
}

TEST_F(TemplateEditorTest, ABuiltInTemplateHasNoNameFieldAndNoDeleteButIsEditedOtherwise) {
    TemplateEditorSection* editor = open(QStringLiteral("contract"));
    // Null rather than hidden: the editor makes neither control for a built-in template.
    EXPECT_EQ(editor->nameField(), nullptr);
    EXPECT_EQ(editor->deleteButton(), nullptr);
    EXPECT_EQ(editor->headerTitle()->text(), QStringLiteral("Contract"));
    FieldChip* parties = chip(editor, F::parties);
    std::unique_ptr<QMimeData> carried = test::startDrag(parties, parties->rect().center());
    ASSERT_NE(carried, nullptr);
    test::dropOn(chip(editor, F::date), chip(editor, F::date)->rect().center(), *carried);
    EXPECT_EQ(raw(storedFields(QStringLiteral("contract"))),
              raw({F::parties, F::date, F::documentType}));
    EXPECT_EVENTUALLY(editor->chipRow()->chips().size() == 3);
    // Chips are looked up again after each wait, as an edit may replace the widgets in the row.
    QTest::mouseClick(chip(editor, F::date)->removeButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(editor->chipRow()->chips().size() == 2);
    QTest::mouseClick(chip(editor, F::parties)->removeButton(), Qt::LeftButton);
    EXPECT_EQ(raw(storedFields(QStringLiteral("contract"))), raw({F::documentType}));
}

TEST_F(TemplateEditorTest, DeleteAsksFirstCancelKeepsAndDeleteRemovesAndCloses) {
    const QString id = userTemplate({F::date, F::title});
    TemplateEditorSection* editor = open(id);
    QSignalSpy closes(editor, &TemplateEditorSection::closeRequested);

    QTest::mouseClick(editor->deleteButton(), Qt::LeftButton);
    QPointer<ConfirmationSheet> sheet = editor->confirmation();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->accessibleName(), QStringLiteral("Delete Template…"));
    EXPECT_EQ(sheet->confirmButton()->accessibleName(), QStringLiteral("Delete"));
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(templateWithID(store->templates(), id).has_value());
    EXPECT_EQ(closes.count(), 0);
    EXPECT_EVENTUALLY(!editor->confirmation());

    // Pressed again after the first sheet is gone, so confirmation() gives the new one.
    QTest::mouseClick(editor->deleteButton(), Qt::LeftButton);
    sheet = editor->confirmation();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(templateWithID(store->templates(), id).has_value());
    // The editor asks to be closed through its signal, once; cancelling sent none.
    EXPECT_EQ(closes.count(), 1);
    // The id is looked for in the stored bytes, so the template is gone from the settings and not
    // just from the list in memory.
    EXPECT_FALSE(storedList().contains(id.toUtf8()));
}

}  // namespace
}  // namespace orvik
