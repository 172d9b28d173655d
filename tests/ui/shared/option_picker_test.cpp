/*
 * Drives an option picker from its button through its popover to the value it is bound to. The
 * bound value lives outside the picker and is reached through a getter and a setter that counts
 * its calls, so the tests can tell a write of the same value from no write at all. The usual path
 * is to build a picker in a shown window, open it by click or toggle, choose a row, and then check
 * the value, the write count, the label and that the card is gone. Other tests close it without
 * choosing, change options while it is open, or destroy it. The final test renders picker rows
 * alone.
 */
#include "ui/shared/option_picker.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "test_support.h"
#include "ui/shared/palette.h"
#include "ui/shared/popover_picker_row.h"
#include "ui/shared/ui_locale_root.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

using Picker = OptionPicker<QString>;

// The tests address rows by their position here: 2 is English, 3 Español and 4 Nederlands.
// Changing the order breaks them.
QList<Picker::Option> languageOptions() {
    return {{QStringLiteral("auto"), QStringLiteral("Auto")},
            {QStringLiteral("system"), QStringLiteral("System")},
            {QStringLiteral("en"), QStringLiteral("English")},
            {QStringLiteral("es"), QStringLiteral("Español")},
            {QStringLiteral("nl"), QStringLiteral("Nederlands")}};
}

// The bound value and how often it was written.
struct Bound {
    QString value;
    int writes = 0;
    // Both functions hold a pointer to this object, so it must stay where it is for as long as the
    // picker may call them.
    Picker::Binding binding() {
        return {[this] { return value; },
                [this](const QString& v) {
                    value = v;
                    // Counts every call, even when the value stays the same.
                    ++writes;
                }};
    }
};

class OptionPickerTest : public ::testing::Test {
protected:
    void SetUp() override { test::freshDefaults(); }

    // A shown window for the popover card to appear in.
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    // Returns a picker that belongs to the window, so tests only delete it when destruction is
    // what they check. The bound value is passed by reference and stays with the test.
    Picker* make(Bound& bound,
                 std::optional<QString> caption = QStringLiteral("Filename language:"),
                 PickerBorder border = PickerBorder::none,
                 QList<Picker::Option> options = languageOptions()) {
        auto* picker =
            new Picker(std::move(caption), std::move(options), bound.binding(), border, host.get());
        // No layout manages the picker, so it gets its size by hand. Clicks aimed at its centre
        // depend on this.
        picker->resize(picker->sizeHint());
        host->resize(400, 300);
        host->show();
        return picker;
    }
};

// Flattens a label into strings that can be compared in one go. Symbols are put in square brackets
// to keep them apart from text, so a chevron reads [chevron.down].
QStringList texts(const StyledButton& button) {
    QStringList out;
    for (const LabelItem& item : button.label())
        out << (item.kind == LabelItem::Kind::text ? item.text
                                                   : QStringLiteral("[%1]").arg(item.symbolName));
    return out;
}

TEST_F(OptionPickerTest, ButtonShowsCaptionValueAndChevron) {
    Bound bound{QStringLiteral("es")};
    Picker* picker = make(bound);
    EXPECT_EQ(texts(*picker),
              (QStringList{QStringLiteral("Filename language:"), QStringLiteral("Español"),
                           QStringLiteral("[chevron.down]")}));
    EXPECT_EQ(picker->selectedName(), QStringLiteral("Español"));

    Bound other{QStringLiteral("nl")};
    // Without a caption the value comes first, and the bordered form shows a double chevron
    // instead of the single one.
    Picker* bare = make(other, std::nullopt, PickerBorder::bordered);
    EXPECT_EQ(texts(*bare), (QStringList{QStringLiteral("Nederlands"),
                                         QStringLiteral("[chevron.up.chevron.down]")}));
    // Bordered: the secondary look, outlined with 5-point corners.
    EXPECT_EQ(bare->buttonStyle().border, Palette::border);
    EXPECT_EQ(bare->buttonStyle().cornerRadius, 5);
    // The borderless picker has no fill at all, which differs from having a fill in the
    // background's colour.
    EXPECT_FALSE(picker->buttonStyle().fill.has_value());
}

