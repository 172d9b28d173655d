/*
 * Builds small ZIP archives in memory, many with one field bent out of shape, and reads them back
 * through ZipFile. Reading goes in steps: the end record is searched from the back, it leads to
 * the central directory, entries lists the records found there, and extract follows an entry to
 * its local header and data. An entry holds offsets and sizes, not content, so extract needs the
 * same archive bytes that entries was given. Damage to the directory shortens the list, while
 * damage to one entry appears only when it is extracted, as an empty optional that is distinct
 * from empty content.
 */
#include "extraction/zip_file.h"

#include <gtest/gtest.h>

#include "fixtures/zip_fixtures.h"

namespace orvik {
namespace {

using test::ZipBuilder;
using test::ZipEntrySpec;

// The second entry is 16 bytes repeated 20 times, which gives the 320 bytes expected below and
// enough repetition for deflate to shrink it.
QByteArray twoEntryArchive() {
    return ZipBuilder()
        .addStored("mimetype", "application/test")
        .addDeflated("word/document.xml", QByteArray("<w:t>hello</w:t>").repeated(20))
        .build();
}

// Method 0 is stored and 8 is deflated. The first local header opens the archive, hence offset 0.
// The last argument of extract caps the output size, and 1 << 20 is far above either entry.
TEST(ZipFileTest, ListsAndExtractsStoredAndDeflatedEntries) {
    const QByteArray zip = twoEntryArchive();
    const QList<ZipFile::Entry> list = ZipFile::entries(zip);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, "mimetype");
    EXPECT_EQ(list[0].method, 0);
    EXPECT_EQ(list[0].localHeaderOffset, 0);
    EXPECT_EQ(list[1].name, "word/document.xml");
    EXPECT_EQ(list[1].method, 8);
    EXPECT_EQ(list[1].uncompressedSize, 320);
    EXPECT_LT(list[1].compressedSize, 320);
    EXPECT_EQ(ZipFile::extract(list[0], zip, 1 << 20), QByteArray("application/test"));
    EXPECT_EQ(ZipFile::extract(list[1], zip, 1 << 20), QByteArray("<w:t>hello</w:t>").repeated(20));
}

// An end record is at least 22 bytes, so 21 bytes can never hold one, whatever they contain.
TEST(ZipFileTest, FindsTheEndRecordBackwards) {
    EXPECT_FALSE(ZipFile::findEndOfCentralDirectory(QByteArray(21, 'x')));
    EXPECT_FALSE(ZipFile::findEndOfCentralDirectory(QByteArray()));
    // The bare end record of an empty archive is found at 0.
    const QByteArray empty = ZipBuilder().build();
    ASSERT_EQ(empty.size(), 22);
    EXPECT_EQ(ZipFile::findEndOfCentralDirectory(empty), 0);
    EXPECT_TRUE(ZipFile::entries(empty).isEmpty());  // count 0

    // A signature just beyond the largest comment is out of reach.
    QByteArray far = empty + QByteArray(65536, 'c');
    EXPECT_FALSE(ZipFile::findEndOfCentralDirectory(far));
    // The comment length is a 16-bit field, so the record can start at most 22 + 65535 bytes
    // before the end. With 65535 bytes appended the signature at 0 is just within that reach; one
    // byte more puts it outside. The appended bytes were not entered in the record's own comment
    // length, so the search does not insist that the two agree.
    QByteArray near = empty + QByteArray(65535, 'c');
    EXPECT_EQ(ZipFile::findEndOfCentralDirectory(near), 0);

    // Going backwards, a signature inside the comment is met first and wins.
    const QByteArray comment = QByteArray("PK\x05\x06") + QByteArray(30, '\0');
    const QByteArray zip = ZipBuilder().addStored("a", "1").setComment(comment).build();
    // The comment is 4 + 30 = 34 bytes and closes the archive, so its signature starts at size -
    // 34. The zeros behind it read as a record that announces no entries.
    EXPECT_EQ(ZipFile::findEndOfCentralDirectory(zip), zip.size() - 34);
    EXPECT_TRUE(ZipFile::entries(zip).isEmpty());
}

// All four bytes must lie inside the array: from offset 1 they end exactly at the last byte, from
// offset 2 they would need a sixth. Out of range gives 0, which a caller cannot tell from a stored
// zero.
TEST(ZipFileTest, ReadsLittleEndianAndStaysInBounds) {
    const QByteArray bytes("\x01\x02\x03\x04\x05", 5);
    EXPECT_EQ(ZipFile::readUInt32(bytes, 0), 0x04030201u);
    EXPECT_EQ(ZipFile::readUInt32(bytes, 1), 0x05040302u);
    EXPECT_EQ(ZipFile::readUInt32(bytes, 2), 0u);  // would run past the end
    EXPECT_EQ(ZipFile::readUInt32(bytes, -1), 0u);
}

// The end record starts 1022 bytes before the end here, so looking only at the last 22 bytes would
// find nothing.
TEST(ZipFileTest, ListsAnArchiveWithALongComment) {
    const QByteArray zip = ZipBuilder()
                               .addStored("a.txt", "alpha")
                               .addDeflated("b.txt", "beta")
                               .setComment(QByteArray(1000, 'z'))
                               .build();
    const QList<ZipFile::Entry> list = ZipFile::entries(zip);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(ZipFile::extract(list[1], zip, 100), QByteArray("beta"));
}

TEST(ZipFileTest, SkipsExtraFieldsAndCommentsOfEachRecord) {
    // Local and central extra fields differ in length, as in archives from real tools.
    struct Field {
        QByteArray localExtra, centralExtra, centralComment;
    };
    // Both record types have variable parts that must be stepped over by their own lengths. For
    // the first row, the next central record starts 46 + 9 + 24 + 13 = 92 bytes on, while the data
    // starts 30 + 9 + 28 = 67 bytes after the local header. Using the central extra length for the
    // local header would land four bytes too early.
    const Field fields[] = {{QByteArray(28, 'L'), QByteArray(24, 'C'), "first comment"},
                            {{}, QByteArray(9, 'x'), {}},
                            {QByteArray(5, 'l'), {}, QByteArray(300, 'c')},
                            {{}, {}, {}}};
    ZipBuilder builder;
    for (int i = 0; i < 4; ++i) {
        ZipEntrySpec e;
        e.name = "part" + QByteArray::number(i) + ".xml";
        e.data = "content of part " + QByteArray::number(i);
        // Parts 0 and 2 are deflated, 1 and 3 stored, so a wrong data start is exposed with both
        // methods.
        e.method = i % 2 ? 0 : 8;
        e.localExtra = fields[i].localExtra;
        e.centralExtra = fields[i].centralExtra;
        e.centralComment = fields[i].centralComment;
        builder.add(e);
    }
    const QByteArray zip = builder.build();
    const QList<ZipFile::Entry> list = ZipFile::entries(zip);
    ASSERT_EQ(list.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].name, "part" + QString::number(i) + ".xml");
        EXPECT_EQ(ZipFile::extract(list[i], zip, 100), "content of part " + QByteArray::number(i));
    }
}

