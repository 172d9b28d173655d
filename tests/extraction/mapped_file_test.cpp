#include "extraction/mapped_file.h"

#include <gtest/gtest.h>
#include <sys/vfs.h>

#include "fixtures/zip_fixtures.h"
#include "test_support.h"

namespace orvik {
namespace {

TEST(MappedFileTest, MapsOnlyOnLocalFileSystems) {
    struct Case {
        const char* what;
        qint64 type;
        bool mapped;
    };
    const Case cases[] = {
        {"ext4", 0xEF53, true},      {"xfs", 0x58465342, true},     {"btrfs", 0x9123683E, true},
        {"tmpfs", 0x01021994, true}, {"overlay", 0x794C7630, true}, {"nfs", 0x6969, false},
        {"cifs", 0xFF534D42, false}, {"smb2", 0xFE534D42, false},   {"fuse", 0x65735546, false},
        {"vfat", 0x4D44, false},     {"exfat", 0x2011BAB0, false},  {"iso9660", 0x9660, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MappedFile::isMapSafeFileSystem(c.type), c.mapped);
    }
}

TEST(MappedFileTest, GivesTheWholeFileEitherWay) {
    const test::TempDir dir;
    const QByteArray bytes = test::noiseBytes(100000, 4);
    const MappedFile file(dir.write("data.bin", bytes));
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.bytes(), bytes);
    struct statfs fileSystem {};
    ASSERT_EQ(statfs(QFile::encodeName(dir.path()).constData(), &fileSystem), 0);
    EXPECT_EQ(file.isMapped(), MappedFile::isMapSafeFileSystem(qint64(fileSystem.f_type)));

    const MappedFile empty(dir.write("empty.bin", QByteArray()));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_TRUE(empty.bytes().isEmpty());
    EXPECT_FALSE(MappedFile(dir.filePath("missing.bin")).isOpen());
    EXPECT_FALSE(MappedFile(dir.path()).isOpen());  // a folder is no file
}

}  // namespace
}  // namespace orvik
