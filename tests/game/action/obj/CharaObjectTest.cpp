/*
 * Checks a character's movement, jumping, damage, hover, skill refill, animation and attack counts
 * by setting its fields, running frames and comparing the fields afterwards. Tests that need
 * terrain or pictures build an ObjectWorld, adopt a TestChara into it and mostly advance it with
 * world.steps, which runs the manager's own character step. The others call update, tick or a
 * single method on a character that belongs to no world. y grows downward throughout, so a rise is
 * a negative speed and the highest point is the smallest y.
 */
#include "tests/game/action/obj/ObjectWorld.h"

#include <gtest/gtest.h>

namespace objtest {
namespace {

using namespace suiryo::action::obj;

// 25 x 19 blocks of 32: a solid floor in row 18 (top edge y 576).
std::vector<std::string> flatFloor() {
    // 25 columns of 32 make 800 pixels, so the floor spans the whole map and a character moving
    // sideways cannot run off its end.
    auto rows = emptyRows(25, 19);
    rows[18] = std::string(25, '2');
    return rows;
}

// Places the character standing with its foot line on the floor top.
void standOn(TestChara& c, std::int32_t x, std::int32_t floorTop) {
    c.x = x;
    // The foot line lies footBox.dy below y. For a TestChara on the floor at 576 this gives y =
    // 576 - 20 = 556.
    c.y = floorTop - c.footBox.dy;
    c.flags = STANDING;
}

TEST(CharaPhysics, VelocitiesMoveTruncatedTowardZero) {
    // The map has no footing at all, so nothing but the speed can change x.
    ObjectWorld world(emptyRows(25, 19));
    struct Case {
        float vx;
        int moved;
    };
    // The fraction is dropped on each frame and not carried over: four frames at 0.5 leave x at
    // 400, where a running sum would reach 402. The case -1.5 tells truncation from rounding down,
    // since it ends at 396 and not at 392.
    for (const Case c :
         {Case{0.5f, 0}, Case{-0.5f, 0}, Case{1.9f, 1}, Case{-1.5f, -1}, Case{3.0f, 3}}) {
        TestChara chara;
        world.adopt(chara);
        chara.noGravity = true;
        chara.x = 400;
        chara.y = 300;
        for (int frame = 0; frame < 4; ++frame) {
            // Set again before every update, so that each frame starts from the same speed
            // whatever the previous one did to it.
            chara.vx = c.vx;
            (void)chara.update();
        }
        EXPECT_EQ(chara.x, 400 + 4 * c.moved) << c.vx;
    }
}

TEST(CharaPhysics, GravityGrowsOnePixelPerFrameAndHalfWhileHitAndIsClampedAtTwenty) {
    TestChara chara;
    // With this scale and the level 5 of TestChara a call adds 1.0 to vy, or 0.5 while HIT is set.
    // The other expected values build on that.
    chara.gravityScale = 2.0f;
    chara.y = 0;
    chara.applyGravity();
    EXPECT_FLOAT_EQ(chara.vy, 1.0f);
    chara.flags = HIT;
    chara.applyGravity();
    EXPECT_FLOAT_EQ(chara.vy, 1.5f);
    chara.flags = 0;
    // Starting from 1.5, forty unclamped calls would reach 41.5, far enough to prove the limit of
    // 20.
    for (int i = 0; i < 40; ++i) {
        chara.applyGravity();
    }
    EXPECT_FLOAT_EQ(chara.vy, 20.0f);
    // The limit holds for rising too, and noGravity stops only the growth: the call still cuts -35
    // to -20 and moves y by the clamped speed.
    chara.vy = -35.0f;
    const std::int32_t before = chara.y;
    chara.noGravity = true;
    chara.applyGravity();
    EXPECT_FLOAT_EQ(chara.vy, -20.0f);
    EXPECT_EQ(chara.y, before - 20);
}

TEST(CharaPhysics, JumpHoldAppliesTheImpulseAtTheStartAndFourMoreTimes) {
    TestChara chara;
    chara.jumpImpulse = 4;
    chara.jumpHoldFrames = 5;
    chara.flags = STANDING | BLINKING | WALKING;
    std::vector<bool> results;
    for (int i = 0; i < 6; ++i) {
        results.push_back(chara.jump());
    }
    // The first five calls each add -4, which makes the -20 below. The sixth adds nothing and
    // returns true to report that the hold is over.
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_FLOAT_EQ(chara.vy, -20.0f);
    // Jumping trades STANDING and WALKING for AIRBORNE and leaves unrelated flags such as BLINKING
    // alone.
    EXPECT_EQ(chara.flags, AIRBORNE | BLINKING);

    // SOAKING ends the hold early: the second call already returns true, and no new jump may start
    // while the flag is set.
    TestChara soaking;
    soaking.jumpImpulse = 4;
    soaking.flags = STANDING;
    EXPECT_FALSE(soaking.jump());
    soaking.flags |= SOAKING;
    EXPECT_TRUE(soaking.jump());
    EXPECT_FALSE(soaking.canJump());
}

TEST(CharaPhysics, FallsOntoASolidFloorAndStands) {
    ObjectWorld world(flatFloor());
    TestChara chara;
    world.adopt(chara);
    chara.x = 100;
    chara.y = 400;
    chara.flags = AIRBORNE;
    int frames = 0;
    // The frame limit turns a character that never lands into a failed assertion instead of an
    // endless loop.
    while ((chara.flags & STANDING) == 0 && frames < 100) {
        (void)world.steps(chara);
        ++frames;
    }
    ASSERT_LT(frames, 100);
    // The foot starts at 420, 156 above the floor. Gaining one pixel per frame, a fall covers 153
    // in 17 frames and 171 in 18, so an exact 576 shows that landing puts the foot on the surface
    // rather than leaving it where the speed carried it.
    EXPECT_EQ(chara.y + chara.footBox.dy, 576);
    EXPECT_FLOAT_EQ(chara.vy, 0.0f);
    // Standing still, it stays on the floor frame after frame.
    (void)world.steps(chara, 10);
    EXPECT_EQ(chara.y + chara.footBox.dy, 576);
    EXPECT_NE(chara.flags & STANDING, 0);
}

TEST(CharaPhysics, LandsOnASlopeAtTheSurfaceTheFootingGives) {
    // Each footing value from 3 to 8 gets its own world with a single slope cell lying on the flat
    // floor.
    for (std::int32_t value = 3; value <= 8; ++value) {
        auto rows = flatFloor();
        rows[17][3] = static_cast<char>('0' + value);
        ObjectWorld world(rows);
        TestChara chara;
        world.adopt(chara);
        // The middle of column 3, x = 112. The offset inside the block is therefore 16, the same
        // one handed to getUpValue below.
        chara.x = 3 * 32 + 16;
        chara.y = 300;
        chara.flags = AIRBORNE;
        (void)world.steps(chara, 60);
        // getUpValue gives the surface's distance below the top of the cell, so the expected
        // height is 17 * 32 = 544 plus that distance.
        const std::int32_t surface = 17 * 32 + world.map.getUpValue(value, 16);
        EXPECT_EQ(chara.y + chara.footBox.dy, surface) << value;
        EXPECT_NE(chara.flags & STANDING, 0) << value;
    }
}

TEST(CharaPhysics, OneWayFloorLetsARiseThroughAndCatchesTheFall) {
    auto rows = flatFloor();
    rows[14] = std::string(25, '1'); // top edge y 448
    ObjectWorld world(rows);
    TestChara chara;
    world.adopt(chara);
    chara.jumpImpulse = 4;
    chara.jumpHoldFrames = 8;
    standOn(chara, 200, 576);
    std::int32_t highest = chara.y;
    // The 120 frames have to cover the rise, the fall and some frames at rest, because the final
    // checks expect a settled character.
    for (int frame = 0; frame < 120; ++frame) {
        // Nine calls cover the eight hold frames and the call that reports their end.
        if (frame < 9) {
            (void)chara.jump();
        }
        (void)world.steps(chara);
        highest = std::min(highest, chara.y);
    }
    // It rose above the one-way floor and came to rest on it from above.
    EXPECT_LT(highest + chara.footBox.dy, 448);
    EXPECT_EQ(chara.y + chara.footBox.dy, 448);
    EXPECT_NE(chara.flags & STANDING, 0);
}

TEST(CharaPhysics, AWallStopsAWalkAndACeilingEndsTheRise) {
    auto rows = flatFloor();
    for (int r = 0; r < 18; ++r) {
        rows[static_cast<std::size_t>(r)][10] = '2'; // wall, left edge x 320
    }
    // Columns 0 to 4 become a ceiling over x 0..160 for the jumper. Everything from column 10 on
    // is copied back, which keeps the wall without a gap in this row.
    rows[15] = std::string(5, '2') + std::string(5, '.') + rows[15].substr(10);
    ObjectWorld world(rows);
    TestChara walker;
    world.adopt(walker);
    // The body's right edge starts at 260. Sixty free steps of 3 would carry it to 440, well past
    // the wall at 320.
    standOn(walker, 250, 576);
    for (int frame = 0; frame < 60; ++frame) {
        walker.walkSpeed = 3;
        walker.walk(true);
        (void)world.steps(walker);
    }
    EXPECT_LE(walker.x + walker.bodyBox.right, 320);
    // The walk may end up to one step of 3 short of the wall, hence 317 as the lower bound.
    EXPECT_GE(walker.x + walker.bodyBox.right, 317);

    // Under the row-15 ceiling (bottom edge y 512) a jump is cut short.
    TestChara jumper;
    world.adopt(jumper);
    jumper.jumpImpulse = 6;
    // The body top starts at 556 - 20 = 536, only 24 below the ceiling, so the bump comes while
    // the jump is still being held.
    standOn(jumper, 80, 576);
    std::int32_t highestTop = jumper.y;
    bool bumped = false;
    for (int frame = 0; frame < 40; ++frame) {
        (void)jumper.jump();
        (void)world.steps(jumper);
        highestTop = std::min(highestTop, jumper.y + jumper.bodyBox.top);
        // Hitting the ceiling zeroes vy and moves the hold counter to its end, so the jump calls
        // that follow cannot push upward again. AIRBORNE rules out a character that has zero speed
        // because it stands on the floor.
        bumped = bumped || (jumper.vy == 0.0f && jumper.jumpHoldCounter == jumper.jumpHoldFrames &&
                            (jumper.flags & AIRBORNE) != 0);
    }
    EXPECT_EQ(highestTop, 512);
    EXPECT_TRUE(bumped);
}

TEST(CharaDamage, KnockBackStunThenBlinkingForBlinkFramesPlusOne) {
    ObjectWorld world(flatFloor());
    TestChara chara;
    world.adopt(chara);
    standOn(chara, 300, 576);
    // A stun of -1 selects the default knock time of 30, and the negative vertical knock adds
    // AIRBORNE without clearing STANDING.
    chara.takeDamage(10, 5, -1, -1);
    EXPECT_EQ(chara.life, 90);
    EXPECT_FLOAT_EQ(chara.vx, 5.0f); // facing left: pushed right
    EXPECT_EQ(chara.knockTimer, 30);
    EXPECT_EQ(chara.flags, STANDING | AIRBORNE | HIT);
    int hitFrames = 0;
    int blinkFrames = 0;
    // Long enough for the stun and the blinking after it to run out, so the counters hold complete
    // phases.
    for (int frame = 0; frame < 200; ++frame) {
        (void)world.steps(chara);
        hitFrames += (chara.flags & HIT) != 0;
        blinkFrames += (chara.flags & BLINKING) != 0;
    }
    EXPECT_EQ(blinkFrames, 31);
    EXPECT_GE(hitFrames, 30);
    EXPECT_EQ(chara.hitCount, 0);
    EXPECT_EQ(chara.flags & (HIT | BLINKING), 0);
}

TEST(CharaDamage, KnockBackPushesAwayFromTheFacingAndTheStunSetsTheKnockTime) {
    struct Case {
        bool facingRight;
        std::int32_t knockX, knockY, stun;
        float vx;
        std::int32_t knockTimer;
        bool airborne;
    };
    // A positive knockX pushes the character backward and a negative one pulls it forward, so
    // facing right flips the sign of vx. Only a negative knockY lifts the character: 0 and 1 leave
    // AIRBORNE unset. A positive stun becomes the knock time as it is, while -1 gives 30.
    for (const Case c :
         {Case{false, 10, -1, 1, 10.0f, 1, true}, Case{true, 10, -1, 1, -10.0f, 1, true},
          Case{false, -2, 0, 1, -2.0f, 1, false}, Case{true, -2, 0, -1, 2.0f, 30, false},
          Case{false, 3, 1, 10, 3.0f, 10, false}}) {
        TestChara chara;
        // WALKING must be gone after the hit, while STANDING and LIBERATED must survive it.
        chara.flags = STANDING | WALKING | LIBERATED;
        chara.facingRight = c.facingRight;
        chara.takeDamage(4, c.knockX, c.knockY, c.stun);
        EXPECT_FLOAT_EQ(chara.vx, c.vx);
        EXPECT_FLOAT_EQ(chara.vy, static_cast<float>(c.knockY));
        EXPECT_EQ(chara.knockTimer, c.knockTimer);
        EXPECT_EQ(chara.flags, STANDING | LIBERATED | HIT | (c.airborne ? AIRBORNE : 0));
        EXPECT_EQ(chara.hitCount, 1);
    }
}

TEST(CharaDamage, LifeStopsAtZeroAndBlinkingOrRemovedIgnoresDamage) {
    TestChara chara;
    chara.life = 5;
    chara.defence = 2;
    // The damage far exceeds the life of 5 even after a defence of 2, so without a lower limit the
    // life would turn negative.
    chara.takeDamage(100, 0, 0, 1);
    EXPECT_EQ(chara.life, 0);
    TestChara blinking;
    blinking.flags = BLINKING;
    blinking.takeDamage(10, 3, -1, 1);
    EXPECT_EQ(blinking.life, 100);
    // The whole hit is ignored, not just the loss of life: HIT is not set either.
    EXPECT_EQ(blinking.flags, BLINKING);
    TestChara removed;
    removed.flags = REMOVED;
    removed.takeDamage(10, 3, -1, 1);
    EXPECT_EQ(removed.life, 100);
}

TEST(CharaDamage, BlinkLockKeepsBlinkingUntilCleared) {
    TestChara chara;
    chara.noGravity = true;
    chara.flags = BLINKING;
    chara.blinkLock = true;
    // A hundred updates are far more than the 31 frames that blinking lasts without the lock.
    for (int i = 0; i < 100; ++i) {
        (void)chara.update();
    }
    EXPECT_NE(chara.flags & BLINKING, 0);
    // One update is enough after the release, since the lock holds back only the end of the
    // blinking and the time already spent counts.
    chara.blinkLock = false;
    (void)chara.update();
    EXPECT_EQ(chara.flags & BLINKING, 0);
}

TEST(CharaDamage, HeavyKnockBackBouncesOnceThenRestoresTheLevel) {
    ObjectWorld world(flatFloor());
    TestChara chara;
    world.adopt(chara);
    standOn(chara, 300, 576);
    // 110 is more than 100 over the gravity level of 5, which arms the bounce.
    chara.takeDamage(1, 0, 110, 500);
    EXPECT_EQ(chara.bounceState, 2);
    // The first landing throws the character up again at -8 * 5 = -40 and lowers the gravity level
    // one step for the flight.
    chara.land();
    EXPECT_EQ(chara.flags, BOUNCING);
    EXPECT_FLOAT_EQ(chara.vy, -40.0f);
    EXPECT_EQ(chara.gravityLevel, 4);
    // The second landing uses up the bounce: the level returns to 5 and the character goes back to
    // plain HIT.
    chara.land();
    EXPECT_EQ(chara.flags, HIT);
    EXPECT_EQ(chara.gravityLevel, 5);
    EXPECT_EQ(chara.bounceState, 0);
    chara.land();
    EXPECT_EQ(chara.stunCounter, 0); // the stun counts from this landing
}

TEST(CharaDamage, TheBounceNeedsMoreThanAHundredOverTheLevelAndStepsTheLadder) {
    struct Case {
        std::int32_t level;
        std::int32_t knockY;
        bool bounces;
        std::int32_t lowered, restored;
    };
    // The limit is strict: at level 5 a knock of 105 does not bounce and 106 does. Lowering
    // follows 15, 11, 8, 5, 4, 2 and restoring climbs the same steps. Level 2 cannot go lower but
    // still climbs, so it ends at 4, and level 3 is not on the ladder and stays as it is.
    const Case cases[] = {
        {5, 105, false, 5, 5},   {5, 106, true, 4, 5}, {2, 103, true, 2, 4},
        {4, 105, true, 2, 4},    {8, 109, true, 5, 8}, {11, 112, true, 8, 11},
        {15, 116, true, 11, 15}, {3, 104, true, 3, 3}, {15, 115, false, 15, 15},
    };
    for (const Case& c : cases) {
        TestChara chara;
        chara.gravityLevel = c.level;
        chara.flags = STANDING;
        chara.takeDamage(1, 0, c.knockY, 500);
        EXPECT_EQ(chara.bounceState, c.bounces ? 2 : 0) << c.level << " " << c.knockY;
        if (!c.bounces) {
            continue;
        }
        chara.land();
        EXPECT_EQ(chara.gravityLevel, c.lowered) << c.level;
        // The launch speed comes from the level before it was lowered: level 8 gives -64 although
        // the level is already 5 here.
        EXPECT_FLOAT_EQ(chara.vy, static_cast<float>(-8 * c.level));
        chara.land();
        EXPECT_EQ(chara.gravityLevel, c.restored) << c.level;
    }
}

TEST(CharaDamage, TheKnockBackSpeedStopsWhenItsTimerRunsOut) {
    TestChara chara;
    chara.noGravity = true;
    chara.x = 300;
    chara.y = 200;
    chara.flags = AIRBORNE;
    chara.takeDamage(1, 4, -3, 3);
    std::vector<std::int32_t> xs;
    std::vector<std::int32_t> ys;
    for (int i = 0; i < 5; ++i) {
        (void)chara.update();
        xs.push_back(chara.x);
        ys.push_back(chara.y);
    }
    // Three updates of knock-back; the third zeroes both speeds after moving.
    EXPECT_EQ(xs, (std::vector<std::int32_t>{304, 308, 312, 312, 312}));
    EXPECT_EQ(ys, (std::vector<std::int32_t>{197, 194, 191, 191, 191}));
    // -1 marks a timer that is not running, so later updates leave the speeds alone.
    EXPECT_EQ(chara.knockTimer, -1);
    EXPECT_EQ(chara.vx, 0.0f);
    EXPECT_EQ(chara.vy, 0.0f);
}

TEST(CharaHover, StepsEveryFewFramesByWalkOrDashAndRisesOrSinksByTheSpeed) {
    struct Case {
        std::int32_t movement; // WALKING, DASHING or 0
        bool facingRight;
        float vy;
        std::vector<std::int32_t> dx; // per tick
        std::vector<std::int32_t> dy;
        // The speed that endFloat hands back: a fall of 3.7 returns as the whole number 3, a rise
        // of -1 as 0.
        std::int32_t savedVy;
    };
    const Case cases[] = {
        // Walking: one pixel on every fourth frame; rising: two up on every fifth.
        {WALKING, true, -1.0f, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, -2, 0, 0, 0, 0, -2}, 0},
        // Dashing: every third frame; falling: one down on every third.
        {DASHING,
         false,
         3.7f,
         {0, 0, -1, 0, 0, -1, 0, 0, -1, 0},
         {0, 0, 1, 0, 0, 1, 0, 0, 1, 0},
         3},
        {0, true, 0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, -2, 0, 0, 0, 0, -2}, 0},
    };
    for (const Case& c : cases) {
        TestChara chara;
        chara.x = 300;
        chara.y = 200;
        chara.flags = AIRBORNE | c.movement;
        chara.facingRight = c.facingRight;
        chara.vx = 5.0f;
        chara.vy = c.vy;
        chara.startFloat();
        EXPECT_TRUE(chara.noGravity);
        EXPECT_EQ(chara.vx, 0.0f);
        EXPECT_EQ(chara.vy, 0.0f);
        // A second start changes nothing.
        const std::int32_t stepY = chara.floatStepY;
        // A second start that was not ignored would take this speed for a new rise and change the
        // step. It is cleared again below so that it cannot move the character during the ticks.
        chara.vy = -7.0f;
        chara.startFloat();
        EXPECT_EQ(chara.floatStepY, stepY);
        chara.vy = 0.0f;
        std::vector<std::int32_t> dx;
        std::vector<std::int32_t> dy;
        for (std::size_t i = 0; i < c.dx.size(); ++i) {
            const std::int32_t x = chara.x;
            const std::int32_t y = chara.y;
            (void)chara.tick();
            dx.push_back(chara.x - x);
            dy.push_back(chara.y - y);
        }
        EXPECT_EQ(dx, c.dx) << c.movement;
        EXPECT_EQ(dy, c.dy) << c.movement;
        chara.endFloat();
        EXPECT_FALSE(chara.noGravity);
        EXPECT_EQ(chara.vy, static_cast<float>(c.savedVy));
        EXPECT_EQ(chara.floatStepX, 0);
        EXPECT_EQ(chara.floatStepY, 0);
    }
}

