/*
 * Drives the settings object through real setting.env files in a temporary folder: what loads from
 * a missing, hand-edited or broken file, and the exact bytes a save writes back. Loading also
 * publishes the seven button masks to ButtonData, which is static and keeps its entries from one
 * test to the next, so the tests compare the object's fields and that table separately. Expected
 * files are built from records in sorted key order, while masks are compared in the order of the
 * table's entries.
 */
#include "game/data/Setting.h"

#include "foundation/excp/Exception.h"
#include "framework/input/ButtonData.h"
#include "tests/foundation/io/Bytes.h"
#include "tests/support/TempDir.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace suiryo {
namespace {

using llib::dxt::event::ButtonData;
using testsupport::record;
using Masks = std::array<std::int32_t, 7>;

// Joins the records in the order given with nothing between them, so a case can also put keys out
// of order or repeat them.
std::string records(std::initializer_list<std::u16string> lines) {
    std::string out;
    for (const auto& line : lines) {
        out += record(line);
    }
    return out;
}

// The order must match ButtonData entries 1 to 7, attack first and pause last, since both arrays
// are compared with the same expected masks.
Masks masksOf(const Setting& s) {
    return {s.attack, s.jump, s.skill, s.soak, s.liberate, s.help, s.pause};
}

// ButtonData counts its entries from 1, so entry 1 (attack) lands at index 0 and entry 7 (pause)
// at index 6.
Masks buttonData() {
    Masks out{};
    for (std::int32_t i = 0; i < 7; ++i) {
        out[static_cast<std::size_t>(i)] = ButtonData::get(i + 1);
    }
    return out;
}

// Values taken when a key is missing or its mask is not a single button. Liberate and help share
// 512 here, so the masks need not be distinct.
constexpr Masks kFirstRun{16, 32, 64, 256, 512, 512, 128};
// Values given to all seven actions at once when any mask reads as 0; unlike the first-run set,
// each action has its own bit.
constexpr Masks kReset{16, 32, 64, 128, 256, 512, 1024};

// The file a save writes, in key order, from the values in that order.
std::string savedFile(const std::array<const char16_t*, 13>& values) {
    // Callers pass values in this sorted order, not in mask order: help comes third and pause
    // sixth. A new key has to be inserted at its sorted place here and in each caller's list.
    static const char16_t* const keys[] = {u"COMBO",       u"KEYattack", u"KEYhelp",   u"KEYjump",
                                           u"KEYliberate", u"KEYpause",  u"KEYskill",  u"KEYsoak",
                                           u"LEVEL",       u"SCREEN",    u"VOLUMEbgm", u"VOLUMEse",
                                           u"VOLUMEvoice"};
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += record(std::u16string(u"[") + keys[i] + u"] = " + values[i]);
    }
    return out;
}

TEST(Setting, MissingFileIsCreatedAndGivesTheFirstRunValues) {
    testsupport::TempDir dir;
    // A marker in an entry beyond the seven, to show below that loading leaves it alone.
    ButtonData::set(8, 4096);
    Setting s;
    EXPECT_TRUE(std::filesystem::exists("setting.env"));
    EXPECT_EQ(dir.read("setting.env"), "");
    EXPECT_FALSE(s.fullScreen);
    EXPECT_EQ(s.level, 0x20001);
    EXPECT_EQ(masksOf(s), kFirstRun);
    EXPECT_EQ(buttonData(), kFirstRun);
    EXPECT_EQ(ButtonData::get(8), 4096); // entries 8-10 are not the settings'
    EXPECT_EQ(s.combo, 0);
    EXPECT_EQ(s.seVolume, 100);
    EXPECT_EQ(s.voiceVolume, 100);
    EXPECT_EQ(s.bgmVolume, 100);

    s.save(); // every key is written, so the next load takes no default
    // The level is stored as its offset from 0x20000 plus 10, so 0x20001 becomes 11. Screen 1
    // stands for window mode, and 2 for full screen.
    EXPECT_EQ(dir.read("setting.env"), savedFile({u"0", u"16", u"512", u"32", u"512", u"128", u"64",
                                                  u"256", u"11", u"1", u"100", u"100", u"100"}));
}

TEST(Setting, SavesTheGoldenFile) {
    testsupport::TempDir dir;
    Setting s;
    // Seven different masks, so that two actions swapped in the file would show; the first-run
    // values could not tell liberate from help.
    s.attack = 16, s.jump = 32, s.skill = 64, s.soak = 128, s.liberate = 256, s.help = 512,
    s.pause = 1024;
    s.save();
    EXPECT_EQ(dir.read("setting.env"),
              savedFile({u"0", u"16", u"512", u"32", u"256", u"1024", u"64", u"128", u"11", u"1",
                         u"100", u"100", u"100"}));
    EXPECT_FALSE(std::filesystem::exists("setting.env.tmp"));
}

