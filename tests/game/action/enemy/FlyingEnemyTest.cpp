/*
 * Runs the bee and the two mud men through whole attack cycles and counts their steps. The bee
 * stings while its attack animation plays, shoots one needle, winds down and rests; after a hit it
 * falls, blinks and flies back to where it was struck. The mud men sink, travel below ground and
 * rise slashing, or walk up and punch. These cycles depend on call order: runAI decides and
 * creates attacks, then the manager's character step moves the body and its animation. The scenes
 * therefore keep an object world next to the enemy, and the loops clear new attacks as they go.
 */
#include "framework/graphics/TextureHolder.h"
#include "game/action/attack/Needle.h"
#include "game/action/attack/Slash.h"
#include "game/action/enemy/KillerBee.h"
#include "game/action/enemy/MudManTypeS.h"
#include "game/action/item/Cherry.h"
#include "game/action/item/EvilSpirit.h"
#include "game/action/item/Scrolls.h"
#include "tests/game/action/enemy/EnemyWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace objtest {
namespace {

using namespace suiryo::action::obj;
using namespace suiryo::action::enemy;
using suiryo::action::attack::AttackObject;

// A bee whose blinking after a hit has just ended at (x, y), first hit at
// (hitX, hitY).
void startReturn(KillerBee& bee, std::int32_t x, std::int32_t y, std::int32_t hitX,
                 std::int32_t hitY) {
    bee.hitPointX = hitX;
    bee.hitPointY = hitY;
    bee.x = x;
    bee.y = y;
    // The hit point has to be stored before this call, which starts the return flight toward it
    // and switches gravity off.
    bee.onBlinkEnd();
}

TEST(FlyingEnemy, TheReturnFlightEndsExactlyOnTheHitPointWhileUnhittable) {
    struct Case {
        std::int32_t x, y, hitX, hitY;
    };
    // The cases cover straight up, straight down over an odd distance, both diagonals, a level
    // flight and a single pixel, since a fixed step could overshoot or divide by a zero distance
    // in any of them.
    for (const Case c : {Case{300, 500, 300, 200}, Case{300, 100, 300, 401}, Case{10, 500, 333, 77},
                         Case{700, 90, 101, 540}, Case{450, 450, 100, 450}, Case{1, 1, 2, 2}}) {
        KillerBee bee;
        TestChara attacker(KIND_PLAYER_ATTACK);
        startReturn(bee, c.x, c.y, c.hitX, c.hitY);
        EXPECT_EQ(bee.aiState, AI_RETURN);
        EXPECT_TRUE(bee.noGravity);
        int steps = 0;
        while (bee.aiState == AI_RETURN && steps < 1000) {
            // The attacker is moved onto the bee before each step, so a miss can only come from
            // the bee being unhittable.
            attacker.x = bee.x;
            attacker.y = bee.y;
            EXPECT_FALSE(bee.hitTest(attacker));
            const std::int32_t oldX = bee.x;
            (void)bee.runAI(0, 0);
            if (c.x == c.hitX) {
                EXPECT_EQ(bee.x, oldX); // straight up or down: y only
            }
            ++steps;
        }
        EXPECT_EQ(bee.aiState, AI_CHASE) << c.x << "," << c.y;
        EXPECT_EQ(bee.x, c.hitX);
        EXPECT_EQ(bee.y, c.hitY);
        // -1 means that no hit point is stored, which lets the next hit record a new one.
        EXPECT_EQ(bee.hitPointX, -1);
        EXPECT_FALSE(bee.blinkLock);
        EXPECT_EQ(bee.flags & BLINKING, 0);
    }
}

TEST(FlyingEnemy, OnlyTheFirstHitPointIsStoredAndTheFlyerFallsDuringItsStun) {
    KillerBee bee;
    bee.x = 200;
    bee.y = 150;
    bee.flags = STANDING;
    bee.takeDamage(1, 3, 1, 1);
    EXPECT_EQ(bee.hitPointX, 200);
    EXPECT_EQ(bee.hitPointY, 150);
    EXPECT_FALSE(bee.noGravity);
    // Puts the bee back to plain standing before the second hit, which lands 60 pixels further on.
    // The stored point stays at 200, so a bee struck again while falling still returns to where it
    // was first hit.
    bee.flags = STANDING;
    bee.x = 260;
    bee.takeDamage(1, 3, 1, 1);
    EXPECT_EQ(bee.hitPointX, 200);
}

// A bee with its pictures at (400, 300).
struct BeeScene {
    // The pictures have to be in the world before loadAnimations asks for them by name, and the
    // bee needs its world before that too.
    BeeScene() : world(groundRows()) {
        world.addCells(u"image/bee.ltx", 32, 32, 2);
        world.addCells(u"image/bee_damage.ltx", 32, 32, 1);
        world.addCells(u"image/bee_atk.ltx", 32, 32, 12);
        world.addCells(u"image/needle.ltx", 16, 8, 1);
        world.adopt(bee);
        bee.loadAnimations();
        bee.x = 400;
        bee.y = 300;
    }
    // Attack steps with the manager's step; counts of stings and needles.
    void attackUntilRest(std::int32_t px, std::int32_t py, int& stings, int& needles, int& steps) {
        // The limit of 400 steps ends the loop if the bee never comes to rest. The counts are
        // added to the caller's variables, which should start at zero.
        while (bee.aiState == AI_ATTACK && steps < 400) {
            (void)bee.runAI(px, py);
            for (AttackObject* a : world.manager.attack_enemy) {
                if (auto* needle = dynamic_cast<suiryo::action::attack::Needle*>(a)) {
                    ++needles;
                    // Counted from 1, because steps only goes up at the end of the round.
                    needleStep = steps + 1;
                    // The values are copied since the needle is deleted a few lines further down.
                    lastNeedle = {needle->angle, needle->speedX, needle->speedY, needle->y};
                } else {
                    ++stings;
                    EXPECT_EQ(a->knockY, 1);
                }
            }
            // Emptying the list in each round means the next one sees only new attacks, so nothing
            // is counted twice.
            clearAttacks(world);
            (void)world.manager.stepChara(bee);
            ++steps;
        }
    }
    struct NeedleShot {
        std::int32_t angle = 0;
        float vx = 0, vy = 0;
        std::int32_t y = 0;
    };
    // Declared before the bee, so it is built first and destroyed last, and the bee never outlives
    // the world it belongs to.
    ObjectWorld world;
    KillerBee bee;
    int needleStep = 0;
    NeedleShot lastNeedle;
};

TEST(KillerBee, StingsUntilTheAnimationWrapsShootsOneAimedNeedleThenWindsDown) {
    BeeScene s;
    (void)s.bee.runAI(0, 0);
    ASSERT_EQ(s.bee.aiState, AI_CHASE);
    // The bee is at (400, 300) and its needle leaves 15 pixels lower, so the target is 100 across
    // and 100 down from it.
    const std::int32_t px = 500;
    const std::int32_t py = 415; // the needle starts at y 315: aimed 45 degrees down-right
    (void)s.bee.runAI(px, py);
    ASSERT_EQ(s.bee.aiState, AI_ATTACK);
    EXPECT_TRUE(s.bee.facingRight);
    int stings = 0;
    int needles = 0;
    int steps = 0;
    s.attackUntilRest(px, py, stings, needles, steps);
    EXPECT_EQ(s.bee.aiState, AI_REST);
    EXPECT_EQ(needles, 1);
    EXPECT_EQ(s.needleStep, 16);
    EXPECT_EQ(s.lastNeedle.y, 315);
    const float angle = std::atan2(100.0f, 100.0f);
    EXPECT_EQ(s.lastNeedle.angle, 45);
    // The speed of 7 is split along the aim, about 4.95 each way at 45 degrees.
    EXPECT_FLOAT_EQ(s.lastNeedle.vx, std::cos(angle) * 7.0f);
    EXPECT_FLOAT_EQ(s.lastNeedle.vy, std::sin(angle) * 7.0f);
    EXPECT_GE(stings, 34);
    EXPECT_LE(stings, 38);
    // Twelve cells of 3 frames make about 36 stinging steps, and the exact wrap may shift by a
    // few. The 61 steps of the wind-down are fixed, so the total is tied to the count and not to
    // one number.
    EXPECT_EQ(steps, stings + 61);
    EXPECT_EQ(s.bee.framesPerCell, 2);
}

// Hit while stinging, the bee falls, blinks and flies back; its next attack
// starts in the wind-down. The attack animation (12 cells of 3 frames) still
// wraps after 34 steps and starts the wind-down again: 34 + 61 steps.
TEST(KillerBee, AfterAHitTheNextAttackIsOnlyTheWindDown) {
    BeeScene s;
    const std::int32_t nearX = 450;
    // Far enough away that the returned bee stays in its chase instead of attacking again at once.
    const std::int32_t farX = 1000;
    (void)s.bee.runAI(nearX, 300);
    (void)s.bee.runAI(nearX, 300);
    ASSERT_EQ(s.bee.aiState, AI_ATTACK);
    for (int i = 0; i < 5; ++i) {
        (void)enemyFrame(s.world, s.bee, nearX, 300);
    }
    s.bee.takeDamage(1, 3, 1, 1);
    clearAttacks(s.world);
    bool returned = false;
    int frames = 0;
    // A chase only counts after the return flight has been seen, so the flag remembers AI_RETURN
    // once it has occurred.
    while (!(returned && s.bee.aiState == AI_CHASE) && frames < 1000) {
        returned = returned || s.bee.aiState == AI_RETURN;
        (void)enemyFrame(s.world, s.bee, farX, 300);
        ++frames;
    }
    ASSERT_EQ(s.bee.aiState, AI_CHASE);
    // The bee fell during its stun, yet is back on the exact point where it was struck.
    EXPECT_EQ(s.bee.x, 400);
    EXPECT_EQ(s.bee.y, 300);
    EXPECT_TRUE(s.bee.noGravity);
    clearAttacks(s.world);
    (void)s.bee.runAI(nearX, 300);
    ASSERT_EQ(s.bee.aiState, AI_ATTACK);
    (void)s.world.manager.stepChara(s.bee);
    int stings = 0;
    int needles = 0;
    int steps = 0;
    s.attackUntilRest(nearX, 300, stings, needles, steps);
    EXPECT_EQ(s.bee.aiState, AI_REST);
    // The attack starts already in its wind-down, so it passes through neither the stinging nor
    // the shot.
    EXPECT_EQ(stings, 0);
    EXPECT_EQ(needles, 0);
    EXPECT_EQ(steps, 34 + 61);
}

// The bee keeps its own patrol offset and turns when it passes 100 to either side. From 0 that is
// step 101; the way across to the other side takes 201 more, so the second turn is step 302. The
// character step never runs here, so the bee's x plays no part.
TEST(KillerBee, PatrolsTwoHundredPixelsOfOffsetWhateverItsPosition) {
    KillerBee bee;
    bee.aiState = AI_CHASE;
    std::vector<int> turns;
    bool right = bee.patrolRight;
    for (int step = 1; step <= 500; ++step) {
        bee.chase(100000, 0);
        if (bee.patrolRight != right) {
            turns.push_back(step);
            right = bee.patrolRight;
        }
    }
    ASSERT_GE(turns.size(), 2u);
    EXPECT_EQ(turns[0], 101);
    EXPECT_EQ(turns[1] - turns[0], 201);
}

// A mud man standing at x 400.
template <typename Kind> struct MudScene {
    MudScene() : world(groundRows()) {
        world.adopt(mud);
        standOnGround(mud, 400);
        // Starts in the chase, so the first call already chooses between sinking, approaching and
        // attacking.
        mud.aiState = AI_CHASE;
    }
    ObjectWorld world;
    Kind mud;
};

// Follows one full dive of either mud man; depth is the y it has to pass before it counts as sunk.
template <typename Kind> void sinkTravelAndRise(std::int32_t depth) {
    MudScene<Kind> s;
    auto& m = s.mud;
    const std::int32_t groundY = m.y;
    const std::int32_t px = 600; // 200 away: always sinks, no draw
    ScriptedRand rand({7});
    m.chase(px, groundY);
    // Reading the generator here returns the scripted 7 only if the chase left it alone.
    EXPECT_EQ(platform::crtRand(), 7); // the scripted value was not used
    ASSERT_EQ(m.mode, MudManTypeS::MODE_SINK);
    EXPECT_TRUE(m.frozen);
    EXPECT_TRUE(m.noGravity);
    EXPECT_EQ(m.flags, STANDING);
    TestChara attacker(KIND_PLAYER_ATTACK);
    while (m.mode == MudManTypeS::MODE_SINK) {
        attacker.x = m.x;
        attacker.y = m.y;
        EXPECT_FALSE(m.hitTest(attacker));
        (void)enemyFrame(s.world, m, px, groundY);
    }
    // The sinking ends on the first y beyond the depth: 633 for 632.
    EXPECT_EQ(m.y, depth + 1);
    // Below the map's bottom (608) and frozen: neither moved nor killed.
    EXPECT_EQ(m.life, m.maxLife);
    EXPECT_FALSE(m.dying);
    int underground = 0;
    while (m.mode == MudManTypeS::MODE_UNDERGROUND) {
        (void)enemyFrame(s.world, m, px, groundY);
        ++underground;
    }
    EXPECT_EQ(underground, 181);
    // At 3 pixels a step the 200 pixels take 67 steps, well within the 181, so the mud man has
    // time to arrive and hover around the player.
    EXPECT_LE(std::abs(m.x - 600), 3); // 3 px a step toward the player, then it stays near
    int risingSteps = 0;
    while (m.mode == MudManTypeS::MODE_RISE) {
        (void)m.runAI(px, groundY);
        ++risingSteps;
        // The list is emptied after each step, so a count of 1 means a fresh slash in each one,
        // the last included.
        EXPECT_EQ(s.world.manager.attack_enemy.size(), 1u);
        clearAttacks(s.world);
    }
    EXPECT_EQ(m.y, groundY);
    // The climb is 3 pixels a step, rounded up: 100 pixels would take 34 steps. The last step is
    // cut short so that it ends exactly on the old ground height.
    EXPECT_EQ(risingSteps, (depth + 1 - groundY + 2) / 3);
    EXPECT_EQ(m.aiState, AI_REST);
    EXPECT_EQ(m.mode, MudManTypeS::MODE_APPROACH);
    EXPECT_FALSE(m.frozen);
    attacker.x = m.x;
    attacker.y = m.y;
    EXPECT_TRUE(m.hitTest(attacker));
}

TEST(MudMan, SinksToItsDepthTravelsUndergroundAndRisesSlashing) {
    // Both depths lie below the map's bottom edge at 608, and the second mud man goes 640 pixels
    // deeper, which makes its climb that much longer.
    sinkTravelAndRise<MudManTypeS>(632);
    sinkTravelAndRise<MudManTypeS2>(1272);
}

TEST(MudMan, TheRiseSlashIsTheWidenedBodyBox) {
    MudScene<MudManTypeS> s;
    s.mud.spawnRiseSlash();
    ASSERT_EQ(s.world.manager.attack_enemy.size(), 1u);
    EXPECT_EQ(s.world.manager.attack_enemy[0]->hitBoxes.at(0), (HitBox{6, 2, -55, 55, -76, 61}));
    EXPECT_EQ(s.world.manager.attack_enemy[0]->knockY, -5);
}

TEST(MudMan, ANearPlayerIsApproachedOnHalfTheDrawsAndAPunchTakesSixMoreSteps) {
    MudScene<MudManTypeS> s;
    auto& m = s.mud;
    {
        // Near but outside the attack box (below it).
        ScriptedRand rand({50});
        // The player is 80 pixels to the side and 60 lower, so no attack starts and the draw
        // decides: 50 still approaches, 51 sinks.
        m.chase(480, m.y + 60);
        EXPECT_EQ(m.mode, MudManTypeS::MODE_APPROACH);
    }
    // The first draw has already settled on approaching, so the mode is set back for a second
    // choice.
    m.mode = MudManTypeS::MODE_WATCH;
    {
        ScriptedRand rand({51});
        m.chase(480, m.y + 60);
        EXPECT_EQ(m.mode, MudManTypeS::MODE_SINK);
    }
    MudScene<MudManTypeS> p;
    p.mud.chase(450, p.mud.y);
    ASSERT_EQ(p.mud.aiState, AI_ATTACK);
    int steps = 0;
    // The punch comes out once in these seven calls, which is why the list holds a single attack
    // although nothing clears it.
    while (p.mud.aiState == AI_ATTACK) {
        (void)p.mud.runAI(450, p.mud.y);
        ++steps;
    }
    EXPECT_EQ(steps, 7);
    ASSERT_EQ(p.world.manager.attack_enemy.size(), 1u);
    const AttackObject* punch = p.world.manager.attack_enemy[0];
    EXPECT_EQ(punch->hitBoxes.at(0).dx, 87);
    EXPECT_EQ(punch->damage, 10);
    EXPECT_EQ(punch->stun, 10);
}

// The two hits leave 324 and 322, and only the one that starts from 332 changes the mode.
TEST(MudMan, BelowAThirdOfItsLifeAHitSendsItBackToWatching) {
    MudScene<MudManTypeS> s;
    s.mud.mode = MudManTypeS::MODE_APPROACH;
    s.mud.life = 334;
    s.mud.takeDamage(10, 0, 0, 1);
    EXPECT_EQ(s.mud.mode, MudManTypeS::MODE_APPROACH);
    s.mud.flags = STANDING;
    s.mud.life = 332;
    s.mud.takeDamage(10, 0, 0, 1);
    EXPECT_EQ(s.mud.mode, MudManTypeS::MODE_WATCH);
    EXPECT_EQ(s.mud.life, 322);
}

TEST(MudMan, TheFirstDropsAScrollTheSecondACherryAndFiveSpirits) {
    MudScene<MudManTypeS> s;
    s.mud.die();
    ASSERT_EQ(s.world.manager.scrolls.size(), 1u);
    EXPECT_EQ(s.world.manager.scrolls[0]->value, 0);
    EXPECT_EQ(s.world.manager.scrolls[0]->scrollId, 352262);
    EXPECT_EQ(s.world.manager.scrolls[0]->x, 400);
    // The scroll takes the place of the usual drop, so neither a spirit nor a cherry comes with
    // it.
    EXPECT_TRUE(s.world.manager.sprits.empty());
    EXPECT_TRUE(s.world.manager.heal_item.empty());

    MudScene<MudManTypeS2> t;
    // Noted before the death, because the drops are placed relative to this spot.
    const std::int32_t x = t.mud.x;
    const std::int32_t y = t.mud.y;
    t.mud.die();
    ASSERT_EQ(t.world.manager.heal_item.size(), 1u);
    EXPECT_EQ(t.world.manager.heal_item[0]->lifetime, 600);
    ASSERT_EQ(t.world.manager.sprits.size(), 5u);
    // Each row is a spirit's value and its offset across and down; together they are worth 210.
    // The order matters, since the list is compared entry by entry.
    const std::int32_t expected[5][3] = {
        {30, 0, 0}, {40, -10, 10}, {40, 10, 20}, {50, -5, 15}, {50, -20, 25}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t.world.manager.sprits[i]->value, expected[i][0]);
        EXPECT_EQ(t.world.manager.sprits[i]->x, x + expected[i][1]);
        EXPECT_EQ(t.world.manager.sprits[i]->y, y + expected[i][2]);
    }
}

} // namespace
} // namespace objtest