// The announced record count is only an upper limit. Listing also ends at the first place without
// a central record signature, and what was listed before that is kept.
TEST(ZipFileTest, MalformedDirectoriesGiveFewerEntries) {
    struct Case {
        const char* what;
        ZipBuilder builder;
        qsizetype expected;
    };
    // Long enough for a whole central record to be read from it, so the list has to end because of
    // the signature and not for lack of bytes.
    const QByteArray garbage("garbage bytes that are no record at all, long enough to read");
    QList<Case> cases;
    cases.append({"count says 3, garbage after 2",
                  ZipBuilder()
                      .addStored("a", "1")
                      .addStored("b", "2")
                      .setRecordCountField(3)
                      .setDirectoryTrailer(garbage),
                  2});
    cases.append({"count says 3, end record right after 2",
                  ZipBuilder().addStored("a", "1").addStored("b", "2").setRecordCountField(3), 2});
    cases.append({"count 1 of 2 present",
                  ZipBuilder().addStored("a", "1").addStored("b", "2").setRecordCountField(1), 1});
    cases.append({"count zero", ZipBuilder().addStored("a", "1").setRecordCountField(0), 0});
    cases.append({"directory offset beyond the data",
                  ZipBuilder().addStored("a", "1").setDirectoryOffsetField(0x7fffffff), 0});
    cases.append({"directory offset at the local header (wrong signature)",
                  ZipBuilder().addStored("a", "1").setDirectoryOffsetField(0), 0});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ZipFile::entries(c.builder.build()).size(), c.expected);
    }
}

TEST(ZipFileTest, NameRunningPastTheEndStopsTheList) {
    QByteArray zip = ZipBuilder().addStored("first", "1").addStored("second", "2").build();
    // Make the second record's name length huge; it now runs past the end.
    const QList<ZipFile::Entry> before = ZipFile::entries(zip);
    ASSERT_EQ(before.size(), 2);
    // Without an archive comment the end record is the last 22 bytes, and the directory offset is
    // stored 16 bytes into it.
    const qsizetype directory = ZipFile::readUInt32(zip, zip.size() - 22 + 16);
    // The first central record is 46 fixed bytes plus the five letters of "first", with no extra
    // field or comment.
    const qsizetype second = directory + 46 + 5;
    // Bytes 28 and 29 of a central record hold the name length. Setting both to 0xff makes it
    // 65535, far more than the archive has left.
    zip[second + 28] = char(0xff);
    zip[second + 29] = char(0xff);
    const QList<ZipFile::Entry> after = ZipFile::entries(zip);
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].name, "first");
}