TEST_F(OptionPickerTest, ClickOpensThePopoverWithOneRadioRowPerOption) {
    Bound bound{QStringLiteral("en")};
    Picker* picker = make(bound);
    // Connected before the click, so exactly one signal must come from opening.
    QSignalSpy spy(picker, &OptionPickerBase::presentedChanged);
    EXPECT_FALSE(picker->isPresented());
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
    ASSERT_TRUE(picker->isPresented());
    EXPECT_EQ(spy.count(), 1);
    PopoverCard* window = picker->popover()->card();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // A card inside the window, not a window of its own.
    EXPECT_FALSE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), host.get());
    // Hangs below the button, arrow pointing up at it.
    EXPECT_EQ(window->edge(), Qt::BottomEdge);
    EXPECT_EQ(window->arrowSide(), Qt::TopEdge);
    // The picker's lower edge is converted to window coordinates first, because the card's
    // geometry is relative to the window.
    EXPECT_GE(window->geometry().top(), picker->mapTo(host.get(), QPoint(0, picker->height())).y());

    const QList<PopoverPickerRow*> rows = picker->rows();
    ASSERT_EQ(rows.size(), 5);
    QStringList names;
    for (PopoverPickerRow* row : rows) {
        names << row->name();
        EXPECT_TRUE(row->showsRadio());
        EXPECT_FALSE(row->detail().has_value());
        // Compares both ways: the English row must be selected and the other four must not.
        EXPECT_EQ(row->isSelected(), row->name() == u"English");
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Auto"), QStringLiteral("System"),
                                  QStringLiteral("English"), QStringLiteral("Español"),
                                  QStringLiteral("Nederlands")}));
}

TEST_F(OptionPickerTest, ChoosingARowWritesTheBindingAndCloses) {
    Bound bound{QStringLiteral("en")};
    Picker* picker = make(bound);
    // Opens without the mouse, so this test depends only on the click on the row.
    picker->togglePopover();
    PopoverPickerRow* dutch = picker->rows().at(4);
    QTest::mouseClick(dutch, Qt::LeftButton, {}, dutch->rect().center());
    EXPECT_EQ(bound.value, QStringLiteral("nl"));
    EXPECT_EQ(bound.writes, 1);
    EXPECT_FALSE(picker->isPresented());
    // The card must be gone altogether and not merely hidden.
    EXPECT_EQ(picker->popover()->card(), nullptr);
    EXPECT_EQ(picker->selectedName(), QStringLiteral("Nederlands"));
    // Index 1 is the value, since the caption comes first. The label has to follow the write
    // without a call to refresh.
    EXPECT_EQ(texts(*picker).at(1), QStringLiteral("Nederlands"));
}

TEST_F(OptionPickerTest, ChoosingTheSelectedRowWritesTheSameValueOnceMore) {
    Bound bound{QStringLiteral("es")};
    Picker* picker = make(bound);
    picker->togglePopover();
    PopoverPickerRow* spanish = picker->rows().at(3);
    ASSERT_TRUE(spanish->isSelected());
    QTest::mouseClick(spanish, Qt::LeftButton, {}, QPoint(2, 2));  // a clear corner still counts
    EXPECT_EQ(bound.value, QStringLiteral("es"));
    // Choosing the current option is still a choice: the setter runs once, although the value does
    // not change.
    EXPECT_EQ(bound.writes, 1);
    EXPECT_FALSE(picker->isPresented());
}

TEST_F(OptionPickerTest, SelectionMatchingNoOptionShowsAnEmptyValueUntilARowIsChosen) {
    Bound bound{QStringLiteral("fr")};
    Picker* picker = make(bound);
    EXPECT_FALSE(picker->selectedName().has_value());
    // The value keeps its place as an empty text, so the label still has three items and the
    // chevron stays at index 2.
    EXPECT_EQ(texts(*picker), (QStringList{QStringLiteral("Filename language:"), QString(),
                                           QStringLiteral("[chevron.down]")}));
    picker->togglePopover();
    // No row may appear selected as a fallback when the value matches none of them.
    for (PopoverPickerRow* row : picker->rows()) EXPECT_FALSE(row->isSelected());
    picker->rows().at(0)->click();
    EXPECT_EQ(bound.value, QStringLiteral("auto"));
    EXPECT_EQ(texts(*picker).at(1), QStringLiteral("Auto"));
}

TEST_F(OptionPickerTest, EqualIdsShowTheFirstNameAndBothRowsSelected) {
    Bound bound{QStringLiteral("x")};
    Picker* picker = make(bound, std::nullopt, PickerBorder::none,
                          {{QStringLiteral("x"), QStringLiteral("First")},
                           {QStringLiteral("y"), QStringLiteral("Other")},
                           {QStringLiteral("x"), QStringLiteral("Second")}});
    // The label takes the first option whose id matches, while each row compares its own id with
    // the value. With ids x, y, x, that gives one name but two selected rows.
    EXPECT_EQ(picker->selectedName(), QStringLiteral("First"));
    picker->togglePopover();
    const QList<PopoverPickerRow*> rows = picker->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0]->isSelected());
    EXPECT_FALSE(rows[1]->isSelected());
    EXPECT_TRUE(rows[2]->isSelected());
}

