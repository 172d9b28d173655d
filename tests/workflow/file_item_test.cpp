/*
 * Checks what a FileItem derives from its own fields: the symbol from the extension in its url,
 * and whether it can be renamed from its status and suggested name. Tables of cases drive both,
 * and a last test covers equality of statuses.
 */
#include "workflow/file_item.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

using Status = FileItem::Status;

TEST(FileItemTest, SymbolFollowsTheLowerCasedExtension) {
    // The name .txt gives the plain symbol, as README does: a leading dot alone does not start an
    // extension.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"/f/photo.JPG", "photo"},
        {"/f/scan.pdf", "doc.text"},
        {"/f/art.ai", "doc.text"},
        {"/f/letter.docx", "doc.richtext"},
        {"/f/old.rtf", "doc.richtext"},
        {"/f/notes.md", "doc.plaintext"},
        {"/f/drawing.svg", "doc.plaintext"},
        {"/f/archive.zip", "doc"},
        {"/f/README", "doc"},
        {"/f/.txt", "doc"},
    };
    for (const auto& [path, symbol] : cases) {
        FileItem item;
        item.url = QString::fromUtf8(path);
        EXPECT_EQ(item.symbolName(), QString::fromUtf8(symbol)) << path;
    }
}

TEST(FileItemTest, RenamableNeedsANameAndAStatusThatAllowsIt) {
    const std::vector<std::pair<Status, bool>> cases{
        {Status::failed(QStringLiteral("x")), true},
        {Status::pending(), false},
        {Status::processing(), false},
        {Status::suggested(), true},
        {Status::renamed(), false},
        {Status::alreadyRenamed(), true},
        {Status::noTextFound(), true},
        {Status::notSupportedYet(), false},
    };
    for (const auto& [status, renamable] : cases) {
        FileItem item;
        item.status = status;
        item.suggestedName = QStringLiteral(" ");  // white space counts as a name
        EXPECT_EQ(item.isRenamable(), renamable) << int(status.kind());
        // The same item without a name must be refused under every status, including the four that
        // allowed it above.
        item.suggestedName.clear();
        EXPECT_FALSE(item.isRenamable()) << int(status.kind());
    }
}

TEST(FileItemTest, StatusesAreEqualByCaseAndMessage) {
    EXPECT_EQ(Status::failed(QStringLiteral("a")), Status::failed(QStringLiteral("a")));
    EXPECT_NE(Status::failed(QStringLiteral("a")), Status::failed(QStringLiteral("b")));
    // A failure with an empty message still differs from pending, so the kind counts as well as
    // the message.
    EXPECT_NE(Status::failed({}), Status::pending());
    EXPECT_EQ(Status::noTextFound(), Status::noTextFound());
    EXPECT_NE(Status::renamed(), Status::alreadyRenamed());
}

}  // namespace
}  // namespace orvik
