/*
 * Runs the player's progress object against a real data/player_data.dat in a temporary folder.
 * Construction creates the file but takes no values from it, reset() returns the object to its
 * starting state, and save() writes the eight skill flags while keeping unknown records. Paths are
 * relative, so a test declares its TempDir before the PlayerData, which also makes the folder
 * outlive the object.
 */
#include "game/data/PlayerData.h"

#include "foundation/excp/Exception.h"
#include "tests/foundation/io/Bytes.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace suiryo::action::data {
namespace {

using testsupport::record;

// The eight skill lines in key order, all "false".
std::string allFalse() {
    std::string out;
    for (const char16_t* key : {u"D", u"F", u"JD", u"JF", u"JN", u"JU", u"N", u"U"}) {
        out += record(std::u16string(u"[KayaSkill") + key + u"] = false");
    }
    return out;
}

TEST(PlayerData, FirstRunCreatesTheFileAndExitWritesEightFalseKeys) {
    testsupport::TempDir dir;
    std::filesystem::create_directory("data");
    PlayerData p;
    EXPECT_EQ(dir.read("data/player_data.dat"), "");
    EXPECT_EQ(p.counter, 3);
    EXPECT_FALSE(p.hasSkillN || p.hasSkillF || p.hasSkillU || p.hasSkillD || p.hasSkillJN ||
                 p.hasSkillJF || p.hasSkillJU || p.hasSkillJD);
    p.hasSkillN = p.hasSkillJN = true;
    p.counter = 9;
    p.scrollIds = {4, 2};
    p.reset();
    EXPECT_FALSE(p.hasSkillN || p.hasSkillJN);
    EXPECT_EQ(p.counter, 3);
    EXPECT_TRUE(p.scrollIds.empty());
    p.save();
    EXPECT_EQ(dir.read("data/player_data.dat"), allFalse());
}

TEST(PlayerData, SavedValuesAreNotReadBackAndForeignKeysStay) {
    testsupport::TempDir dir;
    std::filesystem::create_directory("data");
    dir.write("data/player_data.dat", record(u"[KayaSkillN] = true") + record(u"[Zeta] = 1") +
                                          record(u"[KayaSkillJN] = true"));
    PlayerData p;
    // The file says true for both flags, yet the object starts with false: what is on disk does
    // not unlock a skill.
    EXPECT_FALSE(p.hasSkillN);
    EXPECT_FALSE(p.hasSkillJN);
    p.hasSkillU = true; // a set flag is written as it stands
    p.save();
    std::string expected = allFalse();
    const std::string falseU = record(u"[KayaSkillU] = false");
    expected.replace(expected.find(falseU), falseU.size(), record(u"[KayaSkillU] = true"));
    // The two skill records from the old file are replaced, not repeated, and [Zeta] comes last
    // because it sorts after every KayaSkill key.
    EXPECT_EQ(dir.read("data/player_data.dat"), expected + record(u"[Zeta] = 1"));
}

TEST(PlayerData, MissingDataDirectoryFailsOnlyTheSave) {
    testsupport::TempDir dir;
    PlayerData p;
    // Construction got through without the folder; the error comes only here, and save() does not
    // create the folder itself.
    EXPECT_THROW(p.save(), llib::excp::FileNotFoundException);
    EXPECT_FALSE(std::filesystem::exists("data"));
}

TEST(PlayerData, ItemsAreACopy) {
    testsupport::TempDir dir;
    PlayerData p;
    p.scrollIds = {1, 2};
    auto items = p.getItems();
    items.push_back(3);
    EXPECT_EQ(p.scrollIds, (std::vector<std::int32_t>{1, 2}));
}

} // namespace
} // namespace suiryo::action::data
