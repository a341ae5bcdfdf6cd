/*
 * Checks the enemies that makeEnemy builds: their starting values, what they leave behind when
 * they die, and the attack cycles of the slime, the snakes and the centipede. An enemy is adopted
 * into an ObjectWorld or driven bare, its AI state is set by hand, and its AI is then called
 * directly or through enemyFrame. Attacks land in the manager's attack_enemy list, which the tests
 * read and empty. The exact step counts follow the enemies' own counters, so a change of timing in
 * an enemy needs a change here too.
 */
#include "foundation/security/PasswordStore.h"
#include "framework/graphics/TextureHolder.h"
#include "game/action/attack/Slash.h"
#include "game/action/attack/Tackle.h"
#include "game/action/enemy/Centipede.h"
#include "game/action/enemy/EnemyFactory.h"
#include "game/action/enemy/KillerBee.h"
#include "game/action/enemy/MudManTypeS.h"
#include "game/action/enemy/Slime1.h"
#include "game/action/enemy/Snake.h"
#include "game/action/item/Cherry.h"
#include "game/action/item/EvilSpirit.h"
#include "tests/framework/graphics/GraphicsFixtures.h"
#include "tests/game/action/enemy/EnemyWorld.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace objtest {
namespace {

using namespace suiryo::action::obj;
using namespace suiryo::action::enemy;
using suiryo::action::attack::AttackObject;

// Ids 1 to 7 are the valid range; the ids just outside it, 0 and 8, and a negative one must give
// null rather than some default enemy.
TEST(EnemyKinds, TheFactoryTableBuildsEveryKindWithItsTuning) {
    struct Tuning {
        std::int32_t id, life, walk, gravity, attackW, attackH, sightW;
        HitBox body;
    };
    // Rows stand in the order of the factory's own table, because row i is compared with kinds[i].
    const Tuning table[] = {
        {1, 35, 1, 4, 70, 50, -1, {2, 3, -13, 13, -10, 10}},
        {2, 50, 1, 5, 200, 200, -1, {0, 0, -10, 10, -10, 10}},
        {3, 70, 1, 5, 150, 70, -1, {0, 4, -26, 26, -21, 21}},
        {4, 200, 1, 11, 70, 70, -1, {18, 23, -43, 43, -37, 37}},
        {5, 100, 2, 5, 150, 70, -1, {0, 4, -26, 26, -21, 21}},
        {6, 1000, 1, 15, 100, 50, 576, {6, 2, -45, 45, -61, 61}},
        {7, 1500, 1, 15, 100, 50, 576, {6, 2, -45, 45, -61, 61}},
    };
    std::int32_t count = 0;
    const EnemyKind* kinds = enemyKinds(count);
    // This has to stop the test on a mismatch: the loop below indexes the seven-row table with the
    // factory's count.
    ASSERT_EQ(count, 7);
    for (std::int32_t i = 0; i < count; ++i) {
        const Tuning& t = table[i];
        EXPECT_EQ(kinds[i].id, t.id);
        std::unique_ptr<Enemy> enemy(makeEnemy(t.id));
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->kind, KIND_ENEMY);
        EXPECT_EQ(enemy->life, t.life) << t.id;
        EXPECT_EQ(enemy->maxLife, t.life) << t.id;
        EXPECT_EQ(enemy->walkSpeed, t.walk) << t.id;
        EXPECT_EQ(enemy->gravityLevel, t.gravity) << t.id;
        EXPECT_EQ(enemy->attackHalfWidth, t.attackW) << t.id;
        EXPECT_EQ(enemy->attackHalfHeight, t.attackH) << t.id;
        EXPECT_EQ(enemy->sightHalfWidth, t.sightW) << t.id;
        EXPECT_EQ(enemy->bodyBox, t.body) << t.id;
        EXPECT_EQ(enemy->aiState, AI_SEARCH);
        EXPECT_FALSE(enemy->facingRight);
    }
    EXPECT_EQ(makeEnemy(0), nullptr);
    EXPECT_EQ(makeEnemy(8), nullptr);
    EXPECT_EQ(makeEnemy(-1), nullptr);
}