TEST(ZipFileTest, NamesThatAreNotUtf8AreRepaired) {
    // One replacement character per maximal ill-formed subpart, not per byte.
    const QString r(QChar::ReplacementCharacter);
    struct Case {
        QByteArray name;
        QString expected;
    };
    // The number of replacements depends on how far a sequence could still have become valid. E2
    // 82 is a proper beginning, so the two bytes share one replacement. After ED the byte A0 is
    // not allowed, so ED stands alone and the two bytes after it are stray continuations, which
    // makes three. A zero byte is a valid character and does not end the name.
    const Case cases[] = {
        {"caf\xe9.xml", "caf" + r + ".xml"},         // Latin-1
        {"a\xe2\x82.xml", "a" + r + ".xml"},         // three-byte sequence cut short
        {"a\xf0\x9f\x98.xml", "a" + r + ".xml"},     // four-byte sequence cut short
        {"a\xc0\xaf", "a" + r + r},                  // overlong: lead byte never valid
        {"a\xed\xa0\x80", "a" + r + r + r},          // encoded surrogate
        {"a\xf4\x90\x80\x80", "a" + r + r + r + r},  // beyond U+10FFFF
        {"\x80\xbf", r + r},                         // lone continuation bytes
        {"\xe2\x82", r},                             // cut short at the very end
        {"caf\xc3\xa9 \xf0\x9f\x98\x80", QString::fromUtf8("café 😀")},
        {QByteArray("a\0b", 3), QStringView(u"a\0b", 3).toString()},
    };
    for (const Case& c : cases) {
        // Shown in hex because many of these names are not valid text to print.
        SCOPED_TRACE(c.name.toHex().toStdString());
        ZipEntrySpec e;
        e.name = c.name;
        e.data = "x";
        e.method = 0;
        const QList<ZipFile::Entry> list = ZipFile::entries(ZipBuilder().add(e).build());
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].name, c.expected);
    }
}

// Reaching the cap is a success: extract returns the first bytes up to the cap, not a failure. A
// cap of 0 therefore gives a present but empty result.
TEST(ZipFileTest, ExtractHonoursTheCap) {
    const QByteArray stored = ZipBuilder().addStored("ten", "0123456789").build();
    const QList<ZipFile::Entry> s = ZipFile::entries(stored);
    EXPECT_EQ(ZipFile::extract(s[0], stored, 4), QByteArray("0123"));
    EXPECT_EQ(ZipFile::extract(s[0], stored, 0), QByteArray(""));

    // 5 MiB of text deflated, read with the 4 MiB cap of the document readers.
    QByteArray big;
    big.reserve(5 * 1024 * 1024);
    // The running number makes each line different, so output taken from the wrong position would
    // not match. The loop overshoots by part of a line, which the truncate below removes.
    while (big.size() < 5 * 1024 * 1024)
        big += "<w:t>Line " + QByteArray::number(big.size()) + "</w:t>";
    big.truncate(5 * 1024 * 1024);
    const QByteArray zip = ZipBuilder().addDeflated("big.xml", big).build();
    const QList<ZipFile::Entry> d = ZipFile::entries(zip);
    ASSERT_EQ(d.size(), 1);
    const std::optional<QByteArray> out = ZipFile::extract(d[0], zip, 4194304);
    // Stops the test here on failure, since the next lines dereference the result.
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), 4194304);
    EXPECT_EQ(*out, big.left(4194304));
}

