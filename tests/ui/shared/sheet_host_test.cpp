/*
 * Puts sheets over a real window and checks how they take over input, stack up, close and hand
 * back what they took. A host is looked up from the window and a sheet is presented on it; closing
 * the top sheet returns control to the sheet or the window beneath. Focus, size and deletion are
 * waited for where they may need the event loop, while effects that must be immediate are checked
 * without a wait. The placing of the card is tested apart, as arithmetic on sizes.
 */
#include "ui/shared/sheet_host.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "eventually.h"
#include "ui/announcements.h"
#include "ui/shared/announcer.h"

namespace orvik {
namespace {

// A window with a button and a field beneath the sheets.
struct Window {
    // The layout makes the button and the field children of this widget, which deletes them; the
    // two pointers below are valid as long as the Window is.
    QWidget widget;
    QPushButton* button;
    QLineEdit* field;

    Window() {
        auto* layout = new QVBoxLayout(&widget);
        button = new QPushButton(QStringLiteral("Beneath"));
        field = new QLineEdit;
        layout->addWidget(button);
        layout->addWidget(field);
        widget.resize(600, 400);
        widget.show();
        widget.activateWindow();
        // A widget has keyboard focus only while its window is active, so the focus checks depend
        // on this wait. The check is non-fatal because the ASSERT macros cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
    }
};

// A sheet of the given size with two fields.
Sheet* makeSheet(QSize size, QLineEdit** first = nullptr, QLineEdit** second = nullptr) {
    auto* content = new QWidget;
    // The fixed size is the one the geometry checks expect the presented sheet to have.
    content->setFixedSize(size);
    auto* layout = new QVBoxLayout(content);
    auto* a = new QLineEdit;
    auto* b = new QLineEdit;
    layout->addWidget(a);
    layout->addWidget(b);
    // Either pointer may be left out. The fields belong to the content widget, so a caller must
    // not delete them.
    if (first) *first = a;
    if (second) *second = b;
    return new Sheet(content);
}

TEST(SheetHostTest, ASheetBlocksTheWindowTakesFocusAndEscapeGivesItBack) {
    Window window;
    window.field->setFocus();
    ASSERT_EVENTUALLY(window.field->hasFocus());
    QSignalSpy clicks(window.button, &QAbstractButton::clicked);

    QLineEdit* inside = nullptr;
    // A QPointer turns null when its object is deleted, which the last check of the test waits
    // for.
    QPointer<Sheet> sheet = makeSheet({300, 200}, &inside);
    QSignalSpy dismissed(sheet.data(), &Sheet::dismissed);
    SheetHost* host = SheetHost::of(&window.widget);
    host->present(sheet);
    // The lookup also works from a widget inside the window and finds the same host.
    EXPECT_EQ(SheetHost::of(window.button), host);
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(host->geometry(), window.widget.rect());
    // A 300 by 200 sheet in the 600 by 400 window starts at (150, 100), halfway into the space
    // left over.
    EXPECT_EQ(sheet->geometry().center(), window.widget.rect().center());
    ASSERT_EVENTUALLY(inside->hasFocus());

    // A click on the button beneath lands on the backdrop.
    const QPoint onButton = window.button->mapTo(&window.widget, window.button->rect().center());
    // QTest sends the click straight to the widget it is given, so naming the button would bypass
    // whatever lies over it. childAt() finds the topmost widget at that point, and mapFrom() turns
    // the point into that widget's own coordinates.
    QTest::mouseClick(window.widget.childAt(onButton), Qt::LeftButton, {},
                      window.widget.childAt(onButton)->mapFrom(&window.widget, onButton));
    EXPECT_EQ(clicks.count(), 0);
    // Focus asked for beneath goes back into the sheet.
    window.field->setFocus();
    EXPECT_TRUE(inside->hasFocus());

    QTest::keyClick(inside, Qt::Key_Escape);
    // The signal, the hidden host and the returned focus are due by the time the key press has
    // been handled; only the deletion may come later.
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(host->isVisible());
    EXPECT_TRUE(window.field->hasFocus());
    ASSERT_EVENTUALLY(sheet.isNull());  // deleted once closed
}

TEST(SheetHostTest, ASheetFromASheetStacksAboveItAndClosesAlone) {
    Window window;
    SheetHost* host = SheetHost::of(&window.widget);
    QLineEdit* lowerField = nullptr;
    QPointer<Sheet> lower = makeSheet({400, 300}, &lowerField);
    host->present(lower);
    ASSERT_EVENTUALLY(lowerField->hasFocus());

    QLineEdit* upperField = nullptr;
    QPointer<Sheet> upper = makeSheet({200, 120}, &upperField);
    host->present(upper);
    // Sheets are listed from the oldest to the newest, so the last one is on top.
    EXPECT_EQ(host->sheets(), (QList<Sheet*>{lower, upper}));
    EXPECT_EQ(host->topSheet(), upper);
    ASSERT_EVENTUALLY(upperField->hasFocus());
    // The lower sheet is beneath the upper one's backdrop too: focus stays on top.
    lowerField->setFocus();
    EXPECT_TRUE(upperField->hasFocus());

    QTest::keyClick(upperField, Qt::Key_Escape);
    // One Escape closes one sheet, and focus returns to the field in the sheet below instead of
    // the window's content.
    EXPECT_TRUE(lower->isOpen());
    EXPECT_EQ(host->topSheet(), lower);
    EXPECT_TRUE(lowerField->hasFocus());
    lower->dismiss();
    EXPECT_FALSE(host->isVisible());
}

TEST(SheetHostTest, TabCyclesInsideTheSheet) {
    Window window;
    QLineEdit *first = nullptr, *second = nullptr;
    Sheet* sheet = makeSheet({300, 200}, &first, &second);
    SheetHost::of(&window.widget)->present(sheet);
    ASSERT_EVENTUALLY(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    // Tab from the last field wraps to the first. The button and the field beneath belong to the
    // same window and must not get a turn.
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Backtab);
    EXPECT_TRUE(second->hasFocus());
    sheet->dismiss();
}

TEST(SheetHostTest, TheWindowGrowsForALargerSheetOnlyWhileItIsShown) {
    Window window;
    const QRect before = window.widget.geometry();
    Sheet* sheet = makeSheet({800, 720});
    SheetHost::of(&window.widget)->present(sheet);
    // The margin is needed on both sides. At 16 pixels, the 800 by 720 sheet takes the window from
    // 600 by 400 to 832 by 752.
    const int margin = 2 * SheetHost::kWindowMargin;
    ASSERT_EVENTUALLY(window.widget.size() == QSize(800 + margin, 720 + margin));
    ASSERT_EVENTUALLY(sheet->size() == QSize(800, 720));
    sheet->dismiss();
    // geometry() holds the position as well as the size, so the window must also return to its old
    // place.
    EXPECT_EVENTUALLY(window.widget.geometry() == before);
    EXPECT_EQ(window.widget.geometry(), before);
}

TEST(SheetHostTest, ASheetTooLargeForTheWindowAndItsScreenShrinksAndNeverCoversTheKeptArea) {
    // This area covers x from 11 to 64 and y from 10 to 25.
    const QRect buttons(11, 10, 54, 16);
    const int m = SheetHost::kWindowMargin;
    struct Case {
        QSize window, wanted;
        QRect card;
        QSize windowFor;
    };
    // With a margin of 16, the second row leaves 720 - 32 = 688 for the card's height and asks for
    // a window 720 + 32 = 752 high. In the third, (800 - 720) / 2 = 40 is already below the
    // buttons, so the card stays centred. In the fourth, the width is 760 - 32 = 728 and the card
    // starts at x = 16, under the buttons; its top moves to 34 and 520 - 34 - 16 = 470 is left.
    // The full sheet would need 800 + 32 = 832 by 34 + 720 + 16 = 770.
    const Case cases[] = {
        // Room beside the buttons: centred, with the margins around.
        {{1080, 752}, {800, 720}, {140, 16, 800, 720}, {1080, 752}},
        {{1080, 720}, {800, 720}, {140, m, 800, 720 - 2 * m}, {1080, 752}},
        // A card reaching under the buttons starts below them.
        {{832, 800}, {800, 720}, {16, 40, 800, 720}, {832, 800}},
        {{760, 520}, {800, 720}, {16, 34, 728, 470}, {832, 770}},
        // A small card in a small window stays centred.
        {{760, 520}, {300, 120}, {230, 200, 300, 120}, {760, 520}},
    };
    for (const Case& c : cases) {
        // Both functions are static and work from the sizes alone, so no window has to be opened
        // for these cases.
        const QRect card = SheetHost::cardGeometry(c.window, c.wanted, buttons);
        EXPECT_EQ(card, c.card) << c.window.width() << "x" << c.window.height();
        EXPECT_FALSE(card.intersects(buttons));
        EXPECT_TRUE(QRect(QPoint(0, 0), c.window).contains(card));
        EXPECT_EQ(SheetHost::windowSizeFor(c.window, c.wanted, buttons), c.windowFor);
    }
}

TEST(SheetHostTest, AConfirmationConfirmsOnlyThroughItsConfirmingButton) {
    struct Case {
        const char* name;
        // Receives the sheet once it is open, so the table can be built before there is one.
        std::function<void(ConfirmationSheet&)> act;
        int confirmed;
    };
    const Case cases[] = {
        {"confirm",
         [](ConfirmationSheet& s) { QTest::mouseClick(s.confirmButton(), Qt::LeftButton); }, 1},
        {"cancel",
         [](ConfirmationSheet& s) { QTest::mouseClick(s.cancelButton(), Qt::LeftButton); }, 0},
        {"escape", [](ConfirmationSheet& s) { QTest::keyClick(s.cancelButton(), Qt::Key_Escape); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        QPointer<ConfirmationSheet> sheet = new ConfirmationSheet(
            QStringLiteral("Clear History…"), QStringLiteral("Clear"), QStringLiteral("Cancel"));
        QSignalSpy confirmed(sheet.data(), &ConfirmationSheet::confirmed);
        QSignalSpy dismissed(sheet.data(), &Sheet::dismissed);
        SheetHost::of(&window.widget)->present(sheet);
        // Cancelling holds the focus at first, so pressing Space straight away does not confirm.
        ASSERT_EVENTUALLY(sheet->cancelButton()->hasFocus());
        EXPECT_EQ(sheet->accessibleName(), QStringLiteral("Clear History…"));
        c.act(*sheet);
        EXPECT_EQ(confirmed.count(), c.confirmed);
        // Dismissal is signalled once in all three cases, so it cannot tell a listener whether the
        // user confirmed.
        EXPECT_EQ(dismissed.count(), 1);
        ASSERT_EVENTUALLY(sheet.isNull());
    }
}

}  // namespace
}  // namespace orvik

namespace orvik {
namespace {

TEST(SheetModalityTest, WhatLiesBeneathIsDisabledUntilTheLastSheetClosesAndKeepsItsOwnState) {
    Window window;
    // A control its owner disabled, and one the sheets leave alone (a title-bar button).
    auto* off = new QPushButton(QStringLiteral("Off"), &window.widget);
    off->setEnabled(false);
    auto* reachable = new QPushButton(QStringLiteral("Close"), &window.widget);
    reachable->setProperty(SheetHost::kStaysReachable, true);
    SheetHost* host = SheetHost::of(&window.widget);

    QPointer<Sheet> lower = makeSheet({300, 200});
    host->present(lower);
    EXPECT_FALSE(window.button->isEnabled());
    EXPECT_FALSE(window.field->isEnabled());
    EXPECT_TRUE(reachable->isEnabled());
    EXPECT_TRUE(lower->isEnabled());
    // Out of reach, but drawn as it was.
    EXPECT_TRUE(disabledOnlyBySheet(window.button));
    EXPECT_FALSE(disabledOnlyBySheet(off));

    QPointer<Sheet> upper = makeSheet({200, 100});
    host->present(upper);
    EXPECT_FALSE(lower->isEnabled());
    EXPECT_TRUE(upper->isEnabled());
    upper->dismiss();
    EXPECT_TRUE(lower->isEnabled());
    // Closing the upper sheet frees only the lower one; the window stays out of reach while a
    // sheet is left.
    EXPECT_FALSE(window.button->isEnabled());
    lower->dismiss();
    EXPECT_TRUE(window.button->isEnabled());
    EXPECT_TRUE(window.field->isEnabled());
    // Handing back must restore each control's earlier state; enabling the whole window would
    // switch this button on against its owner's wish.
    EXPECT_FALSE(off->isEnabled());
    EXPECT_FALSE(disabledOnlyBySheet(window.button));
}

// What the window says while a sheet covers it (a revert from the history) is still
// heard: the notifications are not shut out with the content.
TEST(SheetModalityTest, WhatIsSaidBeneathASheetIsHeard) {
    Window window;
    // Created ahead of the first announcement so that "Before" is collected too.
    test::Announcements heard;
    Announcer::announce(&window.widget, QStringLiteral("Before"));
    SheetHost::of(&window.widget)->present(makeSheet({300, 200}));
    Announcer::announce(&window.widget, QStringLiteral("Reverted to a.pdf"));
    Announcer::announce(&window.widget, QStringLiteral("Reverted to b.pdf"));
    Announcer::announce(&window.widget, QStringLiteral("Reverted to c.pdf"));
    // Comparing the whole list catches a message that is lost, repeated or out of order, and three
    // similar ones in a row must not be merged.
    EXPECT_EQ(
        heard.said(),
        (QStringList{QStringLiteral("Before"), QStringLiteral("Reverted to a.pdf"),
                     QStringLiteral("Reverted to b.pdf"), QStringLiteral("Reverted to c.pdf")}));
}

TEST(SheetModalityTest, ASheetIsADialogNamedAfterItsContentsTitle) {
    Window window;
    auto* content = new QWidget;
    content->setFixedSize(200, 100);
    content->setWindowTitle(QStringLiteral("History"));
    auto* sheet = new Sheet(content);
    SheetHost::of(&window.widget)->present(sheet);
    // Qt keeps ownership of the interface, so it is not deleted here.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(sheet);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Dialog);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("History"));
    // It follows the title, as a change of language changes it.
    content->setWindowTitle(QStringLiteral("Geschiedenis"));
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Geschiedenis"));
}

}  // namespace
}  // namespace orvik
