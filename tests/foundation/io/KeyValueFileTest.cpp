/*
 * Checks how a key/value table is loaded, changed and stored again, in a record form and in a line
 * form chosen by the file name. Most tests run in a fresh temporary directory, put bytes there or
 * let the table create the file, then compare either the parsed entries or the exact bytes after a
 * save. Entries are kept sorted by key, so the expected bytes do not depend on the order of
 * insertion. The failure tests also check that a save that throws leaves the earlier contents
 * alone.
 */
#include "foundation/io/KeyValueFile.h"

#include "foundation/excp/Exception.h"
#include "tests/foundation/io/Bytes.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace llib::io {
namespace {

using testsupport::record;

// The extension is compared exactly: "a.TXT" is not a text name. A name without a dot counts as
// its own extension, so "txt" takes the line form and "noext" the record form.
TEST(KeyValueFile, FormFollowsTheExtension) {
    testsupport::TempDir dir;
    struct Case {
        const char16_t* name;
        bool recordForm;
    } cases[] = {{u"setting.env", true}, {u"data\\player_data.dat", true},
                 {u"a.txt", false},      {u"b.ini", false},
                 {u"txt", false},        {u"a.TXT", true},
                 {u"noext", true}};
    for (const Case& c : cases) {
        // None of these files exists, and one lies in a missing directory; the form is still set
        // by the load, whose result does not matter here.
        KeyValueFile kv;
        (void)kv.load(c.name);
        EXPECT_EQ(kv.isRecordForm(), c.recordForm);
    }
}

TEST(KeyValueFile, SavesInKeyOrderAndLoadsBackInBothForms) {
    testsupport::TempDir dir;
    for (const char16_t* name : {u"s.txt", u"setting.env"}) {
        KeyValueFile kv;
        EXPECT_FALSE(kv.load(name)); // missing: created empty
        EXPECT_TRUE(std::filesystem::exists(LString(name) == u"s.txt" ? "s.txt" : "setting.env"));
        // Inserted in reverse order so that the sorted output below cannot come from insertion
        // order.
        kv.set(u"B", u"2");
        kv.set(u"A", u"1");
        kv.save();
        KeyValueFile again(name);
        EXPECT_EQ(again.getEntries(), kv.getEntries());
    }
    // The line form ends each entry with CR LF; the record form has no line end, because the count
    // in front of each record marks its length.
    EXPECT_EQ(dir.read("s.txt"), "[A] = 1\r\n[B] = 2\r\n");
    EXPECT_EQ(dir.read("setting.env"), record(u"[A] = 1") + record(u"[B] = 2"));
    EXPECT_FALSE(std::filesystem::exists("setting.env.tmp"));
}

// Covers where parsing stops and what it keeps. An empty line ends the table for good, so entries
// after it are lost, and a value is cut at its first space.
TEST(KeyValueFile, ParseRules) {
    testsupport::TempDir dir;
    struct Case {
        std::string text;
        std::map<std::u16string, std::u16string> entries;
    } cases[] = {
        {"\r\n[A] = 1\r\n", {}},                         // an empty first line ends it
        {"[K] = x\r\n[K] = y\r\n", {{u"K", u"x"}}},      // the first occurrence wins
        {"[K] = two words\r\n", {{u"K", u"two"}}},       // single words only
        {"[A] = 1\r\n\r\n[B] = 2\r\n", {{u"A", u"1"}}},  // stops at the empty line
        {"[\x82\xA0] = \x81\x60\r\n", {{u"あ", u"～"}}}, // code page 932
    };
    for (const Case& c : cases) {
        dir.write("k.txt", c.text);
        KeyValueFile kv(u"k.txt");
        EXPECT_EQ(kv.getEntries(), c.entries) << c.text;
    }
    // A key with no value after it is an error that reaches the caller, unlike an empty line,
    // which just ends the table.
    dir.write("k.txt", "[KEYONLY]\r\n");
    KeyValueFile kv;
    EXPECT_THROW((void)kv.load(u"k.txt"), excp::NoSuchElementException);
    // An over-long record ends the table like an empty line.
    dir.write("r.env",
              record(u"[A] = 1") + record(std::u16string(1024, u'x')) + record(u"[B] = 2"));
    // The long record has 1024 units, one above the limit, so B behind it is not read and only A
    // remains.
    EXPECT_EQ(KeyValueFile(u"r.env").getEntries().size(), 1u);
}

// A record can hold a line break, which no line of the file can: such an
// entry is damage, and keeping it would make every later save refuse.
TEST(KeyValueFile, EntriesWithALineBreakAreDroppedSoTheNextSaveSucceeds) {
    testsupport::TempDir dir;
    dir.write("p.dat", record(u"[A] = 1") + record(u"[Kaya\rSkill] = true") +
                           record(u"[B] = tr\nue") + record(u"[C] = 3"));
    KeyValueFile kv(u"p.dat");
    EXPECT_EQ(kv.getEntries(),
              (std::map<std::u16string, std::u16string>{{u"A", u"1"}, {u"C", u"3"}}));
    // Adding an entry and saving shows that the damaged ones are gone from the file too, not just
    // hidden from the table.
    kv.set(u"D", u"4");
    EXPECT_NO_THROW(kv.save());
    EXPECT_EQ(dir.read("p.dat"),
              record(u"[A] = 1") + record(u"[C] = 3") + record(u"[D] = 4"));
}

// A second put on an existing key changes nothing, while set overwrites it. An absent key reads as
// empty text, so containsKey is the way to tell whether it is there.
TEST(KeyValueFile, PutKeepsSetReplacesGetValueDefaultsToEmpty) {
    testsupport::TempDir dir;
    KeyValueFile kv(u"x.env");
    kv.put(u"K", u"1");
    kv.put(u"K", u"2");
    EXPECT_EQ(kv.getValue(u"K"), u"1");
    kv.set(u"K", u"3");
    EXPECT_EQ(kv.getValue(u"K"), u"3");
    EXPECT_EQ(kv.getValue(u"absent"), u"");
    EXPECT_FALSE(kv.containsKey(u"absent"));
}

TEST(KeyValueFile, AFailedSaveRaisesAndKeepsTheStoredFile) {
    testsupport::TempDir dir;
    // Constructing the table on a path in a missing directory does not throw; the error appears at
    // the save.
    KeyValueFile missingDir(u"data\\player_data.dat");
    missingDir.set(u"A", u"1");
    EXPECT_THROW(missingDir.save(), excp::FileNotFoundException);

    // The new contents cannot be written: the stored file stays as it was.
    dir.write("setting.env", record(u"[OLD] = 1"));
    // A directory under the temporary file's name makes opening that file fail, which stops the
    // save before it touches the stored file.
    std::filesystem::create_directory("setting.env.tmp");
    KeyValueFile kv(u"setting.env");
    kv.set(u"NEW", u"2");
    EXPECT_THROW(kv.save(), excp::FileNotFoundException);
    EXPECT_EQ(dir.read("setting.env"), record(u"[OLD] = 1"));
}

} // namespace
} // namespace llib::io
