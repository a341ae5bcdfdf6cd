/*
 * Exercises the object manager by filling its public lists by hand and then running either a whole
 * frame or one pass alone, such as hits, pickups, body pushing or drawing. Fakes and recording
 * subclasses write their names into a shared trace, and the order of its entries proves the order
 * of steps, deletions and draws. Objects made with new are as a rule left to the manager once
 * listed. Scrolls kept on the stack are only lent, so they have to be off the list before they go
 * out of scope.
 */
#include "foundation/excp/Exception.h"
#include "foundation/util/VectorUtil.h"
#include "framework/graphics/DirectGraphics.h"
#include "game/action/attack/AttackEffect.h"
#include "game/action/item/Cherry.h"
#include "game/action/item/EvilSpirit.h"
#include "game/action/item/Scrolls.h"
#include "game/data/Setting.h"
#include "platform/graphics/DeviceFactory.h"
#include "tests/game/action/manager/ActionFixtures.h"

#include <gtest/gtest.h>

namespace suiryo::action::testing {
namespace {

using manager::ObjectManager;

// Gives a fake its manager, gravity scale and position; 2.0 is the scale the preload test below
// expects of real enemies. The fake is not listed here: the caller chooses the waiting or the
// active list, and holds the only pointer until then.
FakeEnemy* adopt(ObjectManager& m, FakeEnemy* e, std::int32_t x, std::int32_t y) {
    e->manager = &m;
    e->gravityScale = 2.0f;
    e->x = x;
    e->y = y;
    return e;
}

// Places an attack without listing it, so the caller must add it to the list that matches its
// kind. Tests that look only at lists and damage leave the trace out.
FakeAttack* attackAt(ObjectManager& m, std::int32_t kind, std::int32_t x, std::int32_t y,
                     Trace* trace = nullptr, const std::string& name = "attack") {
    auto* a = new FakeAttack(kind, trace, name);
    a->manager = &m;
    a->x = x;
    a->y = y;
    return a;
}

// All the fakes share one trace, so a single comparison covers the order across the lists as well
// as inside them: player, active enemies, player attacks, enemy attacks, then the hits.
TEST(ObjectManagerTest, OneFrameStepsEveryListThenRunsThePassesInOrder) {
    StageFixture f;
    Trace trace;
    f.manager.playerFactory = [&trace] { return new TracingKaya(&trace); };
    f.makePlayer();
    auto& m = f.manager;
    m.active_enemy.push_back(adopt(m, new FakeEnemy(&trace, "e1"), 300, 560));
    // Waiting just inside the activation margin: woken before the enemies step.
    m.enemy.push_back(adopt(m, new FakeEnemy(&trace, "e2"), 700, 560));
    // Far beyond the view: stays waiting and is never stepped.
    m.enemy.push_back(adopt(m, new FakeEnemy(&trace, "far"), 1500, 560));
    // The player's attack overlaps e1, so the hit pass follows the steps.
    m.attack_player.push_back(attackAt(m, obj::KIND_PLAYER_ATTACK, 300, 560, &trace, "pa"));
    m.attack_enemy.push_back(attackAt(m, obj::KIND_ENEMY_ATTACK, 100, 100, &trace, "ea"));
    // Forgets whatever was written while the scene was built, so that the comparison covers this
    // one frame.
    trace.clear();

    (void)f.frame(0);

    // An enemy thinks and steps before the next one does, so ai and step entries alternate. e2 is
    // here although it began the frame waiting, and the damage to e1 comes after both attacks have
    // stepped.
    const Trace expected{"player input", "player step", "e1 ai",   "e1 step",     "e2 ai",
                         "e2 step",      "pa step",     "ea step", "e1 damage 10"};
    EXPECT_EQ(trace, expected);
    // Only the far enemy is still waiting; e2 has changed lists and joined e1.
    EXPECT_EQ(m.enemy.size(), 1u);
    EXPECT_EQ(m.active_enemy.size(), 2u);
    EXPECT_TRUE(m.attack_player.empty()) << "a non-piercing attack is spent by its hit";
    ASSERT_EQ(m.attack_effect.size(), 1u);
    // Screen positions are set last, from the camera the player moved.
    EXPECT_EQ(m.active_enemy[0]->screenX, m.active_enemy[0]->x - f.view.scrollX);
    EXPECT_EQ(m.active_enemy[0]->screenY, m.active_enemy[0]->y - f.view.scrollY);
}

// The limits are inclusive and are measured on the box's left and top edges. Before the view they
// lie 100 away; beyond it they lie 100 plus the box's own 20 away. The last waking left edge is
// therefore 800 + 120 = 920, and the last waking top edge 600 + 120 = 720.
TEST(ObjectManagerTest, WaitingEnemiesWakeWithinTheMarginOfTheView) {
    struct Case {
        std::int32_t boxLeft; // the box's left edge relative to the view's left edge
        std::int32_t boxTop;  // its top edge relative to the view's top
        bool wakes;
    };
    // The fake's body box is 20 x 20 around its centre.
    const Case cases[] = {
        {-101, 100, false},          {-100, 100, true},       {800 + 100 + 20, 100, true},
        {800 + 121, 100, false},     {100, -100, true},       {100, -101, false},
        {100, 600 + 100 + 20, true}, {100, 600 + 121, false},
    };
    for (const Case& c : cases) {
        StageFixture f;
        auto& m = f.manager;
        f.view.scrollX = 200;
        f.view.scrollY = 0;
        // The case gives the box's edge but the enemy needs its centre, hence the added 10. A left
        // edge of -100 gives x = 200 - 100 + 10 = 110, a box from 100 to 120 that starts exactly
        // 100 left of the view.
        auto* e = adopt(m, new FakeEnemy(), 200 + c.boxLeft + 10, c.boxTop + 10);
        m.enemy.push_back(e);
        // Runs the waking pass alone, so no step can move the enemy before the lists are checked.
        m.activateEnemies();
        EXPECT_EQ(m.active_enemy.size(), c.wakes ? 1u : 0u) << c.boxLeft << "," << c.boxTop;
        EXPECT_EQ(m.enemy.size(), c.wakes ? 0u : 1u);
    }
}

// The attack overlaps both enemies, so only the piercing flag decides whether the second is hit
// too. List order, not distance, picks the victim: the second enemy stands nearer to the attack,
// yet the first is the one hit.
TEST(ObjectManagerTest, PlayerAttacksHitTheFirstEnemyUnlessTheyPierce) {
    for (bool piercing : {false, true}) {
        StageFixture f;
        f.makePlayer(100, 526);
        auto& m = f.manager;
        auto* first = adopt(m, new FakeEnemy(), 400, 300);
        auto* second = adopt(m, new FakeEnemy(), 405, 300);
        m.active_enemy = {first, second};
        auto* a = attackAt(m, obj::KIND_PLAYER_ATTACK, 410, 301);
        a->piercing = piercing;
        m.attack_player.push_back(a);

        m.checkAttackHits();

        // Exactly one hit, also for the piercing attack: within one pass it strikes an enemy once.
        // The amount, knock and stun are the fake attack's own values, handed on unchanged.
        ASSERT_EQ(first->hits.size(), 1u);
        EXPECT_EQ(first->hits[0].amount, 10);
        EXPECT_EQ(first->hits[0].knockX, 2);
        EXPECT_EQ(first->hits[0].knockY, -3);
        EXPECT_EQ(first->hits[0].stun, 7);
        EXPECT_EQ(second->hits.size(), piercing ? 1u : 0u);
        EXPECT_EQ(m.attack_player.size(), piercing ? 1u : 0u);
        // One spark per hit, midway between the attack and its victim.
        ASSERT_EQ(m.attack_effect.size(), piercing ? 2u : 1u);
        // Halves are taken of the distances' magnitudes: an odd one is
        // shortened toward the attack.
        EXPECT_EQ(m.attack_effect[0]->x, 405);
        // From 410 to 400 half the distance is 5, which gives x = 405. From 301 to 300 half of 1
        // is 0, so y stays at the attack's 301.
        EXPECT_EQ(m.attack_effect[0]->y, 301);
    }
}

// Attacks are tried in list order until one connects. A miss neither ends the pass nor uses up the
// attack, so the second one still gets its turn.
TEST(ObjectManagerTest, OnlyOneBlowReachesThePlayerInAFrame) {
    StageFixture f;
    auto& player = f.makePlayer();
    auto& m = f.manager;
    auto* first = attackAt(m, obj::KIND_ENEMY_ATTACK, player.x + 51, player.y + 14);
    auto* second = attackAt(m, obj::KIND_ENEMY_ATTACK, player.x, player.y);
    m.attack_enemy = {first, second};
    const std::int32_t life = player.life;

    m.checkAttackHits();

    EXPECT_EQ(player.life, life - 10) << "the first attack is out of reach, the second hits";
    EXPECT_EQ(m.attack_enemy.size(), 1u) << "and is spent";

    auto* third = attackAt(m, obj::KIND_ENEMY_ATTACK, player.x, player.y);
    auto* fourth = attackAt(m, obj::KIND_ENEMY_ATTACK, player.x, player.y);
    // The first attack survived its miss and can be listed again; the second was spent and must
    // not be touched any more. The fourth overlaps the player as well, so only the end of the pass
    // can spare it.
    m.attack_enemy = {first, third, fourth};
    // Replaces whatever flags the first blow left on the player, so that the next pass starts from
    // plain standing.
    player.flags = obj::STANDING;
    m.checkAttackHits();
    EXPECT_EQ(m.attack_enemy.size(), 2u) << "the pass ends after the first blow";
    // Index 0 still holds the attack that misses. The third was removed from between them, so the
    // fourth moves up to index 1.
    EXPECT_EQ(m.attack_enemy[1], fourth);
    EXPECT_EQ(player.life, life - 20);
}

// The cherry would bring 90 to 110, so the expected 100 shows the cap. Four scrolls are then taken
// in a single pass, which also covers removing entries from the list while it is walked.
TEST(ObjectManagerTest, HealingStopsAtMaximumLifeAndScrollsChangeTheProgress) {
    StageFixture f;
    auto& player = f.makePlayer();
    auto& m = f.manager;
    player.life = 90;
    auto* cherry = new item::Cherry(20);
    cherry->x = player.x;
    cherry->y = player.y;
    m.heal_item.push_back(cherry);
    // A blinking player still picks items up.
    player.flags |= obj::BLINKING;
    m.checkPickups();
    EXPECT_EQ(player.life, 100);
    EXPECT_TRUE(m.heal_item.empty());

    // These three live on the stack and outlast the pass, as a stage's scrolls do. The pickup has
    // to take them off the list without deleting them; their flags are read afterwards.
    item::RengeNoSho renge(1);
    item::TengeNoSho tenge;
    item::MitibikiNoSho mitibiki;
    // The casts give the braced list one element type; three different scroll classes could not be
    // deduced to a common one.
    for (item::SpecialItem* scroll :
         {static_cast<item::SpecialItem*>(&renge), static_cast<item::SpecialItem*>(&tenge),
          static_cast<item::SpecialItem*>(&mitibiki)}) {
        scroll->x = player.x;
        scroll->y = player.y;
        m.scrolls.push_back(scroll);
    }
    // A dropped scroll belongs to nobody else: the pickup deletes it.
    auto* dropped = new item::RengeNoSho(0);
    dropped->x = player.x;
    dropped->y = player.y;
    m.scrolls.push_back(dropped);

    m.checkPickups();

    EXPECT_TRUE(f.progress.hasSkillN);
    EXPECT_TRUE(f.progress.hasSkillJN);
    // Four scrolls were picked up, but just one id is recorded.
    EXPECT_EQ(f.progress.scrollIds, std::vector<std::int32_t>{352264});
    EXPECT_TRUE(m.scrolls.empty());
    EXPECT_EQ(renge.flags, obj::REMOVED) << "a stage's scroll stays with the stage, taken";
}

// The cherry lies right on the player, so only her death can stop the pickup. It must stay listed
// as well as leave her life at 0.
TEST(ObjectManagerTest, ADeadPlayerPicksNothingUp) {
    StageFixture f;
    auto& player = f.makePlayer();
    auto& m = f.manager;
    player.life = 0;
    player.die();
    auto* cherry = new item::Cherry(20);
    cherry->x = player.x;
    cherry->y = player.y;
    m.heal_item.push_back(cherry);
    m.checkPickups();
    EXPECT_EQ(player.life, 0);
    EXPECT_EQ(m.heal_item.size(), 1u);
}

// The gravity levels decide who gives way, and the side on which the mover already stands decides
// the direction. The mover ends edge to edge with the other body.
TEST(ObjectManagerTest, BodiesArePushedApartTheLighterOneMoving) {
    StageFixture f;
    auto& player = f.makePlayer(400, 300);
    auto& m = f.manager;
    player.flags = obj::STANDING;
    // Kaya (level 5) against a heavier enemy: she is moved out to its left.
    auto* dead = adopt(m, new FakeEnemy(), 410, 300);
    // Shares the heavy enemy's position and comes first in the list, so a push from it would be
    // applied before the heavy one is looked at.
    dead->dying = true;
    auto* heavy = adopt(m, new FakeEnemy(), 410, 300);
    heavy->gravityLevel = 11;
    m.active_enemy = {dead, heavy};
    m.pushBodies();
    // Kaya's body box faces right: dx 0, -14..14; the enemy's -10..10.
    EXPECT_EQ(player.x, 410 - 10 - 14);
    EXPECT_EQ(dead->x, 410) << "a dead enemy pushes nobody";

    // A lighter enemy is moved instead.
    player.x = 400;
    // Its centre is left of Kaya's, so it leaves to the left: her left edge is 400 - 14 = 386, and
    // its own half width of 10 puts it at 376.
    auto* light = adopt(m, new FakeEnemy(), 390, 300);
    light->gravityLevel = 2;
    m.active_enemy = {light};
    m.pushBodies();
    EXPECT_EQ(player.x, 400);
    EXPECT_EQ(light->x, 400 - 14 - 10);
    llib::util::deleteAll(m.active_enemy);
    // Assigning a new list above dropped these two from the manager, so they are deleted by hand.
    delete dead;
    delete heavy;
}

TEST(ObjectManagerTest, AHeavyEnemyNeverPushesThePlayerOutOfTheMap) {
    // The map's edges hold no move event: a mud man rising under Kaya at an
    // edge must not shove her past it, where no floor is and she would fall
    // out of the map.
    struct Case {
        std::int32_t playerX, enemyX, expectedX;
    };
    // Kaya's body box: -14..14; the enemy's -10..10; the map is 1600 wide.
    for (const Case c : {Case{5, 10, 14}, Case{1595, 1590, 1600 - 1 - 14}}) {
        StageFixture f;
        auto& player = f.makePlayer(c.playerX, 526);
        player.flags = obj::STANDING;
        auto* heavy = adopt(f.manager, new FakeEnemy(), c.enemyX, 526);
        heavy->gravityLevel = 11;
        heavy->noGravity = true;
        f.manager.active_enemy = {heavy};
        // Without the limit she would land at 10 - 24 = -14 or at 1590 + 24 = 1614. Held inside
        // the map, her box spans 0 to 28 on the left and 1571 to 1599 on the right, the last pixel
        // column being 1599.
        f.manager.pushBodies();
        EXPECT_EQ(player.x, c.expectedX) << "pushed from " << c.playerX;
        // At the edge her box still overlaps the enemy's, so later frames can push her again. Two
        // seconds' worth of idle frames at sixty a second would give a fall time to show.
        f.frames(0, 120);
        EXPECT_FALSE(player.isDead()) << "pushed from " << c.playerX;
        EXPECT_EQ(player.y, 526) << "still on the floor, pushed from " << c.playerX;
    }
}

// The refused ids lie just outside 1 to 7, which agrees with the seven enemies the preload makes.
// No stage or player is needed for either.
TEST(ObjectManagerTest, EnemyIdsOutsideTheTableAreRefused) {
    ObjectManager m;
    for (std::int32_t id : {0, 8, -1}) {
        try {
            (void)m.createEnemy(id);
            // Reached only when no exception was thrown; the catch alone would let an accepted id
            // pass unnoticed.
            ADD_FAILURE() << id;
        } catch (const llib::excp::IllegalArgumentException& e) {
            EXPECT_EQ(e.getMessage(), llib::LString(u"不正な敵IDが指定されました。"));
        }
    }
    m.preloadEnemies();
    ASSERT_EQ(m.all_enemy.size(), 7u);
    for (enemy::Enemy* e : m.all_enemy) {
        EXPECT_EQ(e->manager, &m);
        EXPECT_FLOAT_EQ(e->gravityScale, 2.0f);
    }
}

TEST(ObjectManagerTest, FallingBelowTheMapEndsTheUpdate) {
    StageFixture f;
    auto& player = f.makePlayer();
    player.y = f.stage.currentMap->pixelHeight - 1;
    player.flags = obj::AIRBORNE;
    player.vy = 0.0f;
    // Takes away the floor cell under her centre in the bottom row, so that she falls on instead
    // of landing. The map is 19 rows high, so row 18 is the last.
    f.stage.currentMap->asibaLayer->setCell(player.x / 32, 18, 0);
    bool ended = false;
    std::int32_t lastY = 0;
    for (int i = 0; i < 60 && !ended; ++i) {
        // Keeps her height from before the update. Comparing it with the height afterwards pins
        // the end to the exact frame in which she leaves: on a map 608 high, the first y of at
        // least 736.
        lastY = player.y;
        ended = f.manager.update(nullptr);
    }
    EXPECT_TRUE(ended);
    // Gone once its picture's cell (128 high) is below the map, not before.
    EXPECT_LT(lastY - 128, f.stage.currentMap->pixelHeight);
    EXPECT_GE(player.y - 128, f.stage.currentMap->pixelHeight);
    EXPECT_EQ(player.life, 0);
    EXPECT_TRUE(player.isDead());
}

TEST(ObjectManagerTest, DownAndJumpDropThroughAOneWayFloorOnly) {
    for (std::int32_t floor : {1, 2}) {
        StageFixture f(50, floor);
        auto& player = f.makePlayer();
        ASSERT_EQ(player.y, 526) << "standing on the floor at 576";
        (void)f.frame(2 | 32);
        // Both floors get the same buttons. Kind 1 lets her through within this one frame and
        // leaves her airborne; kind 2 keeps her standing where she was.
        if (floor == 1) {
            EXPECT_GT(player.y, 526);
            EXPECT_NE(player.flags & obj::AIRBORNE, 0);
        } else {
            EXPECT_EQ(player.y, 526);
            EXPECT_NE(player.flags & obj::STANDING, 0);
        }
    }
    // An unreadable device (-1) holds no button.
    StageFixture f(50, 1);
    auto& player = f.makePlayer();
    (void)f.frame(-1);
    // Read as a button mask, -1 has every bit set, down and jump included, and would drop her
    // through this one-way floor.
    EXPECT_EQ(player.y, 526);
}

TEST(ObjectManagerTest, CameraFollowsThePlayerWithinTheMap) {
    // An odd view width: the player facing right stands at 400 from the
    // view's left edge, facing left at 401.
    struct Case {
        std::int32_t x;
        bool facingRight;
        std::int32_t scrollX;
    };
    // Facing left at 1000 gives 1000 - 401 = 599. At 100 the result would be negative and is held
    // at 0; at 1590 it would be 1190 and is held at the map's width less the view's, 799.
    const Case cases[] = {
        {1000, true, 600}, {1000, false, 599}, {100, false, 0}, {1590, true, 1600 - 801}};
    StageFixture f(50);
    f.view.viewWidth = 801;
    auto& player = f.makePlayer(1000, 526);
    for (const Case& c : cases) {
        player.x = c.x;
        player.facingRight = c.facingRight;
        f.manager.followCamera();
        EXPECT_EQ(f.view.scrollX, c.scrollX) << c.x << (c.facingRight ? " right" : " left");
        // The map keeps a scroll of its own for drawing, which has to follow the view's.
        EXPECT_EQ(f.stage.currentMap->scrollX, c.scrollX);
    }
    EXPECT_EQ(f.view.scrollY, 8) << "a 608-pixel map clamps the view to 8";
    EXPECT_EQ(f.manager.clampCameraY(100, 608), 0);
    EXPECT_EQ(f.manager.clampCameraY(-1, 608), 8);
    // Away from the limits the view is centred on the given y: 500 less half of 600 is 200.
    EXPECT_EQ(f.manager.clampCameraY(500, 2000), 200);
}

// The view spans 100 to 900 across and 50 to 650 down. With 100 added on every side the limits are
// 0 to 1000 and -50 to 750, both ends included.
TEST(ObjectManagerTest, OnScreenIncludesTheMarginAndTheCellSize) {
    StageFixture f;
    f.view.scrollX = 100;
    f.view.scrollY = 50;
    FakeAttack a(obj::KIND_PLAYER_ATTACK);
    const std::pair<std::pair<std::int32_t, std::int32_t>, bool> cases[] = {
        {{0, 100}, true},   {{-1, 100}, false},  {{1000, 100}, true}, {{1001, 100}, false},
        {{300, -50}, true}, {{300, -51}, false}, {{300, 750}, true},  {{300, 751}, false},
    };
    for (const auto& [position, inside] : cases) {
        a.x = position.first;
        a.y = position.second;
        EXPECT_EQ(f.manager.isOnScreen(a), inside) << a.x << "," << a.y;
    }
}

// The counts of all active enemies are added to a running total kept in the manager, provided at
// least one enemy is in the hit state. Otherwise the total falls back to 0.
TEST(ObjectManagerTest, ComboCountsHitsWhileAnEnemyIsHit) {
    ObjectManager m;
    auto* a = new FakeEnemy();
    auto* b = new FakeEnemy();
    m.active_enemy = {a, b};
    a->hitCount = 2;
    b->hitCount = 1;
    EXPECT_EQ(m.sumCombo(), 0) << "nobody is hit: the combo is over";
    a->flags = obj::HIT;
    // 2 + 1: the earlier call left the counts alone, and b counts although only a is in the hit
    // state.
    EXPECT_EQ(m.sumCombo(), 3);
    EXPECT_EQ(a->hitCount, 0);
    b->hitCount = 1;
    // Adding clears the counts, so only b's new hit comes on top of the 3.
    EXPECT_EQ(m.sumCombo(), 4);
    a->flags = 0;
    EXPECT_EQ(m.sumCombo(), 0);
}

// Objects that write their name into a trace when they are deleted.
template <typename Base> class Recorded final : public Base {
public:
    // Passes the remaining arguments on to the base. Inside the initialisers, trace and name mean
    // the parameters, which hide the members of the same name.
    template <typename... Args>
    Recorded(Trace& trace, std::string name, Args&&... args)
        : Base(std::forward<Args>(args)...), trace(trace), name(std::move(name)) {}
    // The lists delete through base pointers, so this entry depends on the base having a virtual
    // destructor; override would not compile without one.
    ~Recorded() override { trace.push_back(name); }
    Trace& trace;
    std::string name;
};

// The least that makes an effect usable as a base for the recording classes. The tests that use it
// run no frame, so the answer of step has no part in them.
class PlainEffect : public attack::AttackEffect {
public:
    bool step() override { return false; }
};

TEST(ObjectManagerTest, ClearingDeletesEnemiesFirstAndOnlyDroppedScrolls) {
    StageFixture f;
    auto& m = f.manager;
    Trace deleted;
    // Built with 1 it counts as the stage's own, and clearing may only unlist it. The one built
    // with 0 counts as dropped and is made with new, because clearing deletes it.
    item::RengeNoSho placed(1);
    m.scrolls.push_back(&placed);
    m.scrolls.push_back(new item::RengeNoSho(0));
    // Each list holds its object in the reverse of the deleting order.
    m.sprits.push_back(new item::EvilSpirit(10));
    m.heal_item.push_back(new item::Cherry());
    m.attack_effect.push_back(new Recorded<PlainEffect>(deleted, "effect"));
    m.attack_enemy.push_back(
        new Recorded<attack::AttackObject>(deleted, "enemy attack", obj::KIND_ENEMY_ATTACK));
    m.attack_player.push_back(
        new Recorded<attack::AttackObject>(deleted, "player attack", obj::KIND_PLAYER_ATTACK));
    m.active_enemy.push_back(new Recorded<FakeEnemy>(deleted, "active enemy"));
    m.enemy.push_back(new Recorded<FakeEnemy>(deleted, "waiting enemy"));
    m.clearObjects();
    EXPECT_EQ(deleted,
              (Trace{"waiting enemy", "active enemy", "player attack", "enemy attack", "effect"}));
    EXPECT_TRUE(m.enemy.empty() && m.active_enemy.empty() && m.attack_enemy.empty());
    EXPECT_TRUE(m.attack_player.empty() && m.attack_effect.empty());
    EXPECT_TRUE(m.heal_item.empty() && m.sprits.empty() && m.scrolls.empty());
    // Reads the placed scroll after the clear, to show that it was left as it was.
    EXPECT_EQ(placed.value, 1);
}

// Active and waiting enemies start at the same place, so the shift alone can part them. The
// receiver's x is noted beforehand because it must come out unchanged.
TEST(ObjectManagerTest, ShiftingTheWorldMovesEverythingButTheWaitingAndTheReceiver) {
    StageFixture f;
    auto& player = f.makePlayer();
    auto& m = f.manager;
    auto* active = adopt(m, new FakeEnemy(), 100, 100);
    auto* waiting = adopt(m, new FakeEnemy(), 100, 100);
    m.active_enemy.push_back(active);
    m.enemy.push_back(waiting);
    auto* cherry = new item::Cherry();
    m.heal_item.push_back(cherry);
    auto* spirit = new item::EvilSpirit(10);
    m.sprits.push_back(spirit);
    auto* attack = attackAt(m, obj::KIND_ENEMY_ATTACK, 50, 50);
    m.attack_enemy.push_back(attack);
    auto* own = attackAt(m, obj::KIND_PLAYER_ATTACK, 60, 60);
    m.attack_player.push_back(own);
    auto* spark = new attack::ExpandEffect();
    spark->x = 70;
    spark->y = 70;
    m.attack_effect.push_back(spark);
    item::RengeNoSho scroll(1);
    scroll.x = 80;
    scroll.y = 80;
    m.scrolls.push_back(&scroll);
    const std::int32_t px = player.x;
    const std::int32_t rx = m.spiritReceiver->x;
    m.shiftWorld(-30, 4);
    EXPECT_EQ(player.x, px - 30);
    EXPECT_EQ(active->x, 70);
    // Screen positions shift along with the map positions at once, without waiting for the camera:
    // 0 + 4.
    EXPECT_EQ(active->screenY, 4);
    EXPECT_EQ(waiting->x, 100);
    EXPECT_EQ(cherry->x, -30);
    EXPECT_EQ(spirit->y, 4);
    EXPECT_EQ(attack->x, 20);
    EXPECT_EQ(own->x, 30);
    EXPECT_EQ(own->screenY, 4);
    EXPECT_EQ(spark->x, 40);
    EXPECT_EQ(spark->y, 74);
    EXPECT_EQ(spark->screenX, -30);
    EXPECT_EQ(scroll.x, 50);
    EXPECT_EQ(m.spiritReceiver->x, rx);
    // The scroll is destroyed before the fixture, so the list must let go of it first.
    m.scrolls.clear();
}

// Objects that write their name into a trace when they are drawn.
template <typename Base> class Drawing : public Base {
public:
    template <typename... Args>
    Drawing(Trace& trace, std::string name, Args&&... args)
        : Base(std::forward<Args>(args)...), trace(trace), name(std::move(name)) {}
    // Replaces the base's drawing altogether: no picture is needed, and these objects queue
    // nothing.
    bool draw(obj::DirectGraphics&) override {
        trace.push_back(name);
        return true;
    }
    Trace& trace;
    std::string name;
};

class PlainItem : public item::Item {
public:
    llib::LString imageName() const override { return u"item"; }
};

class PlainScroll : public item::SpecialItem {
public:
    PlainScroll() : item::SpecialItem(item::SpecialItem::MITIBIKI_NO_SHO) {}
    llib::LString imageName() const override { return u"scroll"; }
};

// The waiting enemy is absent from the expected trace, since only active enemies are drawn. The
// receiver has no tracing class, so its place is read from the quad queue instead.
TEST(ObjectManagerTest, LaterListsAreDrawnOnTopAndTheReceiverLast) {
    auto device = platform::gfx::SoftwareDeviceFactory().create({});
    llib::dxt::DirectGraphics graphics(device.get());
    StageFixture f;
    Trace drawn;
    f.manager.playerFactory = [&drawn] { return new Drawing<player::Kaya>(drawn, "player"); };
    f.makePlayer();
    auto& m = f.manager;
    Drawing<PlainScroll> scroll(drawn, "scroll");
    // Each list gets its object in the reverse of the drawing order.
    m.scrolls.push_back(&scroll);
    m.heal_item.push_back(new Drawing<PlainItem>(drawn, "item"));
    m.attack_effect.push_back(new Drawing<PlainEffect>(drawn, "effect"));
    m.attack_enemy.push_back(
        new Drawing<attack::AttackObject>(drawn, "enemy attack", obj::KIND_ENEMY_ATTACK));
    m.attack_player.push_back(
        new Drawing<attack::AttackObject>(drawn, "player attack", obj::KIND_PLAYER_ATTACK));
    m.active_enemy.push_back(new Drawing<FakeEnemy>(drawn, "enemy"));
    m.enemy.push_back(new Drawing<FakeEnemy>(drawn, "waiting"));
    m.spiritReceiver->flags = obj::SOAKING;
    m.spiritReceiver->pieceTexture = fakePicture(1, 32);
    // Starts from the opposite setting, so that the check after the draw proves the manager
    // switches centring on itself.
    graphics.centred = false;
    m.draw(graphics);
    EXPECT_TRUE(graphics.centred);
    EXPECT_EQ(drawn, (Trace{"player", "enemy", "player attack", "enemy attack", "effect", "item",
                            "scroll"}));
    // The receiver's piece is the last quad queued.
    ASSERT_FALSE(graphics.quadQueue.empty());
    EXPECT_EQ(graphics.quadQueue.back().blendMode, llib::dxt::DirectGraphics::BLEND_ADD);
    EXPECT_EQ(graphics.quadQueue.back().x, static_cast<float>(m.spiritReceiver->screenX));
    graphics.quadQueue.clear();
    m.scrolls.clear();
}

// The swapped settings make each button do the other's work. Down with the default jump button now
// leaves her on the one-way floor, which rules out a fixed jump bit.
TEST(ObjectManagerTest, DroppingThroughTakesTheSettingsJumpButton) {
    struct Case {
        std::int32_t held;
        bool drops;
    };
    // Jump moved to the attack button's bit and attack to jump's.
    for (const Case c : {Case{kDown | kAttack, true}, Case{kDown | kJump, false}}) {
        StageFixture f(50, 1);
        Setting setting;
        setting.jump = kAttack;
        setting.attack = kJump;
        f.manager.setting = &setting;
        auto& player = f.makePlayer();
        (void)f.frame(c.held);
        EXPECT_EQ(player.y > 526, c.drops) << c.held;
        // The setting goes out of scope before the fixture does, so the manager must not keep
        // pointing at it.
        f.manager.setting = nullptr;
    }
}

} // namespace
} // namespace suiryo::action::testing
