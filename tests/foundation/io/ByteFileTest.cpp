/*
 * Fixes the byte layout of record files by comparing what ByteFileWriter leaves on disk, and feeds
 * ByteFileReader both sound and damaged files. A record is a 4-byte little-endian count of UTF-16
 * units followed by those units. Text is scrambled with stringKey, while integers and raw bytes
 * use intKey; the keys are plain fields that take effect from the next call on. Files are opened
 * by relative names that resolve inside the fixture's temporary directory.
 */
#include "foundation/excp/Exception.h"
#include "foundation/io/ByteFileReader.h"
#include "foundation/io/ByteFileWriter.h"
#include "tests/foundation/io/Bytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace llib::io {
namespace {

using testsupport::bytes;
using testsupport::record;

class ByteFile : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

// Plain "ab" becomes 02 00 00 00 61 00 62 00. The empty string and newLine add no bytes, so the
// record of "c" follows directly.
TEST_F(ByteFile, WritesTheExactRecordBytesPlainAndScrambled) {
    {
        ByteFileWriter w{File(u"plain.dat")};
        w.write(LString(u"ab"));
        w.write(LString()); // writes nothing at all
        w.newLine();
        w.write(u"c");
        w.close();
    }
    EXPECT_EQ(dir.read("plain.dat"),
              bytes({0x02, 0, 0, 0, 0x61, 0, 0x62, 0, 0x01, 0, 0, 0, 0x63, 0}));
    {
        ByteFileWriter w{File(u"scrambled.dat")};
        // Only the low byte, A5, is applied, and to both bytes of each unit: 61 00 turns into C4
        // A5. The count in front stays plain.
        w.stringKey = 0x1234A5;
        w.write(LString(u"ab"));
        // No close here: the writer's destructor at the end of the block has to finish the file
        // before it is read.
        w.write(LString(u"c"));
    }
    EXPECT_EQ(dir.read("scrambled.dat"), bytes({0x02, 0, 0, 0, 0x61 ^ 0xA5, 0xA5, 0x62 ^ 0xA5, 0xA5,
                                                0x01, 0, 0, 0, 0x63 ^ 0xA5, 0xA5}));
    ByteFileReader r(u"scrambled.dat");
    r.stringKey = 0x1234A5;
    EXPECT_EQ(r.readLine(), LString(u"ab"));
    EXPECT_EQ(r.readLine(), LString(u"c"));
    EXPECT_TRUE(r.isEOF());
    // Reading at the end gives nullopt and raises nothing.
    EXPECT_EQ(r.readLine(), std::nullopt);
}

TEST_F(ByteFile, IntegersAreLittleEndianAndXorTheIntKey) {
    {
        ByteFileWriter w{File(u"ints.bin")};
        w.writeInt(0x01020304);
        // Set between the two writes, so just the second value is changed: 0x10 ^ 0x0F = 0x1F. The
        // reader has to switch its key at the same place.
        w.intKey = 0x0F;
        w.writeInt(0x10);
    }
    EXPECT_EQ(dir.read("ints.bin"), bytes({4, 3, 2, 1, 0x1F, 0, 0, 0}));
    ByteFileReader r(u"ints.bin");
    EXPECT_EQ(r.readInt(), 0x01020304);
    r.intKey = 0x0F;
    EXPECT_EQ(r.readInt(), 0x10);
    EXPECT_THROW(r.readInt(), excp::EOFException);
}

// The limit lies between 1023 units, which are returned, and 1024, which are skipped. So nullopt
// does not always mean the end of the file; isEOF tells the two apart.
TEST_F(ByteFile, LongRecordsAreSkippedAndZeroUnitsEndTheText) {
    dir.write("f.dat", record(std::u16string(1024, u'x')) + record(u"ok") +
                           record(std::u16string(u"A\0B", 3)) + record(std::u16string(1023, u'y')));
    ByteFileReader r(u"f.dat");
    EXPECT_EQ(r.readLine(), std::nullopt); // consumed, handed on as nothing
    EXPECT_EQ(r.readLine(), LString(u"ok"));
    EXPECT_EQ(r.readLine(), LString(u"A"));
    EXPECT_EQ(r.readLine()->size(), 1023u);
    EXPECT_TRUE(r.isEOF());
}

// The second argument of record replaces the true count. A count of 3 needs 6 bytes where 4 are
// left, and it must raise before anything past the end is read.
TEST_F(ByteFile, CorruptOrTruncatedFilesRaiseWithoutOverReading) {
    struct Case {
        const char* name;
        std::string content;
        bool eof; // EOFException, else IOException
    } cases[] = {
        {"trailing count 0", record(u"a") + record(u"", 0), true},
        {"negative count", record(u"", -2) + "xx", false},
        {"huge count", record(u"", 0x7FFFFFFF) + "xxxx", false},
        {"count beyond the rest", record(u"", 3) + "xxxx", false},
        {"short count", bytes({1, 0}), false},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.content);
        ByteFileReader r{LString(c.name)};
        try {
            while (r.readLine()) {
            }
            // Reached only if readLine gave nullopt, that is, if the damage was taken for an
            // ordinary end.
            ADD_FAILURE() << c.name;
        } catch (const excp::EOFException&) {
            EXPECT_TRUE(c.eof) << c.name;
        } catch (const excp::IOException& e) {
            EXPECT_FALSE(c.eof) << c.name;
            EXPECT_EQ(e.getMessage(), u"IOException::ファイル入出力の際に何か失敗しました。");
        }
    }
}