// A hand-edited file: each case is the records on disk and what loads from it.
TEST(Setting, HandEditedFiles) {
    // Fields left out of a file expect their defaults. Levels 10 to 14 load as 0x20000 to 0x20004,
    // and anything else as 0x20001. A mask must be one bit from 1 to 8192: 48 is 16 + 32, two
    // buttons, and 16384 is one bit too high, so both give the action's default. Zero or text is
    // harsher: it resets all seven, so a good pause of 8192 turns into 1024. A record that ends
    // the file hides a later [SCREEN] = 2 but keeps the volume read before it.
    struct Case {
        const char* what;
        std::string file;
        bool fullScreen;
        std::int32_t level;
        Masks masks;
        // The order is se, voice, bgm, unlike the sorted file order; in the clamping case bgm =
        // -20 is therefore the 0 in third place.
        std::int32_t se, voice, bgm, combo;
    } cases[] = {
        {"screen 2", records({u"[SCREEN] = 2"}), true, 0x20001, kFirstRun, 100, 100, 100, 0},
        {"screen 1", records({u"[SCREEN] = 1"}), false, 0x20001, kFirstRun, 100, 100, 100, 0},
        {"screen 3", records({u"[SCREEN] = 3"}), false, 0x20001, kFirstRun, 100, 100, 100, 0},
        {"screen abc", records({u"[SCREEN] = abc"}), false, 0x20001, kFirstRun, 100, 100, 100, 0},
        {"level 14", records({u"[LEVEL] = 14"}), false, 0x20004, kFirstRun, 100, 100, 100, 0},
        {"level 10", records({u"[LEVEL] = 10"}), false, 0x20000, kFirstRun, 100, 100, 100, 0},
        {"level 9", records({u"[LEVEL] = 9"}), false, 0x20001, kFirstRun, 100, 100, 100, 0},
        {"level 15", records({u"[LEVEL] = 15"}), false, 0x20001, kFirstRun, 100, 100, 100, 0},
        {"zero mask resets all seven", records({u"[KEYjump] = 0", u"[KEYpause] = 8192"}), false,
         0x20001, kReset, 100, 100, 100, 0},
        {"non-numeric mask reads 0", records({u"[KEYattack] = abc"}), false, 0x20001, kReset, 100,
         100, 100, 0},
        // A mask that is not one of the fourteen button bits would let a
        // direction key (or no key at all) act; it reads as the default.
        {"masks that are not one button read as the action's default",
         records({u"[KEYattack] = 3", u"[KEYjump] = -1", u"[KEYskill] = 99999",
                  u"[KEYsoak] = 65536", u"[KEYliberate] = 48", u"[KEYhelp] = -2147483648",
                  u"[KEYpause] = 16384"}),
         false, 0x20001, kFirstRun, 100, 100, 100, 0},
        {"every single button bit is kept, directions too",
         records({u"[KEYattack] = 1", u"[KEYjump] = 8", u"[KEYskill] = 8192", u"[KEYsoak] = 2048",
                  u"[KEYliberate] = 4096", u"[KEYhelp] = 16", u"[KEYpause] = 2"}),
         false,
         0x20001,
         {1, 8, 8192, 2048, 4096, 16, 2},
         100,
         100,
         100,
         0},
        {"a bad mask beside a zero: the zero still resets all seven",
         records({u"[KEYattack] = 3", u"[KEYjump] = 0"}), false, 0x20001, kReset, 100, 100, 100, 0},
        {"volumes out of range are clamped",
         records({u"[VOLUMEse] = 150", u"[VOLUMEbgm] = -20", u"[VOLUMEvoice] = 2147483647",
                  u"[COMBO] = 7"}),
         false, 0x20001, kFirstRun, 100, 100, 0, 7},
        {"volumes at the edges",
         records({u"[VOLUMEse] = 0", u"[VOLUMEbgm] = 100", u"[VOLUMEvoice] = -2147483648"}), false,
         0x20001, kFirstRun, 0, 0, 100, 0},
        {"extreme levels read as the default", records({u"[LEVEL] = -2147483648"}), false, 0x20001,
         kFirstRun, 100, 100, 100, 0},
        {"the largest level", records({u"[LEVEL] = 2147483647"}), false, 0x20001, kFirstRun, 100,
         100, 100, 0},
        {"unknown keys are ignored", records({u"[FOO] = 1", u"[VOLUMEvoice] = 40"}), false, 0x20001,
         kFirstRun, 100, 40, 100, 0},
        {"the first of a repeated key wins", records({u"[VOLUMEse] = 10", u"[VOLUMEse] = 20"}),
         false, 0x20001, kFirstRun, 10, 100, 100, 0},
        {"an over-long record ends the file",
         record(u"[VOLUMEse] = 5") + record(std::u16string(1024, u'x')) + record(u"[SCREEN] = 2"),
         false, 0x20001, kFirstRun, 5, 100, 100, 0},
        {"an empty record ends the file",
         record(u"[VOLUMEse] = 5") + record(u"") + record(u"[SCREEN] = 2"), false, 0x20001,
         kFirstRun, 5, 100, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so no file from the case before is found.
        testsupport::TempDir dir;
        dir.write("setting.env", c.file);
        Setting s;
        EXPECT_EQ(s.fullScreen, c.fullScreen);
        EXPECT_EQ(s.level, c.level);
        EXPECT_EQ(masksOf(s), c.masks);
        // The table still holds the previous case's masks at this point, so this fails if a load
        // corrects the fields without publishing them.
        EXPECT_EQ(buttonData(), c.masks);
        EXPECT_EQ(s.seVolume, c.se);
        EXPECT_EQ(s.voiceVolume, c.voice);
        EXPECT_EQ(s.bgmVolume, c.bgm);
        EXPECT_EQ(s.combo, c.combo);
    }
}

TEST(Setting, SaveKeepsUnknownKeysAndWritesTheLevelBack) {
    testsupport::TempDir dir;
    dir.write("setting.env", records({u"[AAA] = x", u"[LEVEL] = 9", u"[VOLUMEse] = 150"}));
    {
        // The block ends this object before the file is rewritten for the second one.
        Setting s;
        s.save();
    }
    const std::string saved = dir.read("setting.env");
    // [AAA] sorts before COMBO, the first of the known keys, so the kept record has to open the
    // file.
    EXPECT_EQ(saved.substr(0, record(u"[AAA] = x").size()), record(u"[AAA] = x"));
    // Level 9 was replaced by the default on loading, so the save writes 11 and the bad value is
    // gone from the disk.
    EXPECT_NE(saved.find(record(u"[LEVEL] = 11")), std::string::npos);
    EXPECT_NE(saved.find(record(u"[VOLUMEse] = 100")), std::string::npos); // clamped

    dir.write("setting.env", records({u"[LEVEL] = 14"}));
    Setting s;
    s.save();
    EXPECT_NE(dir.read("setting.env").find(record(u"[LEVEL] = 14")), std::string::npos);
    // A level code set to something else is written as the default.
    s.level = -2147483647 - 1;
    // The lowest 32-bit value is the hard case: subtracting 0x20000 from it would overflow, so the
    // range has to be settled before the code is turned into a file number.
    s.save();
    EXPECT_NE(dir.read("setting.env").find(record(u"[LEVEL] = 11")), std::string::npos);
}

TEST(Setting, KeyWithoutValueLeavesTheConstructor) {
    testsupport::TempDir dir;
    dir.write("setting.env", records({u"[SCREEN] = 2", u"[COMBO]"}));
    // A key with no value at all is not treated like a non-numeric one, which falls back to a
    // default: the exception leaves the constructor and no Setting exists, although the [SCREEN]
    // record before it is valid.
    EXPECT_THROW(Setting s, llib::excp::NoSuchElementException);
}

TEST(Setting, KeyNames) {
    // The codes run without a gap from 0x123456 to 0x123462, in an order that differs from the
    // sorted file order. The last two rows are the neighbours just outside the range, which give
    // an empty name instead of an error.
    const std::pair<std::int32_t, const char16_t*> names[] = {
        {0x123456, u"SCREEN"},      {0x123457, u"LEVEL"},    {0x123458, u"KEYattack"},
        {0x123459, u"KEYjump"},     {0x12345A, u"KEYskill"}, {0x12345B, u"KEYsoak"},
        {0x12345C, u"KEYliberate"}, {0x12345D, u"KEYhelp"},  {0x12345E, u"KEYpause"},
        {0x12345F, u"COMBO"},       {0x123460, u"VOLUMEse"}, {0x123461, u"VOLUMEvoice"},
        {0x123462, u"VOLUMEbgm"},   {0x123455, u""},         {0x123463, u""},
    };
    for (const auto& [code, name] : names) {
        EXPECT_EQ(Setting::keyName(code), std::u16string(name)) << code;
    }
}

TEST(Setting, NothingIsWrittenOnceTheFileIsDestroyed) {
    testsupport::TempDir dir;
    Setting s;
    s.destroyFile();
    // A second call must do no harm.
    s.destroyFile();
    s.combo = 5;
    s.save();
    // The file is still as the constructor created it, empty: save() returned without an exception
    // and the changed combo was dropped.
    EXPECT_EQ(dir.read("setting.env"), "");
}

} // namespace
} // namespace suiryo
