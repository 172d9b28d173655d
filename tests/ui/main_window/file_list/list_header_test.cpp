/*
 * Drives a ListHeader over the fixture's view model and reads back what its capsule and buttons
 * show while files are added, suggested, renamed and cleared. The fixture's suggester holds its
 * answers until a test releases them, which lets a test look at the header in the middle of a run.
 * Files can be added before or after makeHeader(), but items() and each look at header_ need
 * makeHeader() to have run first.
 */
#include "ui/main_window/file_list/list_header.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include "file_list_test_support.h"
#include "ui/main_window/file_list/statistics_capsule.h"
#include "ui/shared/styled_button.h"

namespace orvik {
namespace {

using Status = FileItem::Status;
using Item = StatisticsCapsule::Item;

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stand in orvik itself, beside
// the type it prints. Moved into the unnamed namespace it would no longer be found, and a failed
// comparison would not show symbol and value.
void PrintTo(const StatisticsCapsule::Item& item, std::ostream* os) {
    *os << item.symbolName.toStdString() << ' ' << '"' << item.value.toStdString() << '"';
}

namespace {

class ListHeaderTest : public test::FileListFixture {
protected:
    ListHeader* makeHeader() {
        header_ = show(new ListHeader(*vm_), {900, 60});
        return header_;
    }
    QList<Item> items() const { return header_->capsule()->items(); }
    // Null until makeHeader() has run; items() dereferences it without a check.
    ListHeader* header_ = nullptr;
};

TEST_F(ListHeaderTest, TheCapsuleCountsFilesAndTheirSize) {
    makeHeader();
    EXPECT_EQ(items(), (QList<Item>{{QStringLiteral("doc.on.doc"), QStringLiteral("0/0")},
                                    {QStringLiteral("internaldrive"), QStringLiteral("Zero KB")}}));
    // The content goes into each file named, so the sizes add up to 2 × 1000 + 1300 = 3300 bytes,
    // which the capsule shows as 3 KB without decimals.
    addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")}, QByteArray(1000, 'x'));
    addFiles({QStringLiteral("c.txt")}, QByteArray(1300, 'x'));
    // 0/3 and the size of all three; no clock before a run.
    EXPECT_EQ(items(), (QList<Item>{{QStringLiteral("doc.on.doc"), QStringLiteral("0/3")},
                                    {QStringLiteral("internaldrive"), QStringLiteral("3 KB")}}));
    EXPECT_EQ(header_->capsule()->accessibleName(), QStringLiteral("0/3, 3 KB"));

    // Failures and suggestions count as processed, a file in the run does not.
    suggester_->setAnswer([](const FileContent&, const QString& name) -> NameSuggestion {
        // The suggester is given the name without its extension, so b.txt arrives here as b.
        if (name == u"b") throw std::runtime_error("offline");
        return {QStringLiteral("Named ") + name, {}};
    });
    vm_->suggestAll();
    // All three have to be under way before the count is read, or 0/3 would say nothing about
    // files in the run.
    ASSERT_TRUE(suggester_->waitForActive(3));
    EXPECT_EQ(items().first().value, QStringLiteral("0/3"));
    // Only b is let go, and it fails: the step from 0/3 to 1/3 comes from the failure alone while
    // a and c are still held.
    suggester_->release(QStringLiteral("b"));
    ASSERT_EVENTUALLY_EQ(items().first().value, QStringLiteral("1/3"));
    suggester_->releaseAll();
    ASSERT_EVENTUALLY(!vm_->isSuggesting());
    // The clock is the third item and is there only after a run, so this has to stop the test
    // before items()[2] is read.
    ASSERT_EQ(items().size(), 3);
    EXPECT_EQ(items()[0].value, QStringLiteral("3/3"));
    EXPECT_EQ(items()[2].symbolName, QStringLiteral("clock"));
    // The time differs from run to run, so only its form is checked: digits, one decimal and an s.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+\\.\\ds$")).match(items()[2].value).hasMatch())
        << items()[2].value.toStdString();

    // A rename keeps the file counted and its size.
    vm_->rename(vm_->files()[0].id);
    // Read without waiting: the status has already changed when rename() returns.
    ASSERT_EQ(vm_->files()[0].status, Status::renamed());
    EXPECT_EQ(items()[0].value, QStringLiteral("3/3"));
    EXPECT_EQ(items()[1].value, QStringLiteral("3 KB"));

    // Clear takes the run's time with the files.
    QTest::mouseClick(header_->clearButton(), Qt::LeftButton);
    EXPECT_EQ(vm_->fileCount(), 0);
    EXPECT_EQ(items(), (QList<Item>{{QStringLiteral("doc.on.doc"), QStringLiteral("0/0")},
                                    {QStringLiteral("internaldrive"), QStringLiteral("Zero KB")}}));
}

// The text is rounded, not cut off: 59.96 becomes 60.0s, which also shows that a full minute is
// still written in seconds, and 0.04 becomes 0.0s.
TEST_F(ListHeaderTest, RunsAreShownWithOneDecimal) {
    EXPECT_EQ(StatisticsCapsule::secondsText(12.34), QStringLiteral("12.3s"));
    EXPECT_EQ(StatisticsCapsule::secondsText(2), QStringLiteral("2.0s"));
    EXPECT_EQ(StatisticsCapsule::secondsText(0.04), QStringLiteral("0.0s"));
    EXPECT_EQ(StatisticsCapsule::secondsText(59.96), QStringLiteral("60.0s"));
}

TEST_F(ListHeaderTest, DigitsKeepOneWidthAsTheyCount) {
    addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    makeHeader();
    const int width = header_->capsule()->sizeHint().width();
    // The status is set directly, without a run, so no clock item joins the capsule and a change
    // of width could only come from 0/2 turning into 1/2.
    setRow(0, Status::noTextFound());
    EXPECT_EQ(items().first().value, QStringLiteral("1/2"));
    EXPECT_EQ(header_->capsule()->sizeHint().width(), width);
}

TEST_F(ListHeaderTest, ButtonsAddFilesAndClearAndWaitForARun) {
    addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    makeHeader();
    EXPECT_EQ(header_->addFilesButton()->accessibleName(), QStringLiteral("Add Files…"));
    EXPECT_EQ(header_->clearButton()->accessibleName(), QStringLiteral("Clear"));
    QSignalSpy add(header_, &ListHeader::addFilesRequested);
    QTest::mouseClick(header_->addFilesButton(), Qt::LeftButton);
    EXPECT_EQ(add.count(), 1);

    vm_->suggestAll();
    ASSERT_TRUE(suggester_->waitForActive(2));
    EXPECT_FALSE(header_->addFilesButton()->isEnabled());
    EXPECT_FALSE(header_->clearButton()->isEnabled());
    // Clear cannot be pressed while the run goes on.
    QTest::mouseClick(header_->clearButton(), Qt::LeftButton);
    QTest::mouseClick(header_->addFilesButton(), Qt::LeftButton);
    // Both numbers are as they were before the run, so neither click had an effect.
    EXPECT_EQ(vm_->fileCount(), 2);
    EXPECT_EQ(add.count(), 1);
    suggester_->releaseAll();
    ASSERT_EVENTUALLY(!vm_->isSuggesting());
    EXPECT_TRUE(header_->addFilesButton()->isEnabled());
    EXPECT_TRUE(header_->clearButton()->isEnabled());

    // The capsule sits in the middle of the header, the buttons at its end.
    EXPECT_NEAR(header_->capsule()->geometry().center().x(), header_->width() / 2, 1);
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1: in a header 900
    // wide with a margin of 16 it is 883.
    EXPECT_EQ(header_->clearButton()->geometry().right(), header_->width() - 16 - 1);
    // The same 1 comes off here to count the free pixels between the buttons: a left edge at 800
    // and a right edge at 783 leave 16.
    EXPECT_EQ(header_->clearButton()->geometry().left() -
                  header_->addFilesButton()->geometry().right() - 1,
              16);
}

}  // namespace
}  // namespace orvik
