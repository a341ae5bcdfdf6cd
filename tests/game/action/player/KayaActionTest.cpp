#include "game/action/attack/Renshougeki.h"
#include "game/action/attack/Slash.h"
#include "sound/ISound.h"
#include "tests/game/action/manager/ActionFixtures.h"

#include <gtest/gtest.h>

namespace suiryo::action::testing {
namespace {

// The slashes made in this frame: ticked once by the manager already, so
// one with no delay has started and one with a delay has counted one.
std::vector<attack::Slash*> newSlashes(manager::ObjectManager& m) {
    std::vector<attack::Slash*> found;
    for (attack::AttackObject* a : m.attack_player) {
        auto* slash = dynamic_cast<attack::Slash*>(a);
        if (slash == nullptr) {
            continue;
        }
        const bool fresh = slash->delay == 0 ? slash->started && slash->activeFrames == 1
                                             : !slash->started && slash->counter == 1;
        if (fresh) {
            found.push_back(slash);
        }
    }
    return found;
}

// Whether an attack shows the given spark picture: each attack draws it
// through a holder of its own on the same texture.
bool showsSpark(const attack::AttackObject* attack, const obj::TextureHolder* picture) {
    return attack->spark != nullptr && picture != nullptr &&
           attack->spark->texture == picture->texture;
}

// Frames until the current attack animation stops on its last cell.
int waitForFrozenAnimation(StageFixture& f) {
    int frames = 0;
    while (f.kaya().animating && frames < 100) {
        (void)f.frame(0);
        ++frames;
    }
    return frames;
}

TEST(KayaActionTest, TheGroundComboSpawnsEachHitOfItsTable) {
    struct Row {
        std::int32_t reach, dy, halfWidth, halfHeight, damage, knockX, knockY, stun, push;
    };
    const Row rows[] = {
        {25, 2, 36, 47, 10, 1, -1, 1, 0},
        {37, -13, 26, 42, 10, 1, -5, 1, 5},
        {25, -10, 36, 50, 15, 5, -1, 10, 10},
    };
    StageFixture f;
    auto& kaya = (f.makePlayer(), f.kaya());
    for (const Row& row : rows) {
        const std::int32_t x = kaya.x;
        const std::int32_t y = kaya.y;
        (void)f.frame(kAttack);
        const auto made = newSlashes(f.manager);
        ASSERT_EQ(made.size(), 1u) << row.damage;
        const attack::Slash& s = *made[0];
        // Facing right: in front by the reach, from the body box's centre.
        EXPECT_EQ(s.x, x + row.reach);
        EXPECT_EQ(s.y, y + 15 + row.dy);
        EXPECT_EQ(s.damage, row.damage);
        EXPECT_EQ(s.knockX, row.knockX);
        EXPECT_EQ(s.knockY, row.knockY);
        EXPECT_EQ(s.stun, row.stun);
        EXPECT_EQ(s.delay, 5);
        EXPECT_EQ(s.kind, obj::KIND_PLAYER_ATTACK);
        EXPECT_NE(s.flags & obj::BLINKING, 0) << "inactive until its delay has passed";
        EXPECT_TRUE(s.facingRight);
        ASSERT_EQ(s.hitBoxes.size(), 1u);
        EXPECT_EQ(s.hitBoxes[0], (obj::HitBox{0, 0, -row.halfWidth, row.halfWidth, -row.halfHeight,
                                              row.halfHeight}));
        EXPECT_EQ(kaya.x - x, row.push) << "the push moves her in that frame";
        EXPECT_NE(kaya.flags & obj::ATTACKING, 0);
        // A press while the hit's animation runs is lost.
        (void)f.frame(0);
        (void)f.frame(kAttack);
        EXPECT_TRUE(newSlashes(f.manager).empty());
        // The animation: four cells of five frames, then it stays on its last.
        EXPECT_LT(waitForFrozenAnimation(f), 25);
    }
    // The level allows three hits: a fourth press starts nothing.
    (void)f.frame(kAttack);
    EXPECT_TRUE(newSlashes(f.manager).empty());
    EXPECT_EQ(kaya.attackCounts[0], 3);
    // The chain ends 30 frames after the last animation ended.
    f.frames(0, 31);
    EXPECT_EQ(kaya.attackCounts[0], 0);
    EXPECT_EQ(kaya.flags & obj::ATTACKING, 0);
    const std::int32_t x = kaya.x;
    (void)f.frame(kAttack);
    const auto again = newSlashes(f.manager);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->x, x + 25) << "the first hit again";
}

TEST(KayaActionTest, LiberationRaisesEverySlashByTheTruncatedFactor) {
    StageFixture f;
    auto& kaya = (f.makePlayer(), f.kaya());
    const std::pair<std::int32_t, std::int32_t> cases[] = {{10, 12}, {15, 19}, {20, 25},
                                                           {3, 3},   {4, 5},   {1000, 1299}};
    for (const auto& [plain, liberated] : cases) {
        kaya.flags = obj::STANDING;
        EXPECT_EQ(kaya.slashDamage(plain), plain);
        kaya.flags = obj::STANDING | obj::LIBERATED;
        EXPECT_EQ(kaya.slashDamage(plain), liberated) << plain;
    }
    (void)f.frame(kAttack);
    ASSERT_EQ(newSlashes(f.manager).size(), 1u);
    EXPECT_EQ(newSlashes(f.manager)[0]->damage, 12);
}

TEST(KayaActionTest, SkillNCostsTwentyPointsWhichRefillAfterTwentyTicks) {
    StageFixture f;
    auto& kaya = (f.makePlayer(), f.kaya());
    f.progress.hasSkillN = true;
    kaya.skillPoints = 19;
    (void)f.frame(kSkill);
    EXPECT_EQ(kaya.flags & obj::SKILL, 0);
    EXPECT_TRUE(f.manager.attack_player.empty());
    EXPECT_EQ(kaya.skillId, player::SKILL_NONE);

    (void)f.frame(0);
    kaya.skillPoints = 20;
    (void)f.frame(kSkill);
    EXPECT_NE(kaya.flags & obj::SKILL, 0);
    EXPECT_EQ(kaya.skillId, player::SKILL_N);
    EXPECT_EQ(kaya.skillPoints, 0);
    ASSERT_EQ(f.manager.attack_player.size(), 2u);
    auto* slash = dynamic_cast<attack::Slash*>(f.manager.attack_player[0]);
    auto* wave = dynamic_cast<attack::Renshougeki*>(f.manager.attack_player[1]);
    ASSERT_NE(slash, nullptr);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(slash->damage, 20);
    EXPECT_EQ(slash->x, kaya.x + 25);
    EXPECT_EQ(wave->damage, 50);
    EXPECT_FALSE(wave->piercing);
    EXPECT_EQ(wave->knockX, 0);
    EXPECT_EQ(wave->knockY, -1);
    EXPECT_TRUE(wave->facingRight);
    // Twenty ticks of five frames pass before the first point comes back,
    // then one every five frames.
    f.frames(0, 94);
    EXPECT_EQ(kaya.skillPoints, 0);
    f.frames(0, 5);
    EXPECT_EQ(kaya.skillPoints, 1);
    f.frames(0, 5);
    EXPECT_EQ(kaya.skillPoints, 2);
}

TEST(KayaActionTest, SkillFPiercesAndSkillsCostNothingWhileLiberated) {
    StageFixture f;
    auto& kaya = (f.makePlayer(), f.kaya());
    f.progress.hasSkillF = true;
    kaya.flags |= obj::LIBERATED;
    kaya.skillPoints = 0;
    (void)f.frame(kSkill | kRight);
    EXPECT_EQ(kaya.skillId, player::SKILL_F);
    ASSERT_EQ(f.manager.attack_player.size(), 2u);
    EXPECT_EQ(f.manager.attack_player[0]->damage, 1299);
    EXPECT_TRUE(f.manager.attack_player[1]->piercing);
    EXPECT_EQ(kaya.skillPoints, 0);
}

TEST(KayaActionTest, LockedDirectionSkillsFallBackToSkillN) {
    StageFixture f;
    auto& kaya = (f.makePlayer(), f.kaya());
    f.progress.hasSkillN = true;
    (void)f.frame(kSkill | kRight);
    EXPECT_EQ(kaya.skillId, player::SKILL_N);
}

TEST(KayaActionTest, TheDashSlashSlidesSlowerEveryThreeFramesAndCutsEveryTen) {
    StageFixture f;
    auto& kaya = (f.makePlayer(), f.kaya());
    f.frames(kRight, 2);
    f.frames(0, 2);
    (void)f.frame(kRight);
    ASSERT_NE(kaya.flags & obj::DASHING, 0);
    std::vector<std::int32_t> moves;
    std::vector<int> cutFrames;
    // Reach and half width of each cut: 68 and 84 for the first, then
    // trunc(d / 2) + 23 and trunc(d / 2) + 39 with d 14 at 10 and 8 at 20.
    std::vector<std::pair<std::int32_t, std::int32_t>> reaches;
    for (int frame = 1; frame <= 20; ++frame) {
        const std::int32_t x = kaya.x;
        const std::int32_t y = kaya.y;
        (void)f.frame(frame == 1 ? kRight | kAttack : kRight);
        moves.push_back(kaya.x - x);
        for (attack::Slash* s : newSlashes(f.manager)) {
            cutFrames.push_back(frame);
            reaches.emplace_back(s->x - x, s->hitBoxes.at(0).right);
            EXPECT_EQ(s->delay, 0);
            EXPECT_EQ(s->damage, frame == 1 ? 4 : 3);
            EXPECT_EQ(s->y - y, 15 - 6);
            EXPECT_EQ(s->hitBoxes[0],
                      (obj::HitBox{0, 0, -s->hitBoxes[0].right, s->hitBoxes[0].right, -38, 38}));
            EXPECT_EQ(s->knockX, 1);
            EXPECT_EQ(s->knockY, 0);
            EXPECT_EQ(s->stun, 10);
            EXPECT_TRUE(showsSpark(s, kaya.sparkSlashDash.get()));
        }
        if (frame == 1) {
            EXPECT_NE(kaya.flags & obj::DASH_SLASH, 0);
            EXPECT_EQ(kaya.flags & obj::DASHING, 0);
        }
    }
    // The slide moves on the even counts only (the ground step stops her in
    // between), at 2 x (10 - trunc(count / 3)).
    const std::vector<std::int32_t> expected{20, 20, 0, 18, 0, 18, 0, 16, 0, 14,
                                             0,  14, 0, 12, 0, 10, 0, 10, 0, 8};
    EXPECT_EQ(moves, expected);
    EXPECT_EQ(cutFrames, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(reaches,
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{68, 84}, {30, 46}, {27, 43}}));
}

