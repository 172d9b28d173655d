/*
 * Runs MappedFile against real files in a temporary folder: its bytes must equal the file's
 * whether or not it maps them, and changed() must report a file that was cut or extended after
 * opening. Mapping depends on the file system, so checks that hold only for a map are tied to
 * isMapped(). The truncation tests create a TruncationGuard before they touch any byte, because
 * reading a mapped page beyond a file's new end raises SIGBUS.
 */
#include "extraction/mapped_file.h"

#include <gtest/gtest.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "extraction/truncation_guard.h"
#include "fixtures/zip_fixtures.h"
#include "test_support.h"

namespace orvik {
namespace {

TEST(MappedFileTest, MapsOnlyOnLocalFileSystems) {
    struct Case {
        const char* what;
        // 0xFF534D42 does not fit a signed 32-bit integer; 64 bits keep it positive.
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

    // mmap refuses a length of zero, so an empty file is a case of its own: open, with no bytes.
    const MappedFile empty(dir.write("empty.bin", QByteArray()));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_TRUE(empty.bytes().isEmpty());
    EXPECT_FALSE(MappedFile(dir.filePath("missing.bin")).isOpen());
    EXPECT_FALSE(MappedFile(dir.path()).isOpen());  // a folder is no file
}

TEST(MappedFileTest, FileCutShortUnderTheMapReadsAsZerosAndCountsAsChanged) {
    const test::TempDir dir;
    const QByteArray bytes = test::noiseBytes(300000, 5);
    const QString path = dir.write("data.bin", bytes);
    const TruncationGuard guard;
    const MappedFile file(path);
    ASSERT_TRUE(file.isOpen());
    EXPECT_FALSE(file.changed());
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 1000), 0);
    // Touching the pages that are gone would otherwise end the process.
    const QByteArray seen(file.bytes().constData(), file.bytes().size());
    EXPECT_EQ(seen.first(1000), bytes.first(1000));
    if (file.isMapped()) {
        // With 4096-byte pages the kernel itself zero-fills bytes 1000 to 4095; from 8192 on no
        // file page is left behind the map.
        EXPECT_EQ(seen.sliced(8192), QByteArray(seen.size() - 8192, '\0'));
        EXPECT_TRUE(guard.tripped());
    }
    EXPECT_TRUE(file.changed());
}

TEST(MappedFileTest, TruncationGuardsNest) {
    const test::TempDir dir;
    const QString path = dir.write("data.bin", test::noiseBytes(300000, 5));
    const TruncationGuard outer;
    {
        const TruncationGuard inner;
        const MappedFile file(path);
        // GTEST_SKIP returns from the whole test, so the outer checks are skipped too.
        if (!file.isMapped()) GTEST_SKIP() << "not mapped on this file system";
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 0), 0);
        EXPECT_EQ(file.bytes().back(), '\0');
        EXPECT_TRUE(inner.tripped());
    }
    // A trip inside the inner guard's scope also counts for the outer one, while a guard made
    // later starts untripped.
    EXPECT_TRUE(outer.tripped());
    const TruncationGuard fresh;
    EXPECT_FALSE(fresh.tripped());
}

TEST(MappedFileTest, WritingToTheFileCountsAsChanged) {
    const test::TempDir dir;
    const QString path = dir.write("data.bin", test::noiseBytes(10000, 6));
    const MappedFile file(path);
    ASSERT_TRUE(file.isOpen());
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::Append));
    writer.write("more");
    writer.close();
    EXPECT_TRUE(file.changed());
}

}  // namespace
}  // namespace orvik