TEST(ZipFileTest, ExtractFailureCases) {
    const QByteArray content("some content that deflates");
    struct Case {
        const char* what;
        ZipEntrySpec spec;
        std::optional<QByteArray> expected;
    };
    // Returns a sound entry with the chosen method. Each block below changes one thing in its own
    // copy, so the expected outcome can be put down to that change.
    auto spec = [&](int method) {
        ZipEntrySpec e;
        e.name = "e";
        e.data = content;
        e.method = method;
        return e;
    };
    QList<Case> cases;
    {
        ZipEntrySpec e = spec(8);
        // The stream ends 100 bytes before the promised size, and such a short result is refused
        // instead of being returned as it is.
        e.uncompressedSizeField = quint32(content.size() + 100);  // larger than the truth
        cases.append({"lying uncompressed size", e, std::nullopt});
    }
    {
        ZipEntrySpec e = spec(8);
        e.uncompressedSizeField = 5;  // smaller: the buffer fills and the rest is cut
        cases.append({"uncompressed size below the truth", e, content.left(5)});
    }
    {
        ZipEntrySpec e = spec(8);
        // No compressed bytes at all count as empty content, not as a broken stream.
        e.payload = QByteArray();
        cases.append({"compressed size zero", e, QByteArray()});
    }
    {
        ZipEntrySpec e = spec(8);
        // The declared size decides: with 0 the result is empty even though the stream holds data.
        e.uncompressedSizeField = 0;
        cases.append({"uncompressed size zero", e, QByteArray()});
    }
    {
        // Neither 0 nor 8, so the entry is still listed but cannot be extracted.
        ZipEntrySpec e = spec(12);
        cases.append({"bzip2", e, std::nullopt});
    }
    {
        ZipEntrySpec e = spec(8);
        // The directory and both headers are intact, so only decompression itself can detect the
        // problem.
        e.payload = test::noiseBytes(64, 7);
        cases.append({"garbage stream", e, std::nullopt});
    }
    {
        ZipEntrySpec e = spec(8);
        // Adding even the 30 bytes of a local header to this offset exceeds a signed 32-bit
        // integer, so the bounds check needs wider arithmetic.
        e.localHeaderOffsetField = 0x7ffffff0;
        cases.append({"local header beyond the end", e, std::nullopt});
    }
    {
        ZipEntrySpec e = spec(8);
        e.localHeaderOffsetField = 4;  // inside the header, no signature there
        cases.append({"no local signature", e, std::nullopt});
    }
    {
        ZipEntrySpec e = spec(0);
        // Claims 256 MiB for a few bytes of stored content, so the size must be checked against
        // the archive before anything is copied.
        e.compressedSizeField = 0x10000000;  // data would run past the end
        cases.append({"stored data past the end", e, std::nullopt});
    }
    {
        ZipEntrySpec e = spec(8);
        e.dataDescriptor = true;  // local sizes zero: the central record counts
        cases.append({"data descriptor", e, content});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray zip = ZipBuilder().add(c.spec).build();
        const QList<ZipFile::Entry> list = ZipFile::entries(zip);
        // Each of these entries must still be listed, because its central record is readable; the
        // fault shows only in extract.
        ASSERT_EQ(list.size(), 1);
        // Compares optionals, so a refusal and an empty result do not pass for each other.
        EXPECT_EQ(ZipFile::extract(list[0], zip, 1 << 20), c.expected);
    }
}

// Every truncation and many corruptions of a real-shaped archive: no crash and no read
// outside the bytes (run under AddressSanitizer), and never more than the cap.
TEST(ZipFileTest, SurvivesTruncationAndCorruption) {
    // Combines a stored entry, one that compresses well, one of noise that hardly shrinks and an
    // archive comment, so that damage can hit each kind of content.
    const QByteArray zip =
        ZipBuilder()
            .addStored("a.txt", "stored text")
            .addDeflated("word/document.xml", QByteArray("<w:t>x</w:t>").repeated(300))
            .addDeflated("c", test::noiseBytes(500, 3))
            .setComment("comment")
            .build();
    // Runs the full path of listing and extracting. An empty list or a refusal is acceptable for
    // damaged bytes.
    auto exercise = [](const QByteArray& bytes) {
        // A copy sized exactly, so ASan sees any read past it.
        const QByteArray exact(bytes.constData(), bytes.size());
        for (const ZipFile::Entry& e : ZipFile::entries(exact)) {
            // The second entry holds 300 × 12 = 3600 bytes, so the cap of 1000 takes effect even
            // in the undamaged archive.
            const std::optional<QByteArray> out = ZipFile::extract(e, exact, 1000);
            if (out) {
                EXPECT_LE(out->size(), 1000);
            }
        }
    };
    // Covers each length from no bytes at all to the complete archive.
    for (qsizetype length = 0; length <= zip.size(); ++length) exercise(zip.left(length));
    // The loop reads this noise at i and at i * 2, so it needs almost twice the archive's size;
    // four times leaves room.
    const QByteArray noise = test::noiseBytes(zip.size() * 4, 11);
    for (qsizetype i = 0; i < zip.size(); ++i) {
        QByteArray damaged = zip;
        // Each round starts from a fresh copy and damages up to two places: byte i has some bits
        // flipped, and byte i * 7, wrapped around the size, is overwritten. For i = 10 those are
        // bytes 10 and 70, so a header and the data it describes can be damaged together.
        damaged[i] = char(damaged[i] ^ noise[i]);
        damaged[(i * 7) % zip.size()] = noise[i * 2];
        exercise(damaged);
    }
    for (quint32 seed = 1; seed < 200; ++seed)
        exercise(test::noiseBytes(seed * 3, seed) + zip.right(22));
}

}  // namespace
}  // namespace orvik
