// What a save writes must load back, and a save must never cost the file
// already stored: refused entries, the sync before the rename, links and
// permission bits.
#include "foundation/excp/Exception.h"
#include "foundation/io/KeyValueFile.h"
#include "platform/fs/FileWriting.h"
#include "tests/foundation/io/Bytes.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace llib::io {
namespace {

using platform::fs::WriteStep;
using testsupport::record;
namespace stdfs = std::filesystem;

// Runs ten entries that cannot be read back through both file forms. Each save has to throw before
// the stored file changes, so the directory is compared with its state after the first good save.
TEST(KeyValueFileSave, RefusesWhatItsLoaderWouldNotReadBackAndKeepsTheStoredFile) {
    struct Case {
        const char* what;
        std::u16string key, value;
    } cases[] = {
        {"empty value", u"A", u""},
        {"empty key", u"", u"1"},
        {"space", u"A", u"1 2"},
        {"equals", u"A", u"x=y"},
        {"comma", u"A", u"1,2"},
        {"open bracket", u"[A", u"1"},
        {"close bracket", u"A", u"]"},
        {"line feed", u"A", u"1\n2"},
        {"carriage return", u"A\r", u"1"},
        {"a line too long to read", u"A", std::u16string(1018, u'x')},
    };
    // The first name selects the record form and the second the line form; the refusals must be
    // the same in both, even for characters that only one form could confuse.
    for (const char16_t* name : {u"setting.env", u"s.txt"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            testsupport::TempDir dir;
            KeyValueFile kv(name);
            kv.set(u"OLD", u"1");
            kv.save();
            const std::string file = name[0] == u's' && name[1] == u'.' ? "s.txt" : "setting.env";
            const std::string stored = dir.read(file);
            // The table now holds the good OLD entry and the bad one. One bad entry refuses the
            // whole save, not just itself.
            kv.set(c.key, c.value);
            EXPECT_THROW(kv.save(), excp::IllegalArgumentException);
            EXPECT_EQ(dir.read(file), stored);
            // A count of one directory entry shows that the refused save left no temporary file
            // beside the stored one.
            EXPECT_EQ(std::distance(stdfs::directory_iterator("."), {}), 1);
        }
    }
    // The longest line that loads, and odd but single-token values, are kept.
    testsupport::TempDir dir;
    KeyValueFile kv(u"setting.env");
    // The brackets, key and " = " take 6 units, so 6 + 1017 = 1023 still loads, while the 1018
    // units in the refused case make 1024.
    kv.set(u"A", std::u16string(1017, u'x')); // 1023 units
    kv.set(u"B", u"\t全角-_.");
    kv.save();
    EXPECT_EQ(KeyValueFile(u"setting.env").getEntries(), kv.getEntries());
}

// Records the order of the write steps. Syncing before the rename means the name never points at
// contents that are not yet on disk; syncing the directory afterwards makes the rename itself
// durable.
TEST(KeyValueFileSave, SyncsTheNewFileBeforeTheRenameAndTheDirectoryAfter) {
    testsupport::TempDir dir;
    std::vector<WriteStep> steps;
    // Returning 0 lets a step go ahead; a non-zero value is the error it fails with. The hook
    // outlives this statement and holds a reference to the local vector, so it must be cleared
    // before the test returns.
    platform::fs::setWriteFaultHook([&](WriteStep s) {
        steps.push_back(s);
        return 0;
    });
    KeyValueFile kv(u"setting.env");
    kv.set(u"A", u"1");
    kv.set(u"B", u"2");
    kv.save();
    platform::fs::setWriteFaultHook(nullptr);
    // The two entries account for four writes, and the mode is set before the rename so that the
    // file never appears under its final name with other permissions.
    const std::vector<WriteStep> expected{
        WriteStep::Open,   WriteStep::Write,        WriteStep::Write, WriteStep::Write,
        WriteStep::Write,  WriteStep::Flush,        WriteStep::Sync,  WriteStep::Mode,
        WriteStep::Rename, WriteStep::SyncDirectory};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(dir.read("setting.env"), record(u"[A] = 1") + record(u"[B] = 2"));
}

TEST(KeyValueFileSave, WritesThroughASymbolicLinkAndKeepsThePermissionBits) {
    testsupport::TempDir dir;
    dir.write("real/setting.env", record(u"[OLD] = 1"));
    ASSERT_EQ(::chmod("real/setting.env", 0640), 0);
    stdfs::create_symlink("real/setting.env", "setting.env");
    KeyValueFile kv(u"setting.env");
    kv.set(u"NEW", u"2");
    kv.save();
    EXPECT_TRUE(stdfs::is_symlink("setting.env"));
    // OLD was loaded through the link by the constructor, so the save writes both entries, sorted
    // by key: NEW comes before OLD.
    EXPECT_EQ(dir.read("real/setting.env"), record(u"[NEW] = 2") + record(u"[OLD] = 1"));
    struct stat st;
    ASSERT_EQ(::stat("real/setting.env", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The temporary file could have been made beside the link or beside its target, so both places
    // are checked.
    EXPECT_FALSE(stdfs::exists("real/setting.env.tmp"));
    EXPECT_FALSE(stdfs::exists("setting.env.tmp"));

    // A link whose file does not exist yet: the file is made where it points.
    stdfs::create_symlink("real/later.env", "later.env");
    KeyValueFile later(u"later.env");
    later.set(u"A", u"1");
    later.save();
    EXPECT_TRUE(stdfs::is_symlink("later.env"));
    EXPECT_EQ(dir.read("real/later.env"), record(u"[A] = 1"));
}

// Fails one step at a time. A failed open is reported as a missing file with the path in its
// message; a later failure gives an IOException with its default text. SyncDirectory is not in the
// list because it follows the rename, when the old contents are already replaced.
TEST(KeyValueFileSave, AFailingStepRaisesAndKeepsTheStoredFile) {
    struct Case {
        WriteStep step;
        int error;
    } cases[] = {{WriteStep::Open, EROFS},   {WriteStep::Open, EACCES}, {WriteStep::Write, ENOSPC},
                 {WriteStep::Flush, ENOSPC}, {WriteStep::Sync, EIO},    {WriteStep::Mode, EPERM},
                 {WriteStep::Rename, EROFS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        testsupport::TempDir dir;
        dir.write("setting.env", record(u"[OLD] = 1"));
        KeyValueFile kv(u"setting.env");
        kv.set(u"NEW", u"2");
        platform::fs::setWriteFaultHook([&](WriteStep s) { return s == c.step ? c.error : 0; });
        try {
            kv.save();
            ADD_FAILURE() << "saved";
        } catch (const excp::FileNotFoundException& e) {
            EXPECT_EQ(c.step, WriteStep::Open);
            EXPECT_NE(e.getMessage().find(u"setting.env"), std::u16string::npos);
        } catch (const excp::IOException& e) {
            EXPECT_NE(c.step, WriteStep::Open);
            EXPECT_EQ(e.getMessage(), excp::IOException().getMessage());
        }
        // Cleared before the checks and before the next round, since the hook refers to this
        // round's case.
        platform::fs::setWriteFaultHook(nullptr);
        EXPECT_EQ(dir.read("setting.env"), record(u"[OLD] = 1"));
        EXPECT_FALSE(stdfs::exists("setting.env.tmp"));
    }
}

} // namespace
} // namespace llib::io
