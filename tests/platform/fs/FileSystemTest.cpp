#include "platform/fs/FileSystem.h"

#include "platform/fs/FileWriting.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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

TEST(FileSystem, OpenKeepsTheModesOfRegularFiles) {
    testsupport::TempDir dir;
    dir.write("f", "old contents");
    std::FILE* f = open(u"f", "ab");
    ASSERT_NE(f, nullptr);
    std::fputs("+", f);
    std::fclose(f);
    EXPECT_EQ(dir.read("f"), "old contents+");
    f = open(u"f", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(dir.read("f"), "new");
    f = open(u"created", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(std::filesystem::is_regular_file("created"));
    EXPECT_EQ(open(u"missing", "rb"), nullptr);
    EXPECT_EQ(open(u"f", "q"), nullptr);
}

// Entries that are not regular files, in place of a file the program opens.
enum class Entry { Fifo, Directory, Device };

const char* entryName(Entry entry) {
    return entry == Entry::Fifo ? "FIFO" : entry == Entry::Directory ? "directory" : "device";
}

// A character device of the test's own (the null device's numbers) where
// it may be made, else a link to /dev/zero, which is what a path to one
// looks like to the program. A fault that replaced the entry then never
// replaces the machine's own device.
void makeDevice(const char* name) {
    if (::mknod(name, S_IFCHR | 0666, makedev(1, 3)) != 0) {
        std::filesystem::create_symlink("/dev/zero", name);
    }
}

void make(Entry entry, const char* name) {
    switch (entry) {
    case Entry::Fifo:
        ASSERT_EQ(::mkfifo(name, 0644), 0);
        break;
    case Entry::Directory:
        ASSERT_TRUE(std::filesystem::create_directory(name));
        break;
    case Entry::Device:
        makeDevice(name);
        break;
    }
}

// Runs `call` on a helper thread. A call that blocks in a FIFO is let go by
// opening the FIFO's other end, so that the test fails instead of hanging.
template <typename Call> auto guarded(Call call, const char* fifo) {
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked opening " << fifo;
        const int a = ::open(fifo, O_RDONLY | O_NONBLOCK);
        const int b = ::open(fifo, O_WRONLY | O_NONBLOCK);
        ::close(b);
        ::close(a);
    }
    return result.get();
}

bool sameKind(const char* name, Entry entry) {
    struct stat st;
    if (::lstat(name, &st) != 0) {
        return false;
    }
    return entry == Entry::Fifo        ? S_ISFIFO(st.st_mode)
           : entry == Entry::Directory ? S_ISDIR(st.st_mode)
                                       : S_ISCHR(st.st_mode) || S_ISLNK(st.st_mode);
}

class NonRegularEntry : public ::testing::TestWithParam<Entry> {};

// Opening for reading or writing never blocks and never reaches the entry:
// it fails as for a file that cannot be opened, and the entry stays as it
// was. A FIFO and a device read as absent, a directory as a directory.
TEST_P(NonRegularEntry, IsNeverOpenedAndNeverBlocks) {
    const Entry entry = GetParam();
    testsupport::TempDir dir;
    make(entry, "Entry");
    for (const char* mode : {"rb", "r", "r+b", "wb", "w", "ab", "a+b"}) {
        std::FILE* f = guarded([mode] { return open(u"entry", mode); }, "Entry");
        EXPECT_EQ(f, nullptr) << entryName(entry) << " opened with " << mode;
        if (f != nullptr) {
            std::fclose(f);
        }
    }
    std::FILE* w = guarded([] { return openForWriting(u"entry", "wb"); }, "Entry");
    EXPECT_EQ(w, nullptr) << entryName(entry);
    if (w != nullptr) {
        std::fclose(w);
    }
    EXPECT_TRUE(sameKind("Entry", entry)) << entryName(entry);
    const Attributes a = attributes(u"entry");
    EXPECT_EQ(a.exists, entry == Entry::Directory) << entryName(entry);
    EXPECT_FALSE(isRegularFile(u"entry")) << entryName(entry);
}

// A save never puts its file in the place of such an entry, nor writes
// through it: the replacement fails and the entry stays.
TEST_P(NonRegularEntry, IsNeverReplacedBySave) {
    const Entry entry = GetParam();
    testsupport::TempDir dir;
    make(entry, "target");
    dir.write("new.tmp", "saved");
    EXPECT_FALSE(replace(u"new.tmp", u"target")) << entryName(entry);
    EXPECT_TRUE(sameKind("target", entry)) << entryName(entry);
    EXPECT_EQ(dir.read("new.tmp"), "saved");
}

INSTANTIATE_TEST_SUITE_P(Entries, NonRegularEntry,
                         ::testing::Values(Entry::Fifo, Entry::Directory, Entry::Device),
                         [](const auto& info) { return std::string(entryName(info.param)); });

TEST(FileSystem, RegularFilesAndLinksToThemAreRegular) {
    testsupport::TempDir dir;
    dir.write("file", "x");
    std::filesystem::create_symlink("file", "link");
    EXPECT_TRUE(isRegularFile(u"FILE"));
    EXPECT_TRUE(isRegularFile(u"link"));
    EXPECT_FALSE(isRegularFile(u"missing"));
    std::FILE* f = open(u"link", "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

} // namespace
} // namespace platform::fs