TEST_F(OptionPickerTest, RowOfAnOptionReplacedWhileOpenWritesNothing) {
    Bound bound{QStringLiteral("en")};
    Picker* picker = make(bound);
    picker->togglePopover();
    // Fetched while all five options exist. The list then shrinks to one, so this row stands for
    // an option that is no longer offered.
    PopoverPickerRow* last = picker->rows().at(4);
    picker->setOptions({{QStringLiteral("en"), QStringLiteral("English")}});
    // The old row must still exist at this point, so replacing the options may not destroy it on
    // the spot. Its click has to find no option and leave the value alone.
    last->click();
    EXPECT_EQ(bound.writes, 0);
    EXPECT_EQ(bound.value, QStringLiteral("en"));
}

TEST_F(OptionPickerTest, DestroyingAnOpenPickerTakesItsCardAndRowsAlong) {
    Bound bound{QStringLiteral("en")};
    Picker* picker = make(bound);
    picker->togglePopover();
    // No row may outlive its picker: a press on one would choose for a picker that is gone.
    QPointer<PopoverCard> window = picker->popover()->card();
    // Guarded pointers turn null when their object is destroyed, so they can be checked after the
    // delete, where plain pointers would dangle.
    QPointer<PopoverPickerRow> dutch = picker->rows().at(4);
    ASSERT_FALSE(window.isNull());
    delete picker;
    // No events are processed in between, so the card and its rows have to go during the delete
    // itself and not through a deferred deletion.
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(dutch.isNull());
    EXPECT_EQ(bound.writes, 0);
}

TEST_F(OptionPickerTest, PopoverIsNeverNarrowerThan180Points) {
    Bound bound{QStringLiteral("a")};
    // Single-letter names make the natural width far smaller than the minimum, so it is the
    // minimum that decides.
    Picker* picker = make(
        bound, std::nullopt, PickerBorder::bordered,
        {{QStringLiteral("a"), QStringLiteral("A")}, {QStringLiteral("b"), QStringLiteral("B")}});
    picker->togglePopover();
    PopoverCard* window = picker->popover()->card();
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->content()->width(), OptionPickerBase::kMinimumPopoverWidth);
    EXPECT_EQ(OptionPickerBase::kMinimumPopoverWidth, 180);
    // A row may be up to 16 points narrower than the content, which leaves at least 164.
    for (PopoverPickerRow* row : picker->rows()) EXPECT_GE(row->width(), 180 - 16);
}

TEST_F(OptionPickerTest, ClickOutsideClosesThePopover) {
    Bound bound{QStringLiteral("en")};
    Picker* picker = make(bound);
    picker->togglePopover();
    // The card hangs from the button at the window's top left. The press below at (395, 295) is in
    // the opposite corner of the 400 × 300 window, clear of both.
    PopoverCard* window = picker->popover()->card();
    ASSERT_NE(window, nullptr);
    // A press anywhere in the window outside the card closes it.
    QTest::mousePress(host.get(), Qt::LeftButton, {}, QPoint(395, 295));
    EXPECT_FALSE(picker->isPresented());
    // Dismissing the popover is not a choice, so the setter must not run.
    EXPECT_EQ(bound.writes, 0);
    // And the next click on the button opens it again.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
    EXPECT_TRUE(picker->isPresented());
}

TEST_F(OptionPickerTest, ToggleClosesAnOpenPopover) {
    Bound bound{QStringLiteral("en")};
    Picker* picker = make(bound);
    picker->togglePopover();
    picker->togglePopover();
    EXPECT_FALSE(picker->isPresented());
    EXPECT_EQ(picker->popover()->card(), nullptr);
}

TEST_F(OptionPickerTest, PopoverContentSitsOnAWhiteBackground) {
    Bound bound{QStringLiteral("en")};
    Picker* picker = make(bound);
    picker->togglePopover();
    PopoverCard* window = picker->popover()->card();
    ASSERT_NE(window, nullptr);
    // Grabs the card alone, so the coordinates below are relative to the card and not to the
    // window.
    const QImage image = window->grab().toImage();
    // Inside the bubble, right of the rows' radio marks and below the arrow.
    const QPoint inside(window->width() - 6, window->height() / 2);
    EXPECT_TRUE(test::near(image.pixelColor(inside), Palette::popoverBackground))
        << test::describe(image.pixelColor(inside));
}

