#include "platform/fs/FileSystem.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace platform::fs {
namespace {

TEST(FileSystem, FullPathIsAbsoluteNormalisedAndTreatsBackslashAsSeparator) {
    testsupport::TempDir dir;
    const std::u16string base = fullPath(u".");
    EXPECT_EQ(fullPath(u"data\\player_data.dat"), base + u"/data/player_data.dat");
    EXPECT_EQ(fullPath(u"a/./b/../c/"), base + u"/a/c");
    EXPECT_EQ(fullPath(u"/"), u"/");
}

TEST(FileSystem, ResolvesNamesCaseInsensitivelyComponentByComponent) {
    testsupport::TempDir dir;
    dir.write("Image/Face.png", "png");
    const std::string real = (dir.path() / "Image/Face.png").string();
    EXPECT_EQ(resolve(u"image/face.png"), real);
    EXPECT_EQ(resolve(u"IMAGE\\FACE.PNG"), real);
    // A new file lands in the existing directory under its spelled name.
    EXPECT_EQ(resolve(u"image/new.txt"), (dir.path() / "Image/new.txt").string());
}

TEST(FileSystem, AttributesOfFilesDirectoriesAndMissingEntries) {
    testsupport::TempDir dir;
    dir.write("data/x.dat", "12345");
    const Attributes file = attributes(u"DATA/X.DAT");
    EXPECT_TRUE(file.exists);
    EXPECT_FALSE(file.isDirectory);
    EXPECT_EQ(file.size, 5u);
    const Attributes directory = attributes(u"data\\");
    EXPECT_TRUE(directory.exists);
    EXPECT_TRUE(directory.isDirectory);
    EXPECT_FALSE(attributes(u"missing").exists);
}

TEST(FileSystem, OpenRefusesDirectoriesAndFindsMisspelledCase) {
    testsupport::TempDir dir;
    dir.write("Sub/File.bin", "x");
    EXPECT_EQ(open(u"sub", "rb"), nullptr);
    std::FILE* f = open(u"sub/file.BIN", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'x');
    std::fclose(f);
    EXPECT_EQ(open(u"nothing/here", "wb"), nullptr);
}

} // namespace
} // namespace platform::fs
