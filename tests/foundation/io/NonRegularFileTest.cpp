// A FIFO, a directory or a device in place of a file: every reader ends as
// for a missing file, and never blocks.
#include "foundation/excp/Exception.h"
#include "foundation/io/ByteFileReader.h"
#include "foundation/io/File.h"
#include "foundation/io/KeyValueFile.h"
#include "foundation/io/TextFileReader.h"
#include "platform/text/TextCodec.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace llib::io {
namespace {

enum class Entry { Missing, Fifo, Directory, Device };

const char* entryName(Entry entry) {
    switch (entry) {
    case Entry::Missing:
        return "missing";
    case Entry::Fifo:
        return "FIFO";
    case Entry::Directory:
        return "directory";
    case Entry::Device:
        return "device";
    }
    return "";
}

void make(Entry entry, const std::string& name) {
    if (const auto parent = std::filesystem::path(name).parent_path(); !parent.empty()) {
        std::filesystem::create_directories(parent);
    }
    if (entry == Entry::Fifo) {
        ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
    } else if (entry == Entry::Directory) {
        std::filesystem::create_directory(name);
    } else if (entry == Entry::Device &&
               ::mknod(name.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        // Without the privilege to make a device of its own (whose loss
        // would cost nothing), a link to one.
        std::filesystem::create_symlink("/dev/zero", name);
    }
}

// What a step ended in: "ok", or the exception's class and message.
std::string outcome(const std::function<void()>& step) {
    try {
        step();
        return "ok";
    } catch (const excp::FileNotFoundException& e) {
        return "FileNotFoundException " + platform::utf16ToUtf8(e.getMessage());
    } catch (const excp::Exception& e) {
        return "Exception " + platform::utf16ToUtf8(e.getMessage());
    }
}

// Runs the step on a helper thread; one that blocks in a FIFO is let go by
// opening the other end, so the test fails rather than hangs.
std::string guardedOutcome(const std::function<void()>& step, const std::string& fifo) {
    auto result = std::async(std::launch::async, [&step] { return outcome(step); });
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked opening " << fifo;
        const int a = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        const int b = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ::close(b);
        ::close(a);
    }
    return result.get();
}

struct Reader {
    const char* name;
    const char* path;
    std::function<std::string()> read; // the reader's outcome and what it saw
};

const Reader kReaders[] = {
    {"record reader", "data/list.dat",
     [] {
         return outcome([] {
             ByteFileReader reader(u"data/list.dat");
             (void)reader.readLine();
         });
     }},
    {"text reader", "data/list.txt",
     [] {
         return outcome([] {
             TextFileReader reader(u"data/list.txt");
             (void)reader.readLine();
         });
     }},
    {"attributes", "data/map.dat",
     [] {
         const File file(u"data/map.dat");
         return std::string(file.exists && file.isFile ? "a file" : "no file");
     }},
    {"record key/value file", "setting.env",
     [] {
         KeyValueFile table;
         bool loaded = false;
         const std::string read = outcome([&] { loaded = table.load(u"setting.env"); });
         return read + (loaded ? " loaded" : " not loaded");
     }},
    {"text key/value file", "data/table.txt",
     [] {
         KeyValueFile table;
         bool loaded = false;
         const std::string read = outcome([&] { loaded = table.load(u"data/table.txt"); });
         return read + (loaded ? " loaded" : " not loaded");
     }},
};

class NonRegularFile : public ::testing::TestWithParam<Entry> {};

TEST_P(NonRegularFile, EveryReaderEndsAsForAMissingFile) {
    const Entry entry = GetParam();
    for (const Reader& reader : kReaders) {
        testsupport::TempDir dir;
        std::filesystem::create_directories("data");
        const std::string missing = reader.read();
        std::filesystem::remove(reader.path); // the key/value file makes one
        make(entry, reader.path);
        std::string seen;
        const std::string ran = guardedOutcome([&] { seen = reader.read(); }, reader.path);
        EXPECT_EQ(ran, "ok");
        EXPECT_EQ(seen, missing) << reader.name << " on a " << entryName(entry);
    }
}

// Where nothing can be written, a save fails as for a folder that cannot be
// written: the table is not saved through the entry, nor in its place.
TEST_P(NonRegularFile, ASaveFailsAndLeavesTheEntry) {
    const Entry entry = GetParam();
    testsupport::TempDir dir;
    make(entry, "setting.env");
    KeyValueFile table;
    (void)guardedOutcome([&] { (void)table.load(u"setting.env"); }, "setting.env");
    table.set(u"Key", u"value");
    EXPECT_NE(guardedOutcome([&] { table.save(); }, "setting.env"), "ok") << entryName(entry);
    struct stat st;
    ASSERT_EQ(::lstat("setting.env", &st), 0);
    EXPECT_TRUE(entry == Entry::Fifo        ? S_ISFIFO(st.st_mode)
                : entry == Entry::Directory ? S_ISDIR(st.st_mode)
                                            : S_ISCHR(st.st_mode) || S_ISLNK(st.st_mode))
        << entryName(entry);
    EXPECT_FALSE(std::filesystem::exists("setting.env.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Entries, NonRegularFile,
                         ::testing::Values(Entry::Fifo, Entry::Directory, Entry::Device),
                         [](const auto& info) { return std::string(entryName(info.param)); });

} // namespace
} // namespace llib::io
