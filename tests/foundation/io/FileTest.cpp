#include "foundation/io/File.h"

#include "platform/fs/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace llib::io {
namespace {

TEST(File, ReadsAttributesOnceAndNormalisesThePath) {
    testsupport::TempDir dir;
    dir.write("data/x.dat", "abc");
    const LString base = platform::fs::fullPath(u".");

    const File file(u"data\\x.dat");
    EXPECT_TRUE(file.exists);
    EXPECT_TRUE(file.isFile);
    EXPECT_EQ(file.size, 3u);
    EXPECT_EQ(file.getPath(), base + u"/data/x.dat");
    EXPECT_EQ(file.getName(), u"x.dat");

    const File directory(u"data\\");
    EXPECT_TRUE(directory.exists);
    EXPECT_FALSE(directory.isFile);
    EXPECT_EQ(directory.getPath(), base + u"/data");

    const File missing(u"nothing.txt");
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(missing.isFile);
    EXPECT_EQ(missing.size, 0u);

    const File workingDirectory;
    EXPECT_EQ(workingDirectory.getPath(), base);
    EXPECT_TRUE(workingDirectory.exists);
    EXPECT_FALSE(workingDirectory.isFile);
}

TEST(File, AssignQueriesAgainAndCreateNewFileReportsTheOutcome) {
    testsupport::TempDir dir;
    File file(u"new.env");
    EXPECT_FALSE(file.exists);
    EXPECT_TRUE(file.createNewFile());
    File again;
    again.assign(file);
    EXPECT_TRUE(again.exists);
    EXPECT_EQ(again.size, 0u);
    dir.write("full.env", "xyz");
    EXPECT_TRUE(File(u"full.env").createNewFile()); // emptied
    EXPECT_EQ(dir.read("full.env"), "");
    // A missing directory: the file cannot be made, and it says so.
    EXPECT_FALSE(File(u"data/player_data.dat").createNewFile());
}

// A size past 4 GiB is whole, not its low 32 bits: a file of 4 GiB + 50
// bytes is no 50-byte file, nor one of 1 TiB an empty one. (Holes: nothing
// is written to disk.)
TEST(File, SizesPastFourGiBAreWhole) {
    testsupport::TempDir dir;
    for (const std::uint64_t size : {(std::uint64_t{4} << 30) + 50, std::uint64_t{1} << 40}) {
        if (!dir.writeSparse("big.dat", size)) {
            GTEST_SKIP() << "the file system makes no sparse file of " << size << " bytes";
        }
        EXPECT_EQ(File(u"big.dat").size, size);
    }
}

} // namespace
} // namespace llib::io
