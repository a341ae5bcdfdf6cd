/*
 * Checks the behaviour enemies share, using a plain test enemy. runAI moves it from search to
 * chase, attack and rest, and returns true once its flags are REMOVED; being hit holds that cycle
 * up. Damage and death run through the character step instead: the stun finishes, the picture
 * fades, then the enemy is removed. Most tests set the state, flags or counters directly to start
 * in the middle of this course, so they depend on which fields each step reads and resets.
 */
#include "framework/graphics/TextureHolder.h"
#include "game/action/hud/EnemyLifeDisplay.h"
#include "game/action/item/Cherry.h"
#include "game/action/item/EvilSpirit.h"
#include "tests/game/action/enemy/EnemyWorld.h"

#include <gtest/gtest.h>

namespace objtest {
namespace {

using namespace suiryo::action::obj;
using namespace suiryo::action::enemy;

// The default sight has no limit, so a player 50000 pixels away is noticed at once. The second
// enemy has a sight box of 10 pixels to each side and keeps searching.
TEST(EnemyAI, UnlimitedSightLeavesTheSearchInTheFirstCall) {
    TestEnemy enemy;
    enemy.x = 100;
    enemy.y = 100;
    EXPECT_EQ(enemy.aiState, AI_SEARCH);
    EXPECT_FALSE(enemy.runAI(50000, -40000));
    EXPECT_EQ(enemy.aiState, AI_CHASE);

    TestEnemy blind;
    blind.sightHalfWidth = 10;
    blind.sightHalfHeight = 10;
    (void)blind.runAI(200, 0);
    EXPECT_EQ(blind.aiState, AI_SEARCH);
}

TEST(EnemyAI, TheAttackBoxIncludesItsEdges) {
    TestEnemy enemy;
    enemy.x = 500;
    enemy.y = 300;
    enemy.attackHalfWidth = 70;
    enemy.attackHalfHeight = 50;
    struct Case {
        std::int32_t px, py;
        bool inside;
    };
    // The box reaches 70 across and 50 down from (500, 300), so x 570 and y 350 are still inside
    // and one pixel more is outside.
    for (const Case c : {Case{570, 350, true}, Case{430, 250, true}, Case{571, 300, false},
                         Case{429, 300, false}, Case{500, 351, false}, Case{500, 249, false}}) {
        EXPECT_EQ(enemy.isInAttackRange(c.px, c.py), c.inside) << c.px << "," << c.py;
    }
    // A negative half height turns the vertical limit off; the horizontal one still applies, and
    // 570 lies just on it.
    enemy.attackHalfHeight = -1;
    EXPECT_TRUE(enemy.isInAttackRange(570, -90000));
}

// The counter has to pass 30 before the rest ends, which takes 31 calls from zero, and leaving the
// rest sets it back to 0.
TEST(EnemyAI, RestLastsThirtyOneCallsFromZeroAndHitsPauseTheStates) {
    TestEnemy enemy;
    enemy.aiState = AI_REST;
    int calls = 0;
    while (enemy.aiState == AI_REST) {
        (void)enemy.runAI(0, 0);
        ++calls;
    }
    EXPECT_EQ(calls, 31);
    EXPECT_EQ(enemy.aiCounter, 0);

    // A counter already used by a subclass shortens the rest.
    enemy.aiState = AI_REST;
    // Already past the limit, so a single call ends the rest.
    enemy.aiCounter = 45;
    (void)enemy.runAI(0, 0);
    EXPECT_EQ(enemy.aiState, AI_CHASE);

    // The counter is 0 from the last exit. A call that counted would make it 1, so the 0 below
    // shows that a hit enemy's rest stands still.
    enemy.aiState = AI_REST;
    enemy.flags = HIT;
    (void)enemy.runAI(0, 0);
    EXPECT_EQ(enemy.aiCounter, 0);
    enemy.flags = REMOVED;
    EXPECT_TRUE(enemy.runAI(0, 0));
}

TEST(EnemyAI, ChaseWalksTowardThePlayerThenTheDefaultLeapRunsAtEightTimesTheWalk) {
    ObjectWorld world(groundRows());
    TestEnemy enemy;
    world.adopt(enemy);
    standOnGround(enemy, 600);
    enemy.attackHalfWidth = 50;
    enemy.attackHalfHeight = 50;
    enemy.jumpImpulse = 2;
    enemy.jumpHoldFrames = 3;
    // Skips the search. Only runAI is called from here on, without the character step, so the
    // enemy stays at x 600 and the player at 640 remains within its reach of 50.
    enemy.aiState = AI_CHASE;
    (void)enemy.runAI(300, enemy.y);
    EXPECT_FLOAT_EQ(enemy.vx, -1.0f);
    EXPECT_FALSE(enemy.facingRight);
    EXPECT_NE(enemy.flags & WALKING, 0);
    (void)enemy.runAI(640, enemy.y);
    EXPECT_EQ(enemy.aiState, AI_ATTACK);
    // The first call starts the jump, which resets the flags and speed; from
    // the second on the leap runs at 8 pixels a frame.
    (void)enemy.runAI(640, enemy.y);
    EXPECT_EQ(enemy.flags, AIRBORNE);
    (void)enemy.runAI(640, enemy.y);
    EXPECT_FLOAT_EQ(enemy.vx, 8.0f);
    EXPECT_TRUE(enemy.facingRight);
    EXPECT_NE(enemy.flags & ATTACKING, 0);
    EXPECT_EQ(enemy.framesPerCell, 3);
    // The two attack calls above are already counted; calls 2, 3 and 4 are the three held frames.
    int calls = 2;
    while (enemy.aiState == AI_ATTACK && calls < 10) {
        (void)enemy.runAI(640, enemy.y);
        ++calls;
    }
    EXPECT_EQ(calls, 4); // start + three held frames, the last reports the end
    EXPECT_EQ(enemy.aiState, AI_REST);
}

// The draw is taken modulo 100 and a cherry falls for 0 to 30: 130 counts as 30 and drops one, 31
// does not. The spirit worth 100 falls in either case.
TEST(EnemyDeath, TheDefaultDropKeepsThirtyOneOfAHundredDrawsAtTheCentre) {
    struct Case {
        int draw;
        bool cherry;
    };
    for (const Case c :
         {Case{30, true}, Case{130, true}, Case{31, false}, Case{99, false}, Case{0, true}}) {
        ObjectWorld world(groundRows());
        // Has to be alive when die() draws, and gives the generator back at the end of each case.
        // It holds one value, enough for the single death that counts.
        ScriptedRand rand({c.draw});
        TestEnemy enemy;
        world.adopt(enemy);
        enemy.x = 321;
        enemy.y = 123;
        enemy.die();
        ASSERT_EQ(world.manager.heal_item.size(), c.cherry ? 1u : 0u) << c.draw;
        if (c.cherry) {
            EXPECT_EQ(world.manager.heal_item[0]->x, 321);
            EXPECT_EQ(world.manager.heal_item[0]->y, 123);
            EXPECT_EQ(world.manager.heal_item[0]->lifetime, 600);
            EXPECT_EQ(world.manager.heal_item[0]->value, 20);
        }
        ASSERT_EQ(world.manager.sprits.size(), 1u);
        EXPECT_EQ(world.manager.sprits[0]->value, 100);
        EXPECT_EQ(world.manager.sprits[0]->x, 321);
        enemy.die(); // a second death changes nothing
        EXPECT_EQ(world.manager.sprits.size(), 1u);
    }
}

TEST(EnemyDeath, ADefeatFinishesItsStunThenFadesOverThirtyTwoSteps) {
    ObjectWorld world(groundRows());
    world.addCells(u"e_damage", 32, 32, 1);
    // A draw of 99 lies above the cherry range, so this defeat leaves no healing item.
    ScriptedRand rand({99});
    TestEnemy enemy;
    world.adopt(enemy);
    enemy.loadAnimations();
    standOnGround(enemy, 400);
    // The damage exceeds the life, which stops at 0 instead of going negative. The enemy is not
    // dying yet: that waits until the stun counter has reached its full length.
    enemy.takeDamage(500, 0, 0, 1);
    ASSERT_EQ(enemy.life, 0);
    int frames = 0;
    while (!enemy.dying && frames < 100) {
        (void)world.steps(enemy);
        ++frames;
    }
    ASSERT_TRUE(enemy.dying);
    EXPECT_EQ(enemy.stunCounter, enemy.stunFrames);
    std::vector<int> alphas;
    bool finished = false;
    while (!finished) {
        finished = world.steps(enemy);
        // Each step takes 8 from 255, giving 247, 239 and so on down to 7 after 31 steps. The 32nd
        // would go below zero and is held at 0, and that step also reports the end.
        alphas.push_back(enemy.holder->alpha);
    }
    ASSERT_EQ(alphas.size(), 32u);
    EXPECT_EQ(alphas[0], 247);
    EXPECT_EQ(alphas[1], 239);
    EXPECT_EQ(alphas.back(), 0);
    EXPECT_EQ(enemy.flags, REMOVED);
}

// Calling die() directly skips the stun that a deadly hit starts, so the counter is still -1.
// Nothing but hitTest runs in the loop, so the test itself moves the counter on: with a stun of 3,
// four calls still hit and later ones do not.
TEST(EnemyDeath, AnEnemyThatDiedOtherwiseStaysHittableUntilItsCounterPassesTheStun) {
    TestEnemy enemy;
    TestEnemy other;
    ScriptedRand rand({99});
    enemy.stunFrames = 3;
    enemy.die();
    EXPECT_EQ(enemy.stunCounter, -1);
    std::vector<bool> hits;
    for (int i = 0; i < 6; ++i) {
        hits.push_back(enemy.hitTest(other));
    }
    EXPECT_EQ(hits, (std::vector<bool>{true, true, true, true, false, false}));
}

TEST(EnemyAnimation, TheChoiceFollowsTheFlagsWithFullAlpha) {
    ObjectWorld world(groundRows());
    for (const char16_t* name : {u"e_wait", u"e_walk", u"e_damage", u"e_attack"}) {
        world.addCells(name, 32, 32, 2);
    }
    TestEnemy enemy;
    world.adopt(enemy);
    enemy.loadAnimations();
    struct Case {
        std::int32_t flags;
        TextureHolder* expected;
    };
    // The cases are in order of rank: attacking wins over being hit, being hit over the ground
    // pictures, and being airborne over walking.
    for (const Case c : {Case{STANDING | ATTACKING | HIT, enemy.attackAnimation.get()},
                         Case{STANDING | HIT, enemy.damageAnimation.get()},
                         Case{AIRBORNE | WALKING, enemy.jumpUpAnimation.get()},
                         Case{STANDING | WALKING, enemy.walkAnimation.get()},
                         Case{STANDING, enemy.waitAnimation.get()}}) {
        enemy.flags = c.flags;
        c.expected->alpha = 10;
        enemy.updateAnimation();
        EXPECT_EQ(enemy.holder, c.expected) << c.flags;
        // A chosen picture is set back to full alpha, except the damage picture, which keeps the
        // 10 it had.
        EXPECT_EQ(enemy.holder->alpha, (c.flags & HIT) && !(c.flags & ATTACKING) ? 10 : 255);
    }
}

TEST(EnemyDraw, TheLifeBarShowsAboveTheBodyOnlyWhileHitAndAlive) {
    ObjectWorld world(groundRows());
    suiryo::action::hud::EnemyLifeDisplay display;
    display.create(world.device.get());
    TestEnemy enemy;
    world.adopt(enemy);
    enemy.lifeDisplay = &display;
    enemy.screenX = 300;
    enemy.screenY = 200;
    enemy.life = 50;
    llib::dxt::DirectGraphics graphics(world.device.get());
    // Draws the enemy once in the given state and returns one pixel from where the bar begins.
    const auto barPixel = [&](std::int32_t flags, bool dying) {
        enemy.flags = flags;
        enemy.dying = dying;
        // Wipes the bar of the call before, so a black pixel means that this call drew none.
        EXPECT_TRUE(world.device->clear(0xFF000000u));
        EXPECT_TRUE(world.device->beginScene());
        graphics.centred = true;
        graphics.startSprite();
        (void)enemy.draw(graphics);
        graphics.endSprite();
        world.device->endScene();
        // The bar's left end: centre - width / 2, at the body top - 20.
        return world.device->backBuffer().pixel(300 - 10, 200 - 20 - 20);
    };
    EXPECT_EQ(barPixel(STANDING | HIT, false), 0xFFFFFF00u);
    EXPECT_EQ(barPixel(STANDING, false), 0xFF000000u);
    // Still marked as hit, but dying alone is enough to hide the bar.
    EXPECT_EQ(barPixel(STANDING | HIT, true), 0xFF000000u);
}

} // namespace
} // namespace objtest