TEST_F(ByteFile, MissingFilesAndDirectoriesAreNotFound) {
    dir.write("sub/a", "");
    // A directory opened as a file is reported just like a missing one.
    for (const char16_t* path : {u"missing.dat", u"sub"}) {
        try {
            ByteFileReader r{LString(path)};
            ADD_FAILURE();
        } catch (const excp::FileNotFoundException& e) {
            EXPECT_NE(e.getMessage().find(u"\n："), std::u16string::npos);
        }
    }
    // The writer does not create the directory on the way.
    EXPECT_THROW(ByteFileWriter{File(u"nodir/x.dat")}, excp::FileNotFoundException);
}

// The first byte is read before the key is set. Of the key 0x101 only the low byte 01 counts: 10,
// 20, 30 become 11, 21, 31. A second call finds nothing left and raises.
TEST_F(ByteFile, ReadRestUnscramblesWithTheIntKeyLowByte) {
    dir.write("rest.bin", bytes({0x7F, 0x10, 0x20, 0x30}));
    ByteFileReader r(u"rest.bin");
    EXPECT_EQ(r.readByte(), 0x7F);
    r.intKey = 0x101;
    ByteArray rest;
    r.readRest(rest);
    ASSERT_EQ(rest.size(), 3);
    EXPECT_EQ(rest.bytes(), (std::vector<std::uint8_t>{0x11, 0x21, 0x31}));
    EXPECT_THROW(r.readRest(rest), excp::EOFException);
}

// A record file larger than the bound is refused before a byte of it is
// read, naming it: one of 2 GiB of zeros would otherwise be read as half a
// billion empty records, and one of 4 GiB + 50 bytes as its first 50.
TEST_F(ByteFile, FilesPastTheBoundAreRefusedBeforeTheyAreRead) {
    constexpr std::uint64_t kBound = ByteFileReader::kMaxRecordFileBytes;
    const std::string first = record(u"data/map/a.dat");
    const struct {
        const char* name;
        std::uint64_t size;
        bool refused;
    } cases[] = {
        {"bound.dat", kBound, false},
        {"past.dat", kBound + 1, true},
        {"two.dat", (std::uint64_t{2} << 30) + 4096, true},
        {"four.dat", (std::uint64_t{4} << 30) + first.size(), true},
        {"tera.dat", std::uint64_t{1} << 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sparse files take up hardly any disk space for their size. The real record at the front
        // lets the accepted file prove that it can be read. A skip ends the whole test, including
        // the cases after it.
        if (!dir.writeSparse(c.name, c.size, first)) {
            GTEST_SKIP() << "the file system makes no sparse file of " << c.size << " bytes";
        }
        const File file{LString(c.name)};
        try {
            ByteFileReader r(file);
            EXPECT_FALSE(c.refused);
            // Checked before the first read, while remaining still equals the file's size.
            EXPECT_EQ(static_cast<std::uint64_t>(r.remaining), c.size);
            EXPECT_EQ(r.readLine(), LString(u"data/map/a.dat"));
        } catch (const excp::IOException& e) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(
                e.getMessage(),
                LString(
                    u"ファイルが大きすぎます。67108864バイトを超えるファイルは読み込みません。：")
                    .append(file.getPath()));
        }
    }
    // A reader given a larger bound (the picture containers') takes more.
    ByteFileReader wide(File(u"past.dat"), kBound + 1);
    EXPECT_EQ(static_cast<std::uint64_t>(wide.remaining), kBound + 1);
}

} // namespace
} // namespace llib::io