// The drop is kept when the random draw is at or below the kind's threshold. For kind 1 a draw of
// 10 leaves a heal item and a draw of 11 leaves none, while the spirit worth 20 appears both
// times.
TEST(EnemyDrops, EachKindKeepsItsDropAtItsThresholdAndLosesItOneAbove) {
    struct Case {
        std::int32_t id, threshold, spirit;
    };
    for (const Case c :
         {Case{1, 10, 20}, Case{2, 30, 30}, Case{3, 25, 40}, Case{4, 50, 50}, Case{5, 25, 40}}) {
        for (const int offset : {0, 1}) {
            ObjectWorld world(groundRows());
            // Scripts the draw that decides the drop, so it has to be in place before die() is
            // called.
            ScriptedRand rand({c.threshold + offset});
            std::unique_ptr<Enemy> enemy(makeEnemy(c.id));
            world.adopt(*enemy);
            enemy->x = 222;
            // An odd height that no default would produce, so the check on the spirit's y shows
            // that it was taken from the dying enemy.
            enemy->y = 333;
            enemy->die();
            EXPECT_EQ(world.manager.heal_item.size(), offset == 0 ? 1u : 0u) << c.id;
            ASSERT_EQ(world.manager.sprits.size(), 1u) << c.id;
            EXPECT_EQ(world.manager.sprits[0]->value, c.spirit) << c.id;
            EXPECT_EQ(world.manager.sprits[0]->y, 333);
        }
    }
}

// A slime standing at x 400 with the player in reach to its right.
struct SlimeScene {
    SlimeScene() : world(groundRows()) {
        world.adopt(slime);
        standOnGround(slime, 400);
        // Skips the search state, so the first frame with the player in reach already leads to the
        // attack.
        slime.aiState = AI_CHASE;
    }
    // Picks out tackles by their dynamic type, so other attacks in the list would not be counted.
    std::int32_t tackles() const {
        return static_cast<std::int32_t>(std::count_if(
            world.manager.attack_enemy.begin(), world.manager.attack_enemy.end(),
            [](AttackObject* a) { return dynamic_cast<suiryo::action::attack::Tackle*>(a); }));
    }
    // Declared before the slime so that it is destroyed after it: a dying slime still marks its
    // tackle as removed, and that tackle belongs to the world's manager.
    ObjectWorld world;
    Slime1 slime;
};

// The player is kept 40 to the right of the slime at each step, inside its reach of 70, so the
// attack runs to its natural end instead of being broken off. The player's height is fixed at the
// start value and does not follow the hop.
TEST(Slime1, OneTackleRidesTheHopAndIsRemovedWhenItEnds) {
    SlimeScene s;
    const std::int32_t py = s.slime.y;
    int maxTackles = 0;
    int steps = 0;
    int rideSteps = 0;
    while (s.slime.aiState != AI_REST && steps < 200) {
        (void)enemyFrame(s.world, s.slime, s.slime.x + 40, py);
        maxTackles = std::max(maxTackles, s.tackles());
        if (s.slime.tackle != nullptr) {
            ++rideSteps;
            const HitBox body = s.slime.placedBodyBox();
            // The tackle may trail the body by a few steps of walking; with the slime's walk speed
            // of 1 that allows 4 pixels.
            EXPECT_LE(std::abs(s.slime.tackle->x - body.dx), 4 * s.slime.walkSpeed);
        }
        ++steps;
    }
    EXPECT_EQ(maxTackles, 1);
    EXPECT_EQ(s.slime.tackle, nullptr);
    EXPECT_EQ(s.tackles(), 0);
    EXPECT_EQ(s.slime.aiState, AI_REST);
    // One chase step, the hop (start plus four held steps), then 11 steps.
    EXPECT_EQ(steps, 1 + 5 + 11);
    // One less than the five steps of the hop, as the count is taken after each frame and the
    // tackle is already gone after the last of them.
    EXPECT_EQ(rideSteps, 4);
}

