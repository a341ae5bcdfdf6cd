/*
 * Drives a walking enemy that attacks with a run of short slashes. chase walks toward the player
 * until in range, then sets AI_ATTACK and ATTACKING and starts the attack animation; attack spawns
 * slashes until onAnimationWrap returns the enemy to chasing. cooldownCounter links the two: the
 * end of an attack, or interruptAttack on a hit, sets it to 0, and chase does nothing but count
 * until it is back at -1.
 */
#include "game/action/enemy/Centipede.h"

#include "framework/graphics/TextureHolder.h"
#include "game/action/attack/Slash.h"

namespace suiryo::action::enemy {

using namespace obj;

Centipede::Centipede() {
    life = maxLife = 200;
    walkSpeed = 1;
    gravityLevel = 11;
    jumpImpulse = 2;
    jumpHoldFrames = 5;
    const HitBox body{18, 23, -43, 43, -37, 37};
    hitBoxes.push_back(body);
    bodyBox = body;
    footBox = HitBox{25, 61, -27, 27, 0, 0};
    attackHalfWidth = 70;
    attackHalfHeight = 70;
}

Centipede::~Centipede() = default;

llib::LString Centipede::waitImage() {
    return u"image/mukade.ltx";
}
llib::LString Centipede::walkImage() {
    return u"image/mukade.ltx";
}
llib::LString Centipede::dashImage() {
    return u"image/mukade.ltx";
}
llib::LString Centipede::jumpUpImage() {
    return u"image/mukade.ltx";
}
llib::LString Centipede::jumpDownImage() {
    return u"image/mukade.ltx";
}
llib::LString Centipede::damageImage() {
    return u"image/mukade_damage.ltx";
}
llib::LString Centipede::deadImage() {
    return u"image/mukade_damage.ltx";
}
llib::LString Centipede::attackImage() {
    return u"image/mukade_atk.ltx";
}

void Centipede::preloadWaitTexture(platform::gfx::Device* d) {
    preloadCells(d, waitImage(), 128, 128, 8);
}
void Centipede::preloadWalkTexture(platform::gfx::Device* d) {
    preloadCells(d, walkImage(), 128, 128, 8);
}
void Centipede::preloadDashTexture(platform::gfx::Device* d) {
    preloadCells(d, dashImage(), 128, 128, 8);
}
void Centipede::preloadJumpUpTexture(platform::gfx::Device* d) {
    preloadCells(d, jumpUpImage(), 128, 128, 8);
}
void Centipede::preloadJumpDownTexture(platform::gfx::Device* d) {
    preloadCells(d, jumpDownImage(), 128, 128, 8);
}
void Centipede::preloadDamageTexture(platform::gfx::Device* d) {
    preloadCells(d, damageImage(), 128, 128, 1);
}
void Centipede::preloadDeadTexture(platform::gfx::Device* d) {
    preloadCells(d, deadImage(), 128, 128, 1);
}
void Centipede::preloadAttackTexture(platform::gfx::Device* d) {
    preloadCells(d, attackImage(), 128, 128, 16);
}
void Centipede::preloadEffectTextures(platform::gfx::Device* d) {
    preloadSeeThrough(d, u"image/slash_cross.ltx");
}

void Centipede::loadEffectAnimation() {
    slashSpark = makeHolder(u"image/slash_cross.ltx");
}

void Centipede::dropItem() {
    dropCherry(50);
}

void Centipede::releaseSpirits() {
    releaseSpirit(50, x, y);
}

void Centipede::idleMove(std::int32_t /*playerX*/, std::int32_t /*playerY*/) {
    chaseAtOnce(*this);
}

void Centipede::chase(std::int32_t playerX, std::int32_t playerY) {
    // -1 means ready. Counting from 0, the 61st call reaches 61 and sets -1 but still returns, so
    // the 62nd is the first that can walk or attack.
    if (cooldownCounter >= 0) {
        cooldownCounter += 1;
        if (cooldownCounter > 60) {
            cooldownCounter = -1;
        }
        return;
    }
    if (isInAttackRange(playerX, playerY)) {
        stopMoving();
        aiState = AI_ATTACK;
        flags |= ATTACKING;
        restartAnimation(attackAnimation.get(), 3);
        // attack takes 0 as its first call and fixes the side to strike then.
        aiCounter = 0;
        return;
    }
    // A player at exactly the same x counts as being on the right.
    walkAt(playerX < x ? -walkSpeed : walkSpeed);
}

bool Centipede::attack(std::int32_t /*playerX*/, std::int32_t /*playerY*/) {
    // The side is fixed at the first call, so the slashes stay on it even if facingRight changes
    // during the attack.
    if (aiCounter == 0) {
        attackRight = facingRight;
    }
    aiCounter += 1;
    if (aiCounter > 100000) {
        aiCounter = 0;
    }
    // The count is already raised here, so calls 1, 3, 5 and so on spawn a slash.
    if (aiCounter % 2 == 1) {
        spawnSlashRandom();
    }
    // The attack ends when its animation wraps, never here.
    return false;
}

void Centipede::onAnimationWrap() {
    CharaObject::onAnimationWrap();
    // Wraps outside an attack must stop here, or each would restart the cooldown and the walk
    // animation.
    if ((flags & ATTACKING) == 0) {
        return;
    }
    flags &= ~ATTACKING;
    cooldownCounter = 0;
    aiState = AI_CHASE;
    restartAnimation(walkAnimation.get(), 3);
}

// Clearing ATTACKING makes the next wrap leave onAnimationWrap early, so the cooldown begun here
// is not restarted. The answer is true with or without a hit.
bool Centipede::interruptAttack() {
    if ((flags & HIT) != 0) {
        cooldownCounter = 0;
        aiState = AI_CHASE;
        flags &= ~ATTACKING;
    }
    return true;
}

void Centipede::spawnSlashRandom() {
    // Delay 0 and one active frame: BLINKING is cleared in the slash's first update and the slash
    // finishes in its second.
    auto* slash = new attack::SlashRandom(KIND_ENEMY_ATTACK, 0, 1);
    slash->piercing = true;
    slash->flags |= BLINKING;
    slash->damage = 1;
    slash->knockX = -2;
    slash->knockY = 0;
    slash->stun = 1;
    slash->hitBoxes.push_back(HitBox{attackRight ? 27 : -27, 26, -27, 27, -34, 34});
    slash->setSpark(slashSpark.get());
    slash->x = x;
    slash->y = y;
    spawnAttack(slash);
}

} // namespace suiryo::action::enemy
