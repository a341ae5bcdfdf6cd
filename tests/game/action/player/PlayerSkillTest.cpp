/*
 * Checks which ground skill a held direction starts, what a refused skill press does to a running
 * dash, and which states lock the soak. The first two tests press buttons through the fixture's
 * frames, while the soak test writes the flags itself and calls setSoak() directly. Every table
 * row and direction builds its own stage, so no flag, point or position carries over.
 */
#include "game/action/item/EvilSpiritReceiver.h"
#include "tests/game/action/manager/ActionFixtures.h"

#include <gtest/gtest.h>

namespace suiryo::action::testing {
namespace {

constexpr std::int32_t kUp = 1;

TEST(PlayerSkillTest, TheGroundSkillIsTheFirstUnlockedOneItsDirectionAsks) {
    // The four flags go into the progress record as unlocks, and held is pressed together with the
    // skill button for one frame.
    struct Case {
        const char* name;
        bool f, u, d, n;
        std::int32_t held;
        std::int32_t skillPoints;
        std::int32_t skillId;
    };
    // With Down held and D locked, U is passed over although it is unlocked, because Up is not
    // held; N asks for no direction and starts.
    const Case cases[] = {
        {"F before U and D", true, true, true, true, kRight | kUp | kDown, 100, player::SKILL_F},
        {"F with left", true, true, true, true, kLeft, 100, player::SKILL_F},
        {"U before D", false, true, true, true, kUp | kDown, 100, player::SKILL_U},
        {"D", false, false, true, true, kDown, 100, player::SKILL_D},
        {"locked D falls to N", false, true, false, true, kDown, 100, player::SKILL_N},
        {"no direction: N", true, true, true, true, 0, 100, player::SKILL_N},
        // F cannot pay: the attempt ends, U is not tried.
        {"failed F ends it", true, true, false, true, kRight | kUp, 10, player::SKILL_NONE},
        {"nothing unlocked", false, false, false, false, kRight, 100, player::SKILL_NONE},
    };
    for (const Case& c : cases) {
        StageFixture f;
        auto& kaya = f.makePlayer();
        f.progress.hasSkillF = c.f;
        f.progress.hasSkillU = c.u;
        f.progress.hasSkillD = c.d;
        f.progress.hasSkillN = c.n;
        kaya.skillPoints = c.skillPoints;
        (void)f.frame(kSkill | c.held);
        EXPECT_EQ(kaya.skillId, c.skillId) << c.name;
        EXPECT_EQ((kaya.flags & obj::SKILL) != 0, c.skillId != player::SKILL_NONE) << c.name;
        // U and D start nothing but the skill state.
        if (c.skillId == player::SKILL_U || c.skillId == player::SKILL_D) {
            EXPECT_TRUE(f.manager.attack_player.empty()) << c.name;
            // The U and D rows all begin with 100 points, so 100 here means the start itself cost
            // nothing.
            EXPECT_EQ(kaya.skillPoints, 100) << c.name;
        }
    }
}

TEST(PlayerSkillTest, ASkillThatDoesNotStartLeavesTheDashRunning) {
    for (const std::int32_t direction : {kRight, kLeft}) {
        StageFixture f;
        auto& kaya = f.makePlayer();
        // Two frames held, two released and a second press make the double tap that starts the
        // dash.
        f.frames(direction, 2);
        f.frames(0, 2);
        (void)f.frame(direction);
        ASSERT_NE(kaya.flags & obj::DASHING, 0);
        (void)f.frame(direction | kSkill); // no skill unlocked
        // Taken after the refused press, so the three frames that follow must each move a full
        // dash step: 3 x 6 = 18.
        const std::int32_t x = kaya.x;
        f.frames(direction, 3);
        EXPECT_EQ(kaya.x - x, direction == kRight ? 18 : -18) << direction;
        EXPECT_NE(kaya.flags & obj::DASHING, 0) << direction;
    }
}

TEST(PlayerSkillTest, SoakingNeitherStartsNorStopsWhileBusy) {
    const std::pair<const char*, std::int32_t> busy[] = {
        {"liberated", obj::STANDING | obj::LIBERATED},
        {"removed", obj::STANDING | obj::REMOVED},
        {"attacking", obj::STANDING | obj::ATTACKING},
        {"dash slash", obj::STANDING | obj::DASH_SLASH},
        {"skill", obj::STANDING | obj::SKILL},
        {"hit", obj::STANDING | obj::HIT},
        {"bouncing", obj::BOUNCING},
    };
    for (const auto& [name, flags] : busy) {
        StageFixture f;
        auto& kaya = f.makePlayer();
        auto& receiver = *f.manager.spiritReceiver;
        kaya.flags = flags;
        kaya.setSoak(true);
        EXPECT_EQ(kaya.flags, flags) << name;
        EXPECT_EQ(receiver.flags, 0) << name;
        // Now both sides are in the middle of a soak; the counter of 5 would show a reset.
        kaya.flags = flags | obj::SOAKING;
        receiver.flags = obj::SOAKING;
        receiver.effectCounter = 5;
        kaya.setSoak(false);
        EXPECT_NE(kaya.flags & obj::SOAKING, 0) << name;
        EXPECT_EQ(receiver.flags, obj::SOAKING) << name;
        EXPECT_EQ(receiver.effectCounter, 5) << name;
    }
    StageFixture f;
    auto& kaya = f.makePlayer();
    // The opposite case: blinking does not lock the soak, and starting it drops WALKING and the
    // speed.
    kaya.flags = obj::STANDING | obj::BLINKING | obj::WALKING;
    kaya.vx = 3.0f;
    kaya.setSoak(true);
    EXPECT_EQ(kaya.flags, obj::STANDING | obj::BLINKING | obj::SOAKING) << "blinking soaks";
    EXPECT_EQ(kaya.vx, 0.0f);
    EXPECT_EQ(f.manager.spiritReceiver->flags, obj::SOAKING);
}

} // namespace
} // namespace suiryo::action::testing