TEST(Slime1, LeavingRangeOrBeingHitDropsTheTackle) {
    {
        // Two frames are needed to get a tackle: the first turns the chase into the attack, the
        // second starts the hop and spawns it.
        SlimeScene s;
        (void)enemyFrame(s.world, s.slime, 440, s.slime.y);
        (void)enemyFrame(s.world, s.slime, 440, s.slime.y);
        ASSERT_NE(s.slime.tackle, nullptr);
        (void)enemyFrame(s.world, s.slime, 2000, s.slime.y);
        EXPECT_EQ(s.slime.tackle, nullptr);
        EXPECT_EQ(s.tackles(), 0);
        EXPECT_EQ(s.slime.aiState, AI_REST);
    }
    {
        SlimeScene s;
        (void)enemyFrame(s.world, s.slime, 440, s.slime.y);
        (void)enemyFrame(s.world, s.slime, 440, s.slime.y);
        // Kept in a local because the slime clears its own pointer when it drops the tackle.
        auto* tackle = s.slime.tackle;
        ASSERT_NE(tackle, nullptr);
        s.slime.takeDamage(1, 3, -1, 1);
        // Calls think() without stepping the manager, so the tackle is only flagged and can still
        // be read below.
        s.slime.think();
        EXPECT_EQ(s.slime.tackle, nullptr);
        EXPECT_EQ(tackle->flags, REMOVED);
    }
}

TEST(Slime1, TheManagerDeletingTheTackleClearsTheSlimesHandle) {
    SlimeScene s;
    (void)enemyFrame(s.world, s.slime, 440, s.slime.y);
    (void)enemyFrame(s.world, s.slime, 440, s.slime.y);
    ASSERT_NE(s.slime.tackle, nullptr);
    // The restart order: attacks go before the enemy that moves one.
    clearAttacks(s.world);
    EXPECT_EQ(s.slime.tackle, nullptr);
    (void)enemyFrame(s.world, s.slime, 440, s.slime.y);
    EXPECT_EQ(s.tackles(), 0); // no new tackle before the next attack
    // And the other order: the slime goes first and lets go of its tackle.
    SlimeScene t;
    // On the heap because the test itself ends the slime's life while the world goes on; adopt
    // takes no ownership, as the scenes pass it plain members.
    auto* slime = new Slime1();
    t.world.adopt(*slime);
    standOnGround(*slime, 400);
    slime->aiState = AI_CHASE;
    (void)enemyFrame(t.world, *slime, 440, slime->y);
    (void)enemyFrame(t.world, *slime, 440, slime->y);
    auto* tackle = slime->tackle;
    ASSERT_NE(tackle, nullptr);
    delete slime;
    // The slime's destructor flags the tackle but leaves the object to the manager, so reading it
    // here is valid.
    EXPECT_EQ(tackle->flags, REMOVED);
}

// The cycle is 80 steps long: steps 1 to 30 steer, 31 to 80 coast, and step 81 steers again. Two
// cycles give 60 steering steps and bring the counter back to 0. The player is 900 away, far
// beyond the reach of 150, so no attack cuts the chase short.
TEST(Snake, SteersThirtyOfEveryEightyChaseStepsAndCoastsTheRest) {
    Snake snake;
    snake.x = 100;
    snake.y = 100;
    snake.aiState = AI_CHASE;
    std::vector<int> steering;
    for (int step = 1; step <= 160; ++step) {
        // Cleared before each call, so a speed found afterwards was set by this very step.
        snake.vx = 0.0f;
        snake.chase(1000, 100);
        if (snake.vx != 0.0f) {
            steering.push_back(step);
        }
    }
    ASSERT_EQ(steering.size(), 60u);
    EXPECT_EQ(steering.front(), 1);
    EXPECT_EQ(steering[29], 30);
    EXPECT_EQ(steering[30], 81);
    EXPECT_EQ(snake.aiCounter, 0);

    // Coasting (counter 40) it attacks as soon as the player is in reach,
    // and the attack leaves the counter alone.
    snake.aiCounter = 40;
    // Now the player is only 50 from the snake's x of 100, inside the reach of 150.
    snake.chase(150, 100);
    EXPECT_EQ(snake.aiState, AI_ATTACK);
    EXPECT_EQ(snake.aiCounter, 40);
}

