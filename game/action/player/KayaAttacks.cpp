// Kaya's attack areas: the ground combo, the dash slash, the jump attacks
// and the skills.
#include "framework/graphics/TextureHolder.h"
#include "game/action/attack/Renshougeki.h"
#include "game/action/attack/Slash.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/player/Kaya.h"
#include "platform/debug/DebugOutput.h"

#include <array>

namespace suiryo::action::player {

using llib::dxt::material::TextureHolder;

namespace {

// Liberation multiplies a slash's damage by the single-precision 1.3,
// widened to double and truncated (10 gives 12, 15 gives 19, 20 gives 25).
constexpr float kLiberatedFactor = 1.3f;

// The row's index is the number of hits already made in the chain. push is the forward speed the
// hit adds to Kaya.
struct ComboRow {
    Kaya::SlashSpec slash;
    std::int32_t sound; // 0-4: zan1 to zan5
    bool reversedSpark;
    std::int32_t push;
};

// The ground combo, hits 1 to 5; the chain's level allows the first three.
constexpr std::array<ComboRow, 5> kCombo{{
    {{25, 2, 36, 47, 10, 1, -1, 1, 5}, 0, false, 0},
    {{37, -13, 26, 42, 10, 1, -5, 1, 5}, 1, true, 5},
    {{25, -10, 36, 50, 15, 5, -1, 10, 5}, 2, false, 10},
    {{25, -10, 36, 50, 10, 5, 0, 10, 5}, 3, false, 10},
    {{25, -10, 36, 50, 10, 5, 0, 10, 5}, 4, false, 0},
}};

// With a reach of 68 and a half width of 84, the area runs from 16 behind the body's centre to 152
// in front of it.
constexpr Kaya::SlashSpec kDashSlash{68, -6, 84, 38, 4, 1, 0, 10, 0};
constexpr Kaya::SlashSpec kJumpAttack1{37, -4, 45, 35, 15, 1, -5, 10, 5};
constexpr Kaya::SlashSpec kJumpAttack2{25, -5, 50, 39, 20, 5, -1, 10, 5};
constexpr Kaya::SlashSpec kSkillJN1{25, -5, 39, 45, 10, -1, -4, -1, 0};

// A cut comes when skillCounter equals frame; trace is the line written to the debug output with
// it.
struct TimedCut {
    std::int32_t frame;
    Kaya::SlashSpec slash;
    bool reversedSpark;
    std::int32_t sound;
    const char* trace;
};

// The air skill's later cuts by skill frame; it ends at 54.
constexpr std::array<TimedCut, 4> kSkillJNCuts{{
    {15, {25, -5, 39, 35, 10, -1, -4, -1, 0}, false, 1, "JumpSkillJN2\n"},
    {27, {30, -10, 45, 20, 20, -1, -4, -1, 0}, false, 2, "JumpSkillJN3\n"},
    {45, {0, -15, 65, 10, 20, -1, -2, -1, 0}, true, 0, "JumpSkillJN4\n"},
    {48, {0, -15, 65, 10, 20, -1, 0, -1, 0}, true, 0, "JumpSkillJN5\n"},
}};
constexpr std::int32_t kSkillJNEnd = 54;
// A full 100 points pay for five ground skills, or for three air skills with 10 left over.
constexpr std::int32_t kSkillNCost = 20;
constexpr std::int32_t kSkillJNCost = 30;

} // namespace

std::int32_t Kaya::slashDamage(std::int32_t value) const {
    if ((flags & obj::LIBERATED) == 0) {
        return value;
    }
    // The single-precision 1.3 lies slightly below 1.3, so 10 comes to about 12.9999995 and is cut
    // to 12. A double constant would give 13 and change the damage.
    return static_cast<std::int32_t>(value * static_cast<double>(kLiberatedFactor));
}

void Kaya::spawnSlash(const SlashSpec& spec, TextureHolder* spark, llib::sound::ISound* sound) {
    auto* slash = new attack::Slash(obj::KIND_PLAYER_ATTACK, spec.delay, 1);
    slash->flags = obj::BLINKING;
    slash->facingRight = facingRight;
    // The body's offset is mirrored when she faces right, and the reach points the way she faces.
    // With the constructor's dx of 0, Kaya at x 100 and a reach of 25 put the slash at 125 facing
    // right and at 75 facing left.
    const std::int32_t bodyDx = facingRight ? -bodyBox.dx : bodyBox.dx;
    slash->x = x + bodyDx + (facingRight ? spec.reach : -spec.reach);
    slash->y = y + bodyBox.dy + spec.dy;
    slash->damage = slashDamage(spec.damage);
    slash->knockX = spec.knockX;
    slash->knockY = spec.knockY;
    slash->stun = spec.stun;
    slash->hitBoxes.push_back(
        obj::HitBox{0, 0, -spec.halfWidth, spec.halfWidth, -spec.halfHeight, spec.halfHeight});
    slash->setSpark(spark);
    slash->sound = sound;
    slash->manager = manager;
    // With no manager there is no list to take the slash, so it is deleted here. Otherwise the
    // plain pointer goes into the manager's list and must not be deleted by Kaya.
    if (manager == nullptr) {
        delete slash;
        return;
    }
    manager->attack_player.push_back(slash);
}

void Kaya::spawnSlashWithAnimation(const SlashSpec& spec, TextureHolder* spark,
                                   llib::sound::ISound* sound, TextureHolder* animation) {
    spawnSlash(spec, spark, sound);
    startAnimation(animation, spec.delay);
}

void Kaya::startAnimation(TextureHolder* animation, std::int32_t cellFrames) {
    // Without an animation the current picture stays, but the pace and the flags are still set.
    // The frame goes back to 0 because the holder is used again and may stand on a later cell.
    if (animation != nullptr) {
        setAnimation(animation);
        animation->frame = 0;
    }
    framesPerCell = cellFrames;
    animating = true;
    skipNextAdvance = true;
}

bool Kaya::comboAttack() {
    const std::int32_t count = attackCounts[kComboKey];
    const std::int32_t level = attackLevels[kComboKey];
    // A further hit needs the previous one's animation stopped on its last
    // cell; a press during it is lost.
    if (count != 0 && !(count + 1 <= level && !animating && count >= 1 && count <= 4)) {
        return false;
    }
    const ComboRow& row = kCombo[static_cast<std::size_t>(count)];
    spawnSlash(row.slash, row.reversedSpark ? sparkSlashR.get() : sparkSlash.get(),
               slashSounds[static_cast<std::size_t>(row.sound)]);
    startAnimation(comboAnimations[static_cast<std::size_t>(count)].get(), 5);
    vx += static_cast<float>(facingRight ? row.push : -row.push);
    // Raised last, because the row and the animation above are picked by the old count.
    attackCounts[kComboKey] += 1;
    return true;
}

bool Kaya::dashAttack() {
    spawnSlash(kDashSlash, sparkSlashDash.get(), slashSounds[2]);
    startAnimation(dashSlashAnimation.get(), 5);
    // Starts stepDashSlash's count. The push of 20 below equals the speed that function works out
    // for its first frames.
    dashSlashCounter = 0;
    vx += facingRight ? 20.0f : -20.0f;
    return true;
}

bool Kaya::jumpAttack() {
    const std::int32_t count = attackCounts[kJumpAttackKey];
    // The first attack lifts Kaya by 2, the second lifts her by 3 and pushes her forward by 3.
    // From a count of 2 on no slash is made, yet the count still rises and the answer is true.
    if (count == 0) {
        spawnSlash(kJumpAttack1, sparkSlashR.get(), slashSounds[1]);
        startAnimation(jumpAttack1Animation.get(), 5);
        vy -= 2.0f;
    } else if (count == 1) {
        spawnSlash(kJumpAttack2, sparkSlash.get(), slashSounds[2]);
        startAnimation(jumpAttack2Animation.get(), 5);
        vx += facingRight ? 3.0f : -3.0f;
        vy -= 3.0f;
    }
    attackCounts[kJumpAttackKey] += 1;
    return true;
}

// Skills cost nothing while liberated; otherwise the points are taken and
// the timed refill starts over.
bool Kaya::payForSkill(std::int32_t cost) {
    if ((flags & obj::LIBERATED) != 0) {
        return true;
    }
    // Points equal to the cost are enough: 20 points pay for a skill of 20 and leave 0.
    if (skillPoints < cost) {
        return false;
    }
    skillPoints -= cost;
    refillTicks = 0;
    return true;
}

// Combines a slash close to Kaya with a wave that starts at her own position. The damage given
// applies to the slash; the wave's damage is not set here.
bool Kaya::groundSkill(std::int32_t slashDamageValue, bool piercing) {
    if (!payForSkill(kSkillNCost)) {
        return false;
    }
    spawnSlash(SlashSpec{25, 11, 39, 35, slashDamageValue, 0, -5, 5, 5}, sparkSlashR.get(),
               slashSounds[2]);
    startAnimation(skillNAnimation.get(), 5);
    // By now the points are taken and the animation runs, so the skill counts as used even without
    // a manager to take the wave.
    if (manager == nullptr) {
        return true;
    }
    auto* wave = new attack::Renshougeki(facingRight);
    wave->setAnimation(renshougekiAnimation.get());
    wave->x = x;
    wave->y = y;
    wave->knockX = 0;
    wave->knockY = -1;
    wave->stun = 0;
    wave->piercing = piercing;
    wave->setSpark(sparkSlashSkill1.get());
    wave->sound = slashSounds[3];
    wave->manager = manager;
    manager->attack_player.push_back(wave);
    return true;
}

bool Kaya::skillN() {
    return groundSkill(20, false);
}

// Costs the same 20 points as skill N, but the slash deals 1000 and the wave is piercing.
bool Kaya::skillF() {
    return groundSkill(1000, true);
}

bool Kaya::skillU() {
    return true;
}

bool Kaya::skillD() {
    return true;
}

bool Kaya::skillJN() {
    // Paying comes first, so a refusal leaves the animation and the float untouched. The first cut
    // follows at once and stepSkillJN makes the later ones.
    if (!payForSkill(kSkillJNCost)) {
        return false;
    }
    startAnimation(skillJNAnimation.get(), 3);
    spawnSlash(kSkillJN1, sparkSlash.get(), slashSounds[0]);
    platform::debugOutput("JumpSkillJN1\n");
    // A float step that is already set is kept and not started afresh.
    if (floatStepX == 0) {
        startFloat();
    }
    return true;
}

bool Kaya::stepSkill() {
    // The two tests are independent, so neither attack's steps hold up the other's.
    if ((flags & obj::DASH_SLASH) != 0 && dashSlashCounter >= 0) {
        stepDashSlash();
    }
    if ((flags & obj::SKILL) != 0 && skillId == SKILL_JN) {
        stepSkillJN();
    }
    return true;
}

// The slide slows by 2 every three frames from 20; it cuts again every ten
// frames, with a reach that shrinks with the speed.
void Kaya::stepDashSlash() {
    const std::int32_t before = dashSlashCounter;
    // The whole-number division makes the steps: before 0 to 2 gives 20, 3 to 5 gives 18, and 21
    // to 23 gives 6. d stays above 0 as long as before is below 30.
    const std::int32_t d = 2 * (10 - before / 3);
    ++dashSlashCounter;
    // The speed is set, not added, on even counts, so it replaces whatever vx had become.
    if (dashSlashCounter % 2 == 0) {
        vx = static_cast<float>(facingRight ? d : -d);
    }
    // dashAttack made the cut at count 0. At count 10, before is 9 and d is 14, so the reach is 30
    // and the half width 46; at count 20, d is 8 and they are 27 and 43.
    if (dashSlashCounter % 10 == 0) {
        spawnSlash(SlashSpec{d / 2 + 23, -6, d / 2 + 39, 38, 3, 1, 0, 10, 0}, sparkSlashDash.get(),
                   slashSounds[2]);
    }
    framesPerCell = 5;
    // Tested for equality, so it happens once in a slide.
    if (dashSlashCounter == 23) {
        comboWindowCounter = 0;
    }
}

void Kaya::stepSkillJN() {
    for (const TimedCut& cut : kSkillJNCuts) {
        // The frames are compared for equality, so skillCounter must rise one at a time or a cut
        // is left out. No two rows share a frame, which makes at most one cut a frame.
        if (skillCounter == cut.frame) {
            spawnSlash(cut.slash, cut.reversedSpark ? sparkSlashR.get() : sparkSlash.get(),
                       slashSounds[static_cast<std::size_t>(cut.sound)]);
            platform::debugOutput(cut.trace);
        }
    }
    // The end at 54 lies after the last cut at 48, so the cuts are done before endSkill runs.
    if (skillCounter == kSkillJNEnd) {
        endSkill();
    }
}

} // namespace suiryo::action::player
