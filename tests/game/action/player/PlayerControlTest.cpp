#include "foundation/util/MathUtil.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "tests/game/action/manager/ActionFixtures.h"

#include <gtest/gtest.h>

namespace suiryo::action::testing {
namespace {

constexpr std::int32_t kLeft = 4;
constexpr std::int32_t kRight = 8;
constexpr std::int32_t kDown = 2;
constexpr std::int32_t kAttack = 16;
constexpr std::int32_t kJump = 32;
constexpr std::int32_t kSkill = 64;
constexpr std::int32_t kSoak = 128;
constexpr std::int32_t kLiberate = 256;

TEST(PlayerControlTest, WalkingMovesThreeAndASecondPressWithinTenFramesDashes) {
    // Frames of nothing between the release frame and the second press.
    for (std::int32_t gap : {0, 8, 9, 10, 11}) {
        StageFixture f;
        auto& kaya = f.makePlayer();
        const std::int32_t start = kaya.x;
        f.frames(kRight, 2);
        EXPECT_EQ(kaya.x, start + 6);
        (void)f.frame(0); // released: the dash window opens
        f.frames(0, gap);
        const std::int32_t before = kaya.x;
        (void)f.frame(kRight);
        const bool dashes = gap <= 9;
        EXPECT_EQ(kaya.x - before, dashes ? 6 : 3) << gap;
        // A dash lasts while the key is held. (Pressed in the very frame
        // after the release, the walk flag is still set and the landing
        // keeps it instead of the dash flag; the speed is the dash's all the
        // same.)
        const std::int32_t held = kaya.x;
        f.frames(kRight, 20);
        EXPECT_EQ(kaya.x - held, dashes ? 120 : 60) << gap;
        if (gap > 0) {
            EXPECT_EQ((kaya.flags & obj::DASHING) != 0, dashes) << gap;
        }
    }
}

TEST(PlayerControlTest, LeftFacesLeftAndBothDirectionsStand) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    ASSERT_TRUE(kaya.facingRight) << "the player starts facing right";
    const std::int32_t x = kaya.x;
    f.frames(kLeft, 3);
    EXPECT_FALSE(kaya.facingRight);
    EXPECT_EQ(kaya.x, x - 9);
    f.frames(kLeft | kRight, 2);
    EXPECT_EQ(kaya.x, x - 9);
    EXPECT_EQ(kaya.flags & (obj::WALKING | obj::DASHING), 0);
}

TEST(PlayerControlTest, HoldingJumpAddsTheImpulseUntilTheHoldIsUsedUp) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    // The impulse at the start and in four further held frames, gravity 1.0
    // a frame in between.
    std::vector<float> speeds;
    for (int i = 0; i < 7; ++i) {
        (void)f.frame(kJump);
        speeds.push_back(kaya.vy);
    }
    EXPECT_EQ(speeds[0], -4.0f + 1.0f);
    EXPECT_EQ(speeds[4], -4.0f * 5 + 5.0f);
    EXPECT_EQ(speeds[5], speeds[4] + 1.0f) << "no more impulse";
    EXPECT_TRUE(kaya.jumpLatched);
    // Still held after landing: no second jump until the button comes up.
    f.frames(kJump, 60);
    EXPECT_NE(kaya.flags & obj::STANDING, 0);
    EXPECT_EQ(kaya.y, 526);
    (void)f.frame(0);
    (void)f.frame(kJump);
    EXPECT_LT(kaya.vy, 0.0f);
}

TEST(PlayerControlTest, ReleasingJumpKeepsTheSpeedButEndsTheHold) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    f.frames(kJump, 2);
    const float rising = kaya.vy;
    (void)f.frame(0);
    EXPECT_EQ(kaya.vy, rising + 1.0f);
    (void)f.frame(kJump);
    EXPECT_EQ(kaya.vy, rising + 2.0f) << "a new press in the air adds nothing";
}

TEST(PlayerControlTest, DownWithJumpNeverJumps) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    f.frames(kDown | kJump, 5);
    EXPECT_EQ(kaya.y, 526);
    EXPECT_NE(kaya.flags & obj::STANDING, 0);
}

TEST(PlayerControlTest, SoakingStopsTheWalkAndMakesTheReceiverAbsorb) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    f.frames(kRight, 2);
    (void)f.frame(kRight | kSoak);
    EXPECT_NE(kaya.flags & obj::SOAKING, 0);
    EXPECT_EQ(kaya.vx, 0.0f);
    EXPECT_EQ(f.manager.spiritReceiver->flags, obj::SOAKING);
    const std::int32_t x = kaya.x;
    f.frames(kRight | kSoak, 5);
    EXPECT_EQ(kaya.x, x) << "no movement while soaking";
    // The receiver sits beside her: soak offset -29 mirrored while facing right.
    EXPECT_EQ(f.manager.spiritReceiver->x, kaya.x + 29);
    EXPECT_EQ(f.manager.spiritReceiver->y, kaya.y + 18);
    (void)f.frame(0);
    EXPECT_EQ(kaya.flags & obj::SOAKING, 0);
    EXPECT_EQ(f.manager.spiritReceiver->flags, 0);
    EXPECT_EQ(f.manager.spiritReceiver->effectCounter, -1);
}