TEST(KayaActionTest, TwoAirAttacksPerJump) {
    StageFixture f;
    auto& kaya = (f.makePlayer(), f.kaya());
    f.frames(kJump, 6);
    std::vector<std::int32_t> damages;
    for (int press = 0; press < 3; ++press) {
        (void)f.frame(kJump | kAttack);
        for (attack::Slash* s : newSlashes(f.manager)) {
            damages.push_back(s->damage);
        }
        (void)f.frame(kJump);
    }
    EXPECT_EQ(damages, (std::vector<std::int32_t>{15, 20}));
    EXPECT_EQ(kaya.attackCounts[1], 3);
}

TEST(KayaActionTest, SkillJNCutsOnItsScheduleWhileItHovers) {
    StageFixture f;
    auto& kaya = (f.makePlayer(), f.kaya());
    f.progress.hasSkillJN = true;
    f.frames(kJump, 6);
    (void)f.frame(kJump | kSkill);
    ASSERT_EQ(kaya.skillId, player::SKILL_JN);
    EXPECT_EQ(kaya.skillPoints, 70);
    EXPECT_TRUE(kaya.noGravity) << "the hover";
    // Each cut: its frame, reach, dy, half width and height, damage, knockY
    // and whether it shows the rising spark; all knock toward the victim's
    // facing (-1) and stun for the victim's own length.
    struct Cut {
        int frame;
        std::int32_t reach, dy, halfWidth, halfHeight, damage, knockY;
        bool rising;
        bool operator==(const Cut&) const = default;
    };
    std::vector<Cut> cuts;
    const auto record = [&](int frame, std::int32_t x, std::int32_t y) {
        for (attack::Slash* s : newSlashes(f.manager)) {
            const obj::HitBox& box = s->hitBoxes.at(0);
            cuts.push_back({frame, s->x - x, s->y - y - 15, box.right, box.bottom, s->damage,
                            s->knockY, showsSpark(s, kaya.sparkSlashR.get())});
            EXPECT_EQ(s->knockX, -1) << frame;
            EXPECT_EQ(s->stun, -1) << frame;
            EXPECT_EQ(box.left, -box.right) << frame;
            EXPECT_EQ(box.top, -box.bottom) << frame;
            EXPECT_TRUE(showsSpark(s, kaya.sparkSlash.get()) || showsSpark(s, kaya.sparkSlashR.get()));
        }
    };
    record(0, kaya.x, kaya.y);
    for (int frame = 1; frame <= 54; ++frame) {
        const std::int32_t x = kaya.x;
        const std::int32_t y = kaya.y;
        (void)f.frame(kJump);
        record(frame, x, y);
    }
    ASSERT_EQ(cuts.size(), 5u);
    EXPECT_EQ(cuts[1], (Cut{15, 25, -5, 39, 35, 10, -4, false}));
    EXPECT_EQ(cuts[2], (Cut{27, 30, -10, 45, 20, 20, -4, false}));
    EXPECT_EQ(cuts[3], (Cut{45, 0, -15, 65, 10, 20, -2, true}));
    EXPECT_EQ(cuts[4], (Cut{48, 0, -15, 65, 10, 20, 0, true}));
    EXPECT_EQ(cuts[0].halfHeight, 45);
    EXPECT_EQ(cuts[0].damage, 10);
    EXPECT_EQ(kaya.skillId, player::SKILL_NONE) << "ended at 54";
    EXPECT_FALSE(kaya.noGravity);
    EXPECT_EQ(kaya.floatStepY, 0);
}

