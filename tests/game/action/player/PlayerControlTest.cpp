/*
 * Drives the player with button masks on a small stage and checks her movement, jumping, soaking,
 * liberation, death and drawing frame by frame. Each case builds its own fixture and creates the
 * player before sending input, so flags, gauges and counters start fresh. Most cases go through
 * the fixture's frame calls, where input, physics and the manager's step act together. Others
 * write fields or call her methods directly to reach one state without the frames that lead to it.
 * The spirit receiver is shared state: its flower value opens a liberation, mirrors the countdown
 * while it runs, and is zero once liberation or life ends.
 */
#include "foundation/util/TrigonometricalFunctionList.h"
#include "framework/graphics/DirectGraphics.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "platform/graphics/DeviceFactory.h"
#include "tests/game/action/manager/ActionFixtures.h"

#include <gtest/gtest.h>

namespace suiryo::action::testing {
namespace {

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
        // The release frame counts towards the window, so a gap of 9 puts the second press on the
        // tenth frame after it, the last that dashes; a gap of 10 walks again at 3 a frame.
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
    // Opposite directions cancel each other: she keeps the 9 pixels already walked, and the walk
    // flag must drop as well as the movement.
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
    // Each speed is read after that frame's gravity, so the held frames give -3, -6, -9, -12 and
    // -15. The sixth gets gravity alone and reads -14.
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
    // Two held frames leave the speed at -6. The release and the new press then add just gravity,
    // giving -5 and -4, although the hold had impulses left when it was let go.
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
    // The direction stays held throughout, so an unchanged x shows that soaking overrides walking,
    // not that the input was missing.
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
        std::int32_t before; // held for two frames first
        std::int32_t extraFlags;
        bool liberates;
    };
    // The first two rows fix the gauge limit at 1000. The next two show that skill, jump and soak
    // together liberate while two of them do not. In the remaining rows the gauge is full, but
    // walking, soaking or an added flag means her state is no longer plain standing.
    const Case cases[] = {
        {1000, kLiberate, 0, 0, true},
        {999, kLiberate, 0, 0, false},
        {1000, kSkill | kJump | kSoak, 0, 0, true},
        {1000, kSkill | kJump, 0, 0, false},
        {1000, kLiberate | kRight, kRight, 0, false},
        {1000, kLiberate | kSoak, kSoak, 0, false},
        {1000, kLiberate, 0, obj::BLINKING, false},
    };
    for (const Case& c : cases) {
        StageFixture f;
        auto& kaya = f.makePlayer();
        if (c.before != 0) {
            f.frames(c.before, 2);
        }
        // Flags and gauge are set after the lead-in frames, right before the frame under test, so
        // that those frames cannot change them.
        kaya.flags |= c.extraFlags;
        f.manager.spiritReceiver->flowerValue = c.flower;
        (void)f.frame(c.held);
        EXPECT_EQ((kaya.flags & obj::LIBERATING) != 0, c.liberates) << c.flower << " " << c.held;
    }
}

TEST(PlayerControlTest, LiberationRunsItsCountdownThroughTheGauge) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    // The short length must be set before the button goes down. The whole run is 1 + 40 + 60 = 101
    // frames, which is enough for 100 counts only because the countdown already runs during the 36
    // frames of the start animation.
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
    EXPECT_EQ(f.manager.spiritReceiver->flowerValue, 0) << "the gauge ends empty";
    EXPECT_EQ(kaya.skillPoints, 0) << "a full skill gauge is emptied at the end";
    EXPECT_EQ(kaya.refillTicks, 0);
}

TEST(PlayerControlTest, TheShockWaveGrowsLogarithmicallyAndStartsTheAura) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    kaya.startLiberation();
    // Delay: 5 cells of 3 frames; then scale = 5 log10(n) and it ends at n 40.
    for (int i = 0; i < 15; ++i) {
        // Calling think directly advances the counters without input or the manager's step. The
        // fifteenth call is n = 1, where log10 is 0, so the scale is still zero although the delay
        // is over.
        kaya.think();
    }
    EXPECT_EQ(kaya.shockScale, 0.0f);
    // log10 of 2, 3, 10 and 39: 0.30103, 0.47712, 1 and 1.59106.
    struct Step {
        std::int32_t n;
        float scale;
        std::int32_t alpha; // trunc((1 - log10 n) x 350) + 255
    };
    // The rows must ascend, because n carries over from one to the next. At n = 2 the alpha is
    // trunc(244.6) + 255 = 499, above 255 and not clamped. At n = 39 it is trunc(-206.9) + 255 =
    // 49, since truncation goes towards zero.
    const Step steps[] = {
        {2, 1.50515f, 499}, {3, 2.38561f, 438}, {10, 5.0f, 255}, {39, 7.95532f, 49}};
    std::int32_t n = 1;
    for (const Step& step : steps) {
        while (n < step.n) {
            kaya.think();
            ++n;
        }
        EXPECT_NEAR(kaya.shockScale, step.scale, 1e-4f) << step.n;
        EXPECT_EQ(kaya.shockWaveAnimation->alpha, step.alpha) << step.n;
    }
    EXPECT_GT(kaya.shockScale, 0.0f);
    EXPECT_EQ(kaya.auraCounter, -1);
    // At 39 the scale is 7.955, still under the limit of 8; at 40 it is 8.01. That one call resets
    // the wave and starts the aura.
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
    // A frame returns true once the death sequence is over. The loop counts the false results, so
    // 60 means that the 61st call ended it; the cap of 100 keeps a sequence that does not end from
    // hanging the test.
    while (!f.frame(0) && frames < 100) {
        ++frames;
    }
    EXPECT_EQ(frames, 60);
}