TEST(CharaRefill, AfterTheDelayPointsArriveEveryFifthFrameUpToTheMaximum) {
    TestChara chara;
    chara.noGravity = true;
    chara.maxSkillPoints = 3;
    chara.refillDelay = 2;
    chara.refillAmount = 1;
    chara.refillTicks = 0;
    std::vector<int> gainedAt;
    for (int frame = 1; frame <= 40; ++frame) {
        const int before = chara.skillPoints;
        (void)chara.update();
        if (chara.skillPoints != before) {
            gainedAt.push_back(frame);
        }
    }
    // The first point comes at frame 10 and the next two at intervals of five. The third reaches
    // the maximum and stops the refill, so frames 21 to 40 add nothing.
    EXPECT_EQ(gainedAt, (std::vector<int>{10, 15, 20}));
    EXPECT_EQ(chara.skillPoints, 3);
    EXPECT_EQ(chara.refillTicks, -1);
}

TEST(CharaAnimation, CellsAdvanceAfterTheSkippedFirstAndAnAttackFreezesOnItsLastCell) {
    struct Case {
        std::int32_t framesPerCell;
        std::vector<int> cells;
    };
    // At one frame a cell the first tick is due: the skip swallows it. The
    // wrap freezes the attack on cell 2.
    const Case cases[] = {
        {1, {0, 1, 2, 2, 2, 2, 2, 2}},
        {2, {0, 1, 1, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        ObjectWorld world(emptyRows(25, 19));
        // The pictures must be in the cache before loadAnimations looks them up by the names that
        // TestChara returns.
        world.addCells(u"wait", 64, 64, 4);
        world.addCells(u"walk", 64, 64, 3);
        TestChara chara;
        world.adopt(chara);
        chara.loadAnimations();
        ASSERT_EQ(chara.holder, nullptr); // stand does not pick a picture
        chara.setAnimation(chara.walkAnimation.get());
        // Choosing the animation also takes over the cell size: half of 64 is 32.
        EXPECT_EQ(chara.halfWidth, 32);
        chara.noGravity = true;
        chara.framesPerCell = c.framesPerCell;
        chara.flags = STANDING | ATTACKING;
        std::vector<int> cells;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            (void)chara.tick();
            cells.push_back(chara.holder->frame);
        }
        EXPECT_EQ(cells, c.cells) << c.framesPerCell;
        EXPECT_FALSE(chara.animating);
    }
}

TEST(CharaAnimation, MissingPicturesShowNothingInsteadOfCrashing) {
    // No cells are added to the cache, so every picture lookup comes back empty.
    ObjectWorld world(emptyRows(25, 19));
    TestChara chara;
    world.adopt(chara);
    chara.loadAnimations();
    chara.flags = STANDING;
    chara.updateAnimation();
    // The holder exists even without a picture. Its texture is null and the width 0, and both tick
    // and draw have to cope with that.
    ASSERT_NE(chara.holder, nullptr);
    EXPECT_EQ(chara.holder->texture, nullptr);
    EXPECT_EQ(chara.halfWidth, 0);
    (void)chara.tick();
    llib::dxt::DirectGraphics graphics(world.device.get());
    EXPECT_FALSE(chara.draw(graphics));
}

// The keys are counted out of order, so 3 wins by being smallest and not by being first. With
// nothing counted the key is -1.
TEST(CharaAttackCounts, TheSmallestCountedKeyIsCurrent) {
    TestChara chara;
    EXPECT_EQ(chara.currentAttackKey(), -1);
    chara.countAttack(7);
    chara.countAttack(3);
    chara.countAttack(3);
    EXPECT_EQ(chara.attackCounts[3], 2);
    EXPECT_EQ(chara.currentAttackKey(), 3);
    chara.resetAttackCounts();
    EXPECT_EQ(chara.currentAttackKey(), -1);
}

} // namespace
} // namespace objtest
