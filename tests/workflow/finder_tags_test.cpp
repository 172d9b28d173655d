/*
 * Checks that FinderTags::apply adds the missing tags to a file and leaves existing ones in place,
 * and that FileTags reads back what it wrote. Tags live in the extended attribute user.xdg.tags as
 * comma-separated UTF-8. The helpers read and write that attribute directly, so a test sees the
 * stored bytes and not the parsed list.
 */
#include "workflow/finder_tags.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <QFile>

#include "platform/file_tags.h"
#include "test_support.h"

namespace orvik {
namespace {

// A missing attribute and an empty one both give an empty array, so the last row of the table
// cannot tell them apart.
QByteArray rawTags(const QString& path) {
    char buffer[1024];
    const ssize_t size =
        ::getxattr(QFile::encodeName(path).constData(), "user.xdg.tags", buffer, sizeof buffer);
    return size < 0 ? QByteArray() : QByteArray(buffer, size);
}

void setRawTags(const QString& path, const QByteArray& value) {
    ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), "user.xdg.tags", value.constData(),
                         size_t(value.size()), 0),
              0);
}

TEST(FinderTags, AddsMissingTagsAfterTheExistingOnes) {
    struct Case {
        // Empty means that the file starts without the attribute.
        std::optional<QByteArray> before;
        QStringList add;
        QByteArray after;
    };
    // Existing tags keep their order and additions follow in theirs: "tax" with invoice and tax
    // added becomes "tax,invoice", since tax is already there.
    const Case cases[] = {
        {std::nullopt, {"invoice", "tax"}, "invoice,tax"},
        {"tax", {"invoice", "tax"}, "tax,invoice"},
        {"werk,privé", {"factuur", "privé"}, "werk,privé,factuur"},
        // Nothing to add: the attribute is left exactly as it was (not rewritten).
        {"tax,,invoice", {"invoice", "tax"}, "tax,,invoice"},
        {"tax", {}, "tax"},
        // Tags that cannot be read as UTF-8 are never replaced by the additions alone.
        {QByteArray("\xff\xfe,tax"), {"invoice"}, QByteArray("\xff\xfe,tax")},
        {std::nullopt, {}, ""},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const QString path = dir.write(QStringLiteral("f.pdf"), "x");
        if (c.before) setRawTags(path, *c.before);
        FinderTags::apply(c.add, path);
        EXPECT_EQ(rawTags(path), c.after) << c.after.toStdString();
    }
}

TEST(FinderTags, ReadsBackWhatItWrote) {
    test::TempDir dir;
    const QString path = dir.write(QStringLiteral("f.pdf"), "x");
    // A file without tags reads as an empty list, while a missing file, checked at the end, gives
    // no list at all.
    EXPECT_EQ(FileTags::read(path), QStringList());
    ASSERT_TRUE(FileTags::write(path, {QStringLiteral("año"), QStringLiteral("rekening")}));
    EXPECT_EQ(FileTags::read(path),
              (QStringList{QStringLiteral("año"), QStringLiteral("rekening")}));
    EXPECT_FALSE(FileTags::read(dir.filePath(QStringLiteral("missing"))).has_value());
}

TEST(FinderTags, NeverFailsWhereNoTagsCanBeKept) {
    // A FIFO takes no user attributes, like a file system without them.
    test::TempDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // The write reports the failure through its return value; apply has to swallow it, so that
    // tagging cannot make a finished rename fail.
    EXPECT_FALSE(FileTags::write(fifo, {QStringLiteral("a")}));
    EXPECT_NO_THROW(FinderTags::apply({QStringLiteral("invoice")}, fifo));
    EXPECT_NO_THROW(
        FinderTags::apply({QStringLiteral("invoice")}, dir.filePath(QStringLiteral("gone"))));
}

}  // namespace
}  // namespace orvik