TEST(PlayerControlTest, AttacksWaitForSkillsAndSkillsEndAttacks) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    f.progress.hasSkillN = true;
    (void)f.frame(16);
    ASSERT_NE(kaya.flags & obj::ATTACKING, 0);
    (void)f.frame(0);
    (void)f.frame(64);
    EXPECT_EQ(kaya.flags & obj::ATTACKING, 0) << "the skill ends the attack first";
    EXPECT_NE(kaya.flags & obj::SKILL, 0);
    EXPECT_EQ(kaya.attackCounts[0], 0);
    const std::size_t areas = f.manager.attack_player.size();
    (void)f.frame(0);
    (void)f.frame(16);
    EXPECT_EQ(kaya.flags & obj::ATTACKING, 0) << "an attack pressed during a skill does nothing";
    // Existing areas may expire during these two frames, so the count may fall; a rise would mean
    // that the attack press had spawned one.
    EXPECT_LE(f.manager.attack_player.size(), areas);
}

TEST(PlayerControlTest, InTheAirADirectionStopsTheSkillButton) {
    for (std::int32_t direction : {0, 1, 2, 4}) {
        StageFixture f;
        auto& kaya = f.makePlayer();
        f.progress.hasSkillJN = true;
        // Three held frames get her off the ground first. Direction 0 is the control case, which
        // shows that the skill does start when no direction bit is set.
        f.frames(32, 3);
        (void)f.frame(32 | 64 | direction);
        EXPECT_EQ(kaya.skillId == player::SKILL_JN, direction == 0) << direction;
    }
}

TEST(PlayerControlTest, TheLiberationIsDrawnAsQueuedAdditiveQuads) {
    auto device = platform::gfx::SoftwareDeviceFactory().create({});
    llib::dxt::DirectGraphics graphics(device.get());
    StageFixture f;
    auto& kaya = f.makePlayer();
    // Without a holder the body adds nothing, so the queue holds just the liberation's four quads,
    // in drawing order: two for the aura, its centre, then the shock wave.
    kaya.holder = nullptr; // the body itself is not under test here
    kaya.flags = obj::STANDING | obj::LIBERATED;
    kaya.screenX = 300;
    kaya.screenY = 200;
    kaya.auraAlpha = 40;
    kaya.auraCentreScale = 0.5f;
    kaya.rotation = 30;
    kaya.shockScale = 4.0f;
    kaya.shockX = 250;
    kaya.shockY = 150;
    (void)kaya.draw(graphics);
    ASSERT_EQ(graphics.quadQueue.size(), 4u);
    const auto& q = graphics.quadQueue;
    EXPECT_EQ(q[0].alpha, 40);
    EXPECT_EQ(q[0].y, 205.0f);
    EXPECT_EQ(q[0].scaleX, 1.2f);
    EXPECT_TRUE(q[0].flipHorizontal);
    EXPECT_EQ(q[1].alpha, 90);
    EXPECT_EQ(q[1].y, 215.0f);
    EXPECT_EQ(q[1].scaleX, 0.6f);
    EXPECT_EQ(q[2].alpha, 160);
    EXPECT_EQ(q[2].y, 210.0f);
    EXPECT_EQ(q[2].scaleY, 0.5f);
    EXPECT_EQ(q[2].sine, llib::util::TrigonometricalFunctionList::sin(30));
    EXPECT_EQ(q[3].x, 250.0f);
    EXPECT_EQ(q[3].y, 170.0f);
    EXPECT_EQ(q[3].scaleX, 4.0f);
    // The wave's height is half its width: a scale of 4 gives 4 across and 2 down.
    EXPECT_EQ(q[3].scaleY, 2.0f) << "a flattened ring";
    for (const auto& record : q) {
        EXPECT_EQ(record.blendMode, llib::dxt::DirectGraphics::BLEND_ADD);
    }
    // Without liberation nothing is queued.
    graphics.quadQueue.clear();
    kaya.endLiberation();
    (void)kaya.draw(graphics);
    EXPECT_TRUE(graphics.quadQueue.empty());
}

} // namespace
} // namespace suiryo::action::testing