// Kaya jumps from a plank and uses the air skill at every moment of the
// jump: she comes down on the plank each time. The skill's animation ends
// her fall in the air, and when that happened in the very step that brought
// her over the plank's top she stood a pixel inside it and dropped through
// to the floor.
TEST(KayaActionTest, TheAirSkillEndsOnThePlankItWasUsedAbove) {
    constexpr std::int32_t kPlankRow = 9;
    for (int skillAt = 1; skillAt <= 40; ++skillAt) {
        StageFixture f;
        for (std::int32_t c = 8; c < 18; ++c) {
            f.stage.currentMap->asibaLayer->setCell(c, kPlankRow, 1);
        }
        auto& kaya = (f.makePlayer(400, kPlankRow * 32 - 50), f.kaya());
        const std::int32_t onPlank = kaya.y;
        f.progress.hasSkillJN = true;
        f.frames(kJump, skillAt);
        (void)f.frame(kJump | kSkill);
        f.frames(0, 150);
        EXPECT_EQ(kaya.y, onPlank) << "the skill started " << skillAt << " frames into the jump";
        EXPECT_NE(kaya.flags & obj::STANDING, 0) << skillAt;
    }
}

// Counts the calls the hit makes on its sound.
class CountingSound final : public llib::sound::AbstractSound {
public:
    bool read(llib::sound::LDirectAudio*, const char16_t*, std::uint32_t) override { return true; }
    bool read(llib::sound::LDirectAudio*, const char*, std::uint32_t) override { return true; }
    bool isPlaying() override { return false; }
    void setVolume(std::int32_t) override {}
    void setPan(std::int32_t) override {}
    bool play(bool) override {
        ++plays;
        return true;
    }
    bool pause() override {
        ++pauses;
        return true;
    }
    bool stop() override { return true; }
    void release() override {}
    int plays = 0;
    int pauses = 0;
};