TEST(PlayerControlTest, LiberationNeedsAFullGaugeAndExactlyStanding) {
    struct Case {
        std::int32_t flower;
        std::int32_t held;
        bool walking;
        bool liberates;
    };
    const Case cases[] = {
        {1000, kLiberate, false, true},
        {999, kLiberate, false, false},
        {1000, kSkill | kJump | kSoak, false, true},
        {1000, kSkill | kJump, false, false},
        {1000, kLiberate, true, false},
    };
    for (const Case& c : cases) {
        StageFixture f;
        auto& kaya = f.makePlayer();
        if (c.walking) {
            f.frames(kRight, 2);
        }
        f.manager.spiritReceiver->flowerValue = c.flower;
        (void)f.frame(c.held | (c.walking ? kRight : 0));
        EXPECT_EQ((kaya.flags & obj::LIBERATING) != 0, c.liberates) << c.flower << " " << c.held;
    }
}

TEST(PlayerControlTest, LiberationRunsItsCountdownThroughTheGauge) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    kaya.liberationLength = 100;
    f.manager.spiritReceiver->flowerValue = 1000;
    (void)f.frame(kLiberate);
    ASSERT_NE(kaya.flags & obj::LIBERATING, 0);
    EXPECT_FALSE(kaya.hitTest(*f.manager.spiritReceiver)) << "unhittable while it starts";
    // The start animation: 12 cells of 3 frames.
    f.frames(0, 40);
    EXPECT_EQ(kaya.flags & obj::LIBERATING, 0);
    EXPECT_NE(kaya.flags & obj::LIBERATED, 0);
    // The gauge takes the countdown before this frame's decrease.
    EXPECT_EQ(f.manager.spiritReceiver->flowerValue, kaya.liberationCountdown + 1);
    f.frames(0, 60);
    EXPECT_EQ(kaya.flags & obj::LIBERATED, 0);
    EXPECT_EQ(kaya.liberationCountdown, 0);
    EXPECT_EQ(kaya.skillPoints, 0) << "a full skill gauge is emptied at the end";
    EXPECT_EQ(kaya.refillTicks, 0);
}

TEST(PlayerControlTest, TheShockWaveGrowsLogarithmicallyAndStartsTheAura) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    kaya.startLiberation();
    // Delay: 5 cells of 3 frames; then scale = 5 log10(n) and it ends at n 40.
    for (int i = 0; i < 15; ++i) {
        kaya.think();
    }
    EXPECT_EQ(kaya.shockScale, 0.0f);
    kaya.think(); // n = 2
    EXPECT_FLOAT_EQ(kaya.shockScale, static_cast<float>(llib::util::log10f(2) * 5.0));
    EXPECT_EQ(kaya.shockWaveAnimation->alpha,
              static_cast<std::int32_t>((1.0f - llib::util::log10f(2)) * 350.0) + 255);
    for (int i = 0; i < 37; ++i) {
        kaya.think();
    }
    EXPECT_GT(kaya.shockScale, 0.0f);
    EXPECT_EQ(kaya.auraCounter, -1);
    kaya.think(); // n = 40: 5 log10(40) > 8
    EXPECT_EQ(kaya.shockScale, 0.0f);
    EXPECT_EQ(kaya.shockCounter, -1);
    EXPECT_EQ(kaya.auraCounter, 0);
    EXPECT_FLOAT_EQ(kaya.auraCentreScale, 1.0f);
}

TEST(PlayerControlTest, DyingWhileLiberatedEmptiesTheGaugeAndEndsAfterSixtyOneFrames) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    kaya.flags |= obj::LIBERATED;
    kaya.liberationCountdown = 500;
    f.manager.spiritReceiver->flowerValue = 500;
    kaya.life = 0;
    kaya.die();
    EXPECT_EQ(f.manager.spiritReceiver->flowerValue, 0);
    EXPECT_EQ(kaya.flags, obj::REMOVED);
    EXPECT_FALSE(kaya.hitTest(*f.manager.spiritReceiver)) << "life 0 is never hit";
    int frames = 0;
    while (!f.frame(0) && frames < 100) {
        ++frames;
    }
    EXPECT_EQ(frames, 60);
}

} // namespace
} // namespace suiryo::action::testing