// Runs for both snake kinds and both sides. The leap is driven through attack() alone, then the
// pause through chase() alone, so each count belongs to one phase.
TEST(Snake, ALeapSpawnsFiveOneFrameSlashesBesideTheSnakeThenPausesThirtyOneSteps) {
    struct Case {
        std::int32_t id, offset, halfW, damage;
    };
    for (const Case c : {Case{3, 36, 12, 2}, Case{5, 38, 15, 4}}) {
        for (const bool right : {false, true}) {
            ObjectWorld world(groundRows());
            std::unique_ptr<Enemy> made(makeEnemy(c.id));
            // Valid because ids 3 and 5 both build classes derived from SnakeBase.
            auto& snake = static_cast<SnakeBase&>(*made);
            world.adopt(snake);
            standOnGround(snake, 600);
            snake.aiState = AI_ATTACK;
            // 100 to either side of the snake at 600, within its reach of 150.
            const std::int32_t px = right ? 700 : 500;
            int slashes = 0;
            bool done = false;
            while (!done) {
                done = snake.attack(px, snake.y);
                for (AttackObject* a : world.manager.attack_enemy) {
                    ++slashes;
                    // The side is carried by the sign of the box offset: for kind 3 it is 36 with
                    // the player on the right and -36 on the left. The slash's own facing stays
                    // left in both cases, as checked below.
                    EXPECT_EQ(a->hitBoxes.at(0).dx, right ? c.offset : -c.offset);
                    EXPECT_EQ(a->hitBoxes[0].right, c.halfW);
                    EXPECT_EQ(a->damage, c.damage);
                    EXPECT_EQ(a->knockY, -1);
                    EXPECT_TRUE(a->piercing);
                    EXPECT_NE(a->flags & BLINKING, 0);
                    EXPECT_FALSE(a->facingRight);
                }
                // Emptied after each step, so a slash is counted once and only in the step that
                // spawned it.
                clearAttacks(world);
            }
            EXPECT_EQ(slashes, 5) << c.id;
            // Zero means that the pause has just begun; a negative counter means that there is
            // none.
            EXPECT_EQ(snake.pauseCounter, 0);
            int pause = 0;
            while (snake.pauseCounter >= 0) {
                // The player is 1400 away, so the chase cannot turn into a new attack while the
                // pause is counted.
                snake.chase(2000, snake.y);
                ++pause;
            }
            EXPECT_EQ(pause, 31);
        }
    }
}

// A centipede with its pictures, standing at x 500.
struct CentipedeScene {
    // The pictures have to be in the cache before loadAnimations, since the attack lasts until its
    // animation has run through the 16 cells of mukade_atk.
    CentipedeScene() : world(groundRows()) {
        world.addCells(u"image/mukade.ltx", 128, 128, 8);
        world.addCells(u"image/mukade_damage.ltx", 128, 128, 1);
        world.addCells(u"image/mukade_atk.ltx", 128, 128, 16);
        world.adopt(centipede);
        centipede.loadAnimations();
        standOnGround(centipede, 500);
    }
    ObjectWorld world;
    Centipede centipede;
};