// Z goes down (bit 0x10): the first hit's slash waits five updates, hits the
// enemy in front in the sixth, shows its spark midway, plays its sound and
// is spent.
TEST(KayaActionTest, TheRoadOfOneKeyPress) {
    StageFixture f;
    auto& kaya = (f.makePlayer(), f.kaya());
    CountingSound zan1;
    kaya.slashSounds[0] = &zan1;
    auto* enemy = new FakeEnemy();
    enemy->manager = &f.manager;
    enemy->gravityScale = 2.0f;
    enemy->x = 440;
    enemy->y = 566;
    f.manager.active_enemy.push_back(enemy);
    int hitFrame = 0;
    for (int frame = 1; frame <= 10 && hitFrame == 0; ++frame) {
        (void)f.frame(frame == 1 ? kAttack : 0);
        if (!enemy->hits.empty()) {
            hitFrame = frame;
        }
    }
    EXPECT_EQ(hitFrame, 6);
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].amount, 10);
    EXPECT_EQ(zan1.pauses, 1);
    EXPECT_EQ(zan1.plays, 1);
    EXPECT_TRUE(f.manager.attack_player.empty());
    ASSERT_EQ(f.manager.attack_effect.size(), 1u);
    // Midway between the slash (425, 543) and the enemy's centre.
    EXPECT_EQ(f.manager.attack_effect[0]->x, 425 + 7);
    EXPECT_EQ(f.manager.attack_effect[0]->y, 543 + (enemy->y - 543) / 2);
    EXPECT_EQ(f.manager.sumCombo(), 1);
}

} // namespace
} // namespace suiryo::action::testing