TEST_F(OptionPickerTest, ClickOnTheButtonWhileOpenOnlyClosesIt) {
    Bound bound{QStringLiteral("en")};
    Picker* picker = make(bound);
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
    // Makes sure the first click did open the popover. Otherwise the second one would be tested as
    // an opening click.
    PopoverCard* window = picker->popover()->card();
    ASSERT_NE(window, nullptr);
    // The press closes the popover and goes no further, so the release opens nothing.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
    // Lets queued events run before looking, so that a popover reopened with a delay would be
    // noticed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(picker->isPresented());
}

TEST_F(OptionPickerTest, EscapeClosesThePopover) {
    Bound bound{QStringLiteral("en")};
    Picker* picker = make(bound);
    picker->togglePopover();
    // The key goes to the card itself, so closing must work even when no row has handled it.
    QTest::keyClick(picker->popover()->card(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isPresented());
    EXPECT_EQ(bound.writes, 0);
}

TEST_F(OptionPickerTest, EachOpeningBuildsFreshContentInALocaleRoot) {
    Bound bound{QStringLiteral("en")};
    Picker* picker = make(bound);
    picker->togglePopover();
    // Guarded, because the content is expected to be destroyed while this pointer is still in use.
    QPointer<QWidget> first = picker->popover()->card()->content();
    EXPECT_NE(qobject_cast<UILocaleRoot*>(first->parentWidget()), nullptr);
    picker->togglePopover();
    // The content may be deleted through a posted event, which ordinary event processing does not
    // deliver here. Sending those events by hand makes the check below reliable.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // Writes the value directly, behind the picker's back. The refresh tells the picker about it,
    // and the next opening has to build its rows from the new value.
    bound.value = QStringLiteral("nl");
    picker->refresh();
    picker->togglePopover();
    EXPECT_TRUE(picker->rows().at(4)->isSelected());
}

TEST(PopoverPickerRowTest, SelectedRowHasTheSelectedBackgroundAndFilledRadio) {
    PopoverPickerRow selected(PopoverPickerRow::Selection::selected, QStringLiteral("Invoice"),
                              QStringLiteral("Date · Vendor"), PopoverPickerRow::Mark::radio);
    PopoverPickerRow plain(PopoverPickerRow::Selection::unselected, QStringLiteral("Invoice"),
                           QStringLiteral("Date · Vendor"), PopoverPickerRow::Mark::radio);
    QSignalSpy clicks(&selected, &QAbstractButton::clicked);
    // Both rows get the same backdrop and size, so the same pixel can be compared in the two
    // images.
    for (PopoverPickerRow* row : {&selected, &plain}) {
        test::whiteBackdrop(*row);
        row->resize(240, row->sizeHint().height());
    }
    const QImage on = test::grabbed(selected), off = test::grabbed(plain);
    // Background, clear of the content, and the radio's centre (10 + 8, 8 + 1 + 8).
    const QPoint background(230, 4), radioCentre(18, 17), radioRing(18 + 4, 17);
    EXPECT_TRUE(test::near(on.pixelColor(background), Palette::selectedRowBackground));
    EXPECT_TRUE(test::near(off.pixelColor(background), Qt::white));
    // A selected radio has a white middle inside an accent ring: white at its centre, accent 4
    // points to the right.
    EXPECT_TRUE(test::near(on.pixelColor(radioCentre), Qt::white))
        << test::describe(on.pixelColor(radioCentre));
    EXPECT_TRUE(test::near(on.pixelColor(radioRing), Palette::accent))
        << test::describe(on.pixelColor(radioRing));
    // The same spot is white in the unselected row, whose circle is empty apart from its outline.
    EXPECT_TRUE(test::near(off.pixelColor(radioRing), Qt::white));
    // The circle's radius is 8 and its centre is at x = 18, so x = 10 is on its left outline. The
    // wider tolerance allows for the smoothed edge.
    EXPECT_TRUE(test::near(off.pixelColor(QPoint(10, 17)), Palette::borderStrong, 25))
        << test::describe(off.pixelColor(QPoint(10, 17)));
    // A press in the top right corner, away from radio and text, must count as a click on the row.
    QTest::mouseClick(&selected, Qt::LeftButton, {}, QPoint(235, 2));
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace orvik