// The player stands 20 away, well inside the reach of 200. The AI and the manager's step are
// called separately here so that the slashes can be counted between them.
TEST(Centipede, SlashesOnEveryOddStepUntilTheAttackAnimationWrapsThenCoolsDown) {
    CentipedeScene s;
    Centipede& c = s.centipede;
    (void)c.runAI(520, c.y); // search: the chase at once
    EXPECT_EQ(c.aiState, AI_CHASE);
    (void)enemyFrame(s.world, c, 520, c.y);
    ASSERT_EQ(c.aiState, AI_ATTACK);
    int slashes = 0;
    int steps = 0;
    while (c.aiState == AI_ATTACK && steps < 200) {
        (void)c.runAI(520, c.y);
        for (AttackObject* a : s.world.manager.attack_enemy) {
            ++slashes;
            EXPECT_EQ(a->knockX, -2);
            EXPECT_NE(dynamic_cast<suiryo::action::attack::SlashRandom*>(a), nullptr);
        }
        clearAttacks(s.world);
        (void)s.world.manager.stepChara(c);
        ++steps;
    }
    EXPECT_EQ(c.aiState, AI_CHASE);
    EXPECT_EQ(c.cooldownCounter, 0);
    EXPECT_EQ(c.flags & ATTACKING, 0);
    EXPECT_EQ(c.holder->texture, s.world.cache.find(u"image/mukade.ltx"));
    // About three steps for each of the 16 attack cells; the exact number is left open.
    EXPECT_GE(steps, 45);
    EXPECT_LE(steps, 50);
    // The first step slashes and then every second one: 47 steps would give 24 slashes, on steps
    // 1, 3 and so on up to 47.
    EXPECT_EQ(slashes, (steps + 1) / 2);
    int cooldown = 0;
    // The counter starts at 0 and turns negative on the 61st chase step. The player stays in reach
    // throughout, so it is the cooldown that holds the centipede back.
    while (c.cooldownCounter >= 0) {
        c.vx = 0.0f;
        c.chase(520, c.y);
        EXPECT_FLOAT_EQ(c.vx, 0.0f); // it stands still
        ++cooldown;
    }
    EXPECT_EQ(cooldown, 61);
}

TEST(Centipede, AHitCancelsTheAttackAndStartsTheCooldown) {
    CentipedeScene s;
    Centipede& c = s.centipede;
    c.aiState = AI_CHASE;
    // Moves on to the attack; the runAI call after it makes the first attack step, whose slash is
    // cleared before the hit.
    c.chase(520, c.y);
    (void)c.runAI(520, c.y);
    clearAttacks(s.world);
    c.takeDamage(5, 3, -1, 1);
    (void)s.world.manager.stepChara(c);
    EXPECT_EQ(c.aiState, AI_CHASE);
    EXPECT_EQ(c.cooldownCounter, 0);
    EXPECT_EQ(c.flags & ATTACKING, 0);
    // Twenty frames lie well inside the 61 steps of cooldown, so no slash may appear although the
    // player is in reach.
    for (int i = 0; i < 20; ++i) {
        (void)enemyFrame(s.world, c, 520, c.y);
    }
    EXPECT_TRUE(s.world.manager.attack_enemy.empty());
}

// Several animations of the snake use one picture but ask for different cell counts; the cache
// keeps the texture of the first read, so the order of the preloads decides the count.
TEST(EnemyPreload, TheFirstReadOfASharedPictureKeepsItsCellCount) {
    testsupport::TempDir dir;
    constexpr std::uint8_t kKey = 0x5A;
    llib::security::PasswordStore::put("ltx", 0x100 | kKey);
    // At 128 x 64 a cell, 512 x 256 holds 4 x 4 = 16 cells, enough for the 13 frames of the
    // attack. All five names get this same picture.
    const std::string sheet = testsupport::pngOf(512, 256, [](int, int) { return 0xFF102030u; });
    for (const char* name :
         {"snake.ltx", "snake_walk.ltx", "snake_damage.ltx", "snake_atk.ltx", "slash_small.ltx"}) {
        std::filesystem::create_directories(dir.path() / "image");
        dir.write(std::string("image/") + name, testsupport::container(sheet, kKey));
    }
    ObjectWorld world(groundRows());
    Snake snake;
    world.adopt(snake);
    snake.preloadAll(world.device.get());
    // The store is static and outlives the test, so the entry is replaced, but only after the
    // preload has read the pictures with it.
    llib::security::PasswordStore::put("ltx", 0);
    const auto* wait = world.cache.find(u"image/snake.ltx");
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->getFrameCount(), 3); // the jump preloads' 4 are discarded
    EXPECT_EQ(wait->getCellWidth(), 128);
    EXPECT_EQ(wait->getCellHeight(), 64);
    EXPECT_EQ(world.cache.find(u"image/snake_atk.ltx")->getFrameCount(), 13);
    EXPECT_EQ(snake.waitAnimation->texture, wait);
    // The wait and the jump share one texture object, not two copies of the picture.
    EXPECT_EQ(snake.jumpUpAnimation->texture, wait);
    EXPECT_NE(snake.slashSpark->texture, nullptr);
}

} // namespace
} // namespace objtest
