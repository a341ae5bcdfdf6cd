/*
 * Steps attack objects by hand and checks when they can hit, when they end and what spark they
 * leave. BLINKING marks an attack that is not active yet: a step clears it, and a later step
 * returns true once the attack is over and may be deleted. Sparks land in the manager's
 * attack_effect list, either straight from showHitEffect or through the manager's hit pass, so an
 * attack needs its manager pointer before either runs. The spark tests then step and draw such
 * effects on their own, with one picture holder shared between them.
 */
#include "game/action/attack/AttackEffect.h"
#include "game/action/attack/Needle.h"
#include "game/action/attack/Renshougeki.h"
#include "game/action/attack/Slash.h"
#include "game/action/attack/Tackle.h"
#include "platform/random/Random.h"
#include "tests/game/action/obj/ObjectWorld.h"

#include <gtest/gtest.h>

namespace objtest {
namespace {

using namespace suiryo::action::obj;
using namespace suiryo::action::attack;

// An enemy-side victim for the manager's hit pass.
std::vector<std::string> openField() {
    // Rows 0 to 17 stay empty and only row 18 is solid, so with 32-pixel blocks an attack flies
    // freely until its y reaches 576.
    auto rows = emptyRows(25, 19);
    rows[18] = std::string(25, '2');
    return rows;
}

// Builds a slash with a 40 x 40 box around (x, y). It is not put in a manager list, so the caller
// owns it and has to delete it.
Slash* slashAt(ObjectWorld& world, std::int32_t x, std::int32_t y, std::int32_t delay,
               std::int32_t active) {
    auto* slash = new Slash(KIND_ENEMY_ATTACK, delay, active);
    slash->flags |= BLINKING;
    slash->hitBoxes.push_back(HitBox{0, 0, -20, 20, -20, 20});
    slash->manager = &world.manager;
    slash->x = x;
    slash->y = y;
    return slash;
}

// With a delay of 5 and 1 active frame, updates 1 to 5 wait, update 6 can hit and update 7 reports
// the end. With no delay the first tick is already the active one and the second ends it.
TEST(Slash, WaitsItsDelayIsActiveForItsFramesThenEnds) {
    ObjectWorld world(openField());
    TestChara victim;
    victim.x = 300;
    victim.y = 300;
    std::unique_ptr<Slash> slash(slashAt(world, 300, 300, 5, 1));
    std::vector<bool> hits;
    bool finished = false;
    int update = 0;
    while (!finished && update < 20) {
        finished = slash->tick();
        ++update;
        // A finished slash is not asked for a hit, so the last entry is false by the short circuit
        // alone.
        hits.push_back(!finished && victim.hitTest(*slash));
    }
    EXPECT_EQ(update, 7);
    EXPECT_EQ(hits, (std::vector<bool>{false, false, false, false, false, true, false}));

    std::unique_ptr<Slash> immediate(slashAt(world, 300, 300, 0, 1));
    EXPECT_FALSE(immediate->tick());
    EXPECT_EQ(immediate->flags & BLINKING, 0);
    EXPECT_TRUE(immediate->tick());
}

// Integer division drops the half pixel toward zero, which pulls the spark toward the attack on
// both sides: 51 / 2 gives 25, so 100 becomes 125, and -51 / 2 gives -25, so 100 becomes 75 and
// not 74. Down the screen, 200 + 31 / 2 is 215.
TEST(HitEffect, TheSparkSitsHalfwayShortenedTowardTheAttack) {
    struct Case {
        std::int32_t attackX, victimX, sparkX;
    };
    ObjectWorld world(openField());
    for (const Case c :
         {Case{100, 151, 125}, Case{100, 49, 75}, Case{100, 150, 125}, Case{100, 100, 100}}) {
        std::unique_ptr<Slash> slash(slashAt(world, c.attackX, 200, 0, 1));
        slash->showHitEffect(c.victimX, 231);
        ASSERT_EQ(world.manager.attack_effect.size(), 1u);
        EXPECT_EQ(world.manager.attack_effect[0]->x, c.sparkX) << c.victimX;
        EXPECT_EQ(world.manager.attack_effect[0]->y, 215);
        // The list holds plain pointers, so the spark is deleted before the list is cleared; the
        // next case again expects exactly one entry.
        delete world.manager.attack_effect[0];
        world.manager.attack_effect.clear();
    }
}

TEST(HitEffect, ARandomSlashSparkIsOffsetByUpTo35AcrossAnd65Down) {
    ObjectWorld world(openField());
    platform::ScriptedSecureRandom source;
    // The lowest and the highest draw: -35 or 35 across, -65 or 65 down,
    // the across offset drawn first.
    for (std::uint32_t v : {0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u}) {
        source.push(v);
    }
    // The source is global and points at a local object, so it has to be taken out again before
    // this test returns.
    platform::setSecureRandom(&source);
    for (int i = 0; i < 2; ++i) {
        SlashRandom slash(KIND_ENEMY_ATTACK, 0, 1);
        slash.manager = &world.manager;
        slash.x = 400;
        slash.y = 300;
        slash.showHitEffect(400, 300);
    }
    // Done ahead of the ASSERT below, which may leave the test early and would otherwise keep a
    // pointer to a dead source.
    platform::setSecureRandom(nullptr);
    ASSERT_EQ(world.manager.attack_effect.size(), 2u);
    // Halfway toward (365, 365) and (435, 235), the halves shortened.
    EXPECT_EQ(world.manager.attack_effect[0]->x, 383);
    // The first pair of draws gives -35 and 65: 400 - 35 / 2 is 383 and 300 + 65 / 2 is 332. The
    // second pair mirrors it to 417 and 268.
    EXPECT_EQ(world.manager.attack_effect[0]->y, 332);
    EXPECT_EQ(world.manager.attack_effect[1]->x, 417);
    EXPECT_EQ(world.manager.attack_effect[1]->y, 268);
}

// Both enemies stand on the same spot inside the box, so only the piercing flag decides whether
// the second is hurt. A plain slash leaves the attack list with its first hit; a piercing one
// stays and makes a spark for each victim.
TEST(HitPass, APiercingAttackHurtsEveryEnemyInsideAndAPlainOneOnlyTheFirst) {
    for (const bool piercing : {false, true}) {
        ObjectWorld world(openField());
        for (int i = 0; i < 2; ++i) {
            auto* enemy = new TestEnemy();
            world.adopt(*enemy);
            enemy->x = 300;
            enemy->y = 300;
            world.manager.active_enemy.push_back(enemy);
        }
        auto* slash = new Slash(KIND_PLAYER_ATTACK, 0, 5);
        slash->piercing = piercing;
        slash->damage = 7;
        // A stun of -1 leaves the length to the victim, hence the 30 checked below.
        slash->stun = -1;
        slash->hitBoxes.push_back(HitBox{0, 0, -30, 30, -30, 30});
        slash->manager = &world.manager;
        slash->x = 300;
        slash->y = 300;
        world.manager.attack_player.push_back(slash);
        (void)slash->tick();
        // The tick before this pass uses up the zero delay, so the slash is active when the
        // manager looks at it.
        world.manager.checkAttackHits();
        EXPECT_EQ(world.manager.active_enemy[0]->life, 93);
        EXPECT_EQ(world.manager.active_enemy[0]->knockTimer, 30); // its own stun length
        EXPECT_EQ(world.manager.active_enemy[1]->life, piercing ? 93 : 100);
        EXPECT_EQ(world.manager.attack_player.size(), piercing ? 1u : 0u);
        EXPECT_EQ(world.manager.attack_effect.size(), piercing ? 2u : 1u);
    }
}

// The fraction of the speed is cut, not rounded: at 8 a frame the second update would already
// reach y 576, the first pixel of row 18.
TEST(Needle, ActivatesInItsFirstUpdateAndEndsOnSolidFooting) {
    ObjectWorld world(openField());
    Needle needle(KIND_ENEMY_ATTACK);
    needle.flags = BLINKING;
    needle.manager = &world.manager;
    needle.x = 100;
    needle.y = 560;
    needle.speedY = 7.9f;          // moves 7 a frame
    EXPECT_FALSE(needle.update()); // y 567, row 17
    EXPECT_EQ(needle.flags & BLINKING, 0);
    EXPECT_FALSE(needle.update()); // y 574, row 17
    EXPECT_TRUE(needle.update());  // y 581, row 18: solid
}

// The needle passes the map's left edge after two updates (10, 3, -4) and still flies on. Sixteen
// steps of 7 bring it to -102, the first position below -100.
TEST(Needle, OffTheMapItEndsOnlyWhenItLeavesTheScreen) {
    ObjectWorld world(openField());
    Needle needle(KIND_ENEMY_ATTACK);
    needle.manager = &world.manager;
    needle.x = 10;
    needle.y = 100;
    needle.speedX = -7.0f;
    int updates = 0;
    while (!needle.update() && updates < 100) {
        ++updates;
    }
    // Leaves at x < scroll - margin = -100.
    EXPECT_LT(needle.x, -100);
    EXPECT_GE(needle.x, -107);
}

TEST(Renshougeki, CrossesTheScreenAtTwentyAFrameAndEndsOffScreen) {
    ObjectWorld world(openField());
    Renshougeki wave(true);
    wave.manager = &world.manager;
    wave.x = 0;
    wave.y = 300;
    EXPECT_EQ(wave.kind, KIND_PLAYER_ATTACK);
    EXPECT_EQ(wave.hitBoxes.size(), 3u);
    int updates = 0;
    // The position check inside the loop also ends the test if the wave ever stops moving. At x
    // 900 it is still alive; the 46th step, to 920, takes it past the edge.
    while (!wave.update()) {
        ++updates;
        ASSERT_EQ(wave.x, 20 * updates);
    }
    EXPECT_GT(wave.x, 900);
    EXPECT_EQ(wave.imageName(), llib::LString(u"image/rsgk.ltx"));
}

// Fifteen steps of 17 use up the 255 of alpha exactly, while the scale grows from 1 to 3. The step
// writes the fade to the shared holder as well as to the spark.
TEST(Spark, FadesToZeroAndEndsInItsFifteenthUpdate) {
    ObjectWorld world(openField());
    auto* picture = world.addCells(u"spark", 32, 32, 1);
    llib::dxt::material::TextureHolder holder(false);
    holder.setTexture(picture);
    ExpandEffect spark;
    spark.spark = &holder;
    int updates = 0;
    bool finished = false;
    while (!finished) {
        finished = spark.tick();
        ++updates;
    }
    EXPECT_EQ(updates, 15);
    EXPECT_EQ(spark.alpha, 0);
    EXPECT_EQ(holder.alpha, 0);
    EXPECT_NEAR(spark.scale, 3.0f, 1e-5f);
}

TEST(Spark, SparksSharingAPictureEachDrawWithTheirOwnFade) {
    ObjectWorld world(openField());
    auto* picture = world.addCells(u"spark", 32, 32, 1);
    llib::dxt::material::TextureHolder holder(false);
    holder.setTexture(picture);
    ExpandEffect young;
    ExpandEffect old;
    for (ExpandEffect* spark : {&young, &old}) {
        spark->spark = &holder;
    }
    young.screenX = 100;
    young.screenY = 120;
    young.facingRight = true;
    old.screenX = 300;
    old.screenY = 320;
    for (int i = 0; i < 2; ++i) {
        (void)young.tick();
    }
    // Stepping the older spark last leaves its fade in the shared holder, so the younger one shows
    // the right alpha only if its own draw brings it along.
    for (int i = 0; i < 5; ++i) {
        (void)old.tick();
    }
    llib::dxt::DirectGraphics graphics(world.device.get());
    EXPECT_FALSE(young.draw(graphics));
    EXPECT_FALSE(old.draw(graphics));
    const auto& q = graphics.quadQueue;
    ASSERT_EQ(q.size(), 2u);
    // 255 - 17 a step; the scale grows by 2/15 a step.
    EXPECT_EQ(q[0].alpha, 255 - 2 * 17);
    // Two steps leave 221 and five leave 170; the queue keeps the order of the draw calls.
    EXPECT_EQ(q[1].alpha, 255 - 5 * 17);
    EXPECT_EQ(q[0].x, 100.0f);
    EXPECT_EQ(q[0].y, 120.0f);
    EXPECT_EQ(q[1].x, 300.0f);
    EXPECT_NEAR(q[0].scaleX, 1.0f + 2 * 2.0f / 15, 1e-5f);
    EXPECT_NEAR(q[1].scaleY, 1.0f + 5 * 2.0f / 15, 1e-5f);
    EXPECT_TRUE(q[0].flipHorizontal);
    EXPECT_FALSE(q[1].flipHorizontal);
    for (const auto& record : q) {
        EXPECT_EQ(record.blendMode, llib::dxt::DirectGraphics::BLEND_ADD);
    }
    // Emptied first, so that a quad from the spark without a picture would stand out.
    graphics.quadQueue.clear();
    ExpandEffect bare;
    EXPECT_FALSE(bare.draw(graphics));
    EXPECT_TRUE(graphics.quadQueue.empty()) << "no picture, nothing drawn";
}

// Asking isFinished also changes the tackle: the first call clears BLINKING and so makes it
// active. The end is a comparison of the whole flags value with REMOVED, so one more bit, such as
// WALKING, keeps it alive.
TEST(Tackle, ActiveAfterItsFirstUpdateFinishedOnlyWhenExactlyRemoved) {
    Tackle tackle;
    EXPECT_TRUE(tackle.piercing);
    EXPECT_EQ(tackle.flags, BLINKING);
    EXPECT_FALSE(tackle.isFinished());
    EXPECT_EQ(tackle.flags, 0);
    tackle.flags = REMOVED | WALKING;
    EXPECT_FALSE(tackle.isFinished());
    tackle.flags = REMOVED;
    EXPECT_TRUE(tackle.isFinished());
}

TEST(Tackle, ItsDestructorClearsTheMakersHandle) {
    Tackle* handle = nullptr;
    auto* tackle = new Tackle();
    // Stores the tackle in the maker's pointer and remembers where that pointer is, so the maker
    // learns of the deletion. The pointer must stay valid until the tackle is deleted or detached.
    tackle->attachHandle(&handle);
    EXPECT_EQ(handle, tackle);
    delete tackle;
    EXPECT_EQ(handle, nullptr);

    Tackle* released = nullptr;
    auto* other = new Tackle();
    other->attachHandle(&released);
    // A maker that goes away first has to call this, or the destructor would write to memory that
    // is no longer its own.
    other->detachHandle();
    released = nullptr;
    delete other; // must not write through the forgotten handle
    EXPECT_EQ(released, nullptr);
}

} // namespace
} // namespace objtest
