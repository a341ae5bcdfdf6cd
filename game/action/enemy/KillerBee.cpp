/*
 * Implements a flyer that patrols until the player is near, then attacks and cools down. chase
 * starts the attack and clears aiCounter; attack then spawns a slash on each call and a needle on
 * the 16th, until onAnimationWrap moves cooldownCounter from -1 to 0. From there attack just
 * counts, and endAttack restores the walking state. A hit also goes through endAttack, after
 * FlyingEnemy has noted where to return to.
 */
#include "game/action/enemy/KillerBee.h"

#include "foundation/util/MathUtil.h"
#include "framework/graphics/TextureHolder.h"
#include "game/action/attack/Needle.h"
#include "game/action/attack/Slash.h"

#include <cmath>

namespace suiryo::action::enemy {

using namespace obj;

// The sight half sizes stay at -1, so sight is unlimited. The argument is the speed of the flight
// home.
KillerBee::KillerBee() : FlyingEnemy(2.0f) {
    life = maxLife = 50;
    walkSpeed = 1;
    gravityLevel = 5;
    jumpImpulse = 2;
    jumpHoldFrames = 5;
    const HitBox body{0, 0, -10, 10, -10, 10};
    hitBoxes.push_back(body);
    bodyBox = body;
    footBox = HitBox{0, 10, -10, 10, 0, 0};
    // A bee at x 100 has players from x -100 to 300 in range, provided y is within 200 as well.
    attackHalfWidth = 200;
    attackHalfHeight = 200;
}

KillerBee::~KillerBee() = default;

llib::LString KillerBee::waitImage() {
    return u"image/bee.ltx";
}
llib::LString KillerBee::walkImage() {
    return u"image/bee.ltx";
}
llib::LString KillerBee::dashImage() {
    return u"image/bee.ltx";
}
llib::LString KillerBee::jumpUpImage() {
    return u"image/bee.ltx";
}
llib::LString KillerBee::jumpDownImage() {
    return u"image/bee.ltx";
}
llib::LString KillerBee::damageImage() {
    return u"image/bee_damage.ltx";
}
llib::LString KillerBee::deadImage() {
    return u"image/bee_damage.ltx";
}
llib::LString KillerBee::attackImage() {
    return u"image/bee_atk.ltx";
}

// Five states share one picture. Once the name is cached the later preloads return early, so size
// and cell count must be the same in all five.
void KillerBee::preloadWaitTexture(platform::gfx::Device* d) {
    preloadCells(d, waitImage(), 32, 32, 2);
}
void KillerBee::preloadWalkTexture(platform::gfx::Device* d) {
    preloadCells(d, walkImage(), 32, 32, 2);
}
void KillerBee::preloadDashTexture(platform::gfx::Device* d) {
    preloadCells(d, dashImage(), 32, 32, 2);
}
void KillerBee::preloadJumpUpTexture(platform::gfx::Device* d) {
    preloadCells(d, jumpUpImage(), 32, 32, 2);
}
void KillerBee::preloadJumpDownTexture(platform::gfx::Device* d) {
    preloadCells(d, jumpDownImage(), 32, 32, 2);
}
void KillerBee::preloadDamageTexture(platform::gfx::Device* d) {
    preloadCells(d, damageImage(), 32, 32, 1);
}
void KillerBee::preloadDeadTexture(platform::gfx::Device* d) {
    preloadCells(d, deadImage(), 32, 32, 1);
}
void KillerBee::preloadAttackTexture(platform::gfx::Device* d) {
    preloadCells(d, attackImage(), 32, 32, 12);
}
void KillerBee::preloadEffectTextures(platform::gfx::Device* d) {
    preloadSeeThrough(d, u"image/slash_small.ltx");
    preloadSeeThrough(d, u"image/slash_cross.ltx");
}
// The needle is shown with this picture (not the needle class's own name).
void KillerBee::preloadExtraTextures(platform::gfx::Device* d) {
    // Has to be the same name that loadEffectAnimation2 uses, or the preload does not serve that
    // holder.
    preloadWhole(d, u"image/needle.ltx");
}

void KillerBee::loadEffectAnimation() {
    bodySlashSpark = makeHolder(u"image/slash_small.ltx");
    needleSpark = makeHolder(u"image/slash_cross.ltx");
}

void KillerBee::loadEffectAnimation2() {
    needlePicture = makeHolder(u"image/needle.ltx");
}

void KillerBee::releaseSpirits() {
    releaseSpirit(30, x, y);
}

void KillerBee::idleMove(std::int32_t /*playerX*/, std::int32_t /*playerY*/) {
    // Called from search, so the patrol begins with the next AI step without waiting for a sight
    // test.
    chaseAtOnce(*this);
}

// The patrol looks only at its own offset counter; nothing to set up.
void KillerBee::onSpawn() {
    Enemy::onSpawn();
}

// The range test comes first, so no patrol step is taken on the frame that starts an attack.
void KillerBee::chase(std::int32_t playerX, std::int32_t playerY) {
    framesPerCell = 2;
    if (isInAttackRange(playerX, playerY)) {
        facingRight = playerX >= x;
        aiState = AI_ATTACK;
        flags |= ATTACKING;
        restartAnimation(attackAnimation.get(), 3);
        // attack counts up to the needle from here. A flight home leaves its step count in this
        // field, which would shift the shot or skip it.
        aiCounter = 0;
        return;
    }
    if (patrolRight) {
        patrolOffset += walkSpeed;
        facingRight = true;
        vx = static_cast<float>(walkSpeed);
        // With range 100 and speed 1, the step to 101 is set back to 100 and turns the bee round.
        if (patrolOffset > patrolHalfRange) {
            patrolRight = false;
            patrolOffset = patrolHalfRange;
        }
    } else {
        patrolOffset -= walkSpeed;
        facingRight = false;
        vx = static_cast<float>(-walkSpeed);
        if (patrolOffset < -patrolHalfRange) {
            patrolRight = true;
            patrolOffset = -patrolHalfRange;
        }
    }
}

// The sign of cooldownCounter selects the phase: negative while stinging, zero or more while
// cooling down.
bool KillerBee::attack(std::int32_t playerX, std::int32_t playerY) {
    if (cooldownCounter < 0) {
        spawnBodySlash();
        aiCounter += 1;
        if (aiCounter > 100000) {
            aiCounter = 0;
        }
        // Tested for equality, so the shot falls on one call and not on each one after it.
        if (aiCounter == 16) {
            shootNeedle(playerX, playerY);
        }
        return false;
    }
    cooldownCounter += 1;
    // Counted from 0, the limit is passed on the 61st call.
    if (cooldownCounter > 60) {
        endAttack();
        // runAI answers true with AI_REST, which replaces the AI_CHASE that endAttack has just
        // set.
        return true;
    }
    return false;
}

void KillerBee::onAnimationWrap() {
    CharaObject::onAnimationWrap();
    // Wraps of the walking animation must not start a cooldown.
    if ((flags & ATTACKING) != 0) {
        cooldownCounter = 0;
    }
}

// takeDamage calls this too, so it must also work when no attack is running.
void KillerBee::endAttack() {
    cooldownCounter = -1;
    aiState = AI_CHASE;
    flags &= ~ATTACKING;
    restartAnimation(walkAnimation.get(), 2);
}

void KillerBee::takeDamage(std::int32_t amount, std::int32_t knockX, std::int32_t knockY,
                           std::int32_t stun) {
    // The base call comes first, so the state and animation set by endAttack are the ones that
    // remain.
    FlyingEnemy::takeDamage(amount, knockX, knockY, stun);
    endAttack();
}

// Reached through Enemy::think. Clearing ATTACKING lets the damage picture show, since
// chooseSpecialAnimation ranks attack above hit.
bool KillerBee::interruptAttack() {
    if ((flags & HIT) != 0) {
        cooldownCounter = 0;
        aiState = AI_CHASE;
        flags &= ~ATTACKING;
    }
    return true;
}

// Runs once per stinging call, so a fresh slash is laid at the bee's current position each time.
void KillerBee::spawnBodySlash() {
    auto* slash = new attack::Slash(KIND_ENEMY_ATTACK, 0, 1);
    slash->piercing = true;
    slash->flags |= BLINKING;
    slash->damage = 1;
    slash->knockX = 3;
    slash->knockY = 1;
    slash->stun = 1;
    slash->hitBoxes.push_back(HitBox{0, 10, -7, 7, -7, 7});
    slash->setSpark(bodySlashSpark.get());
    slash->x = x;
    slash->y = y;
    // Ownership passes on here; without a manager, spawnAttack deletes the slash.
    spawnAttack(slash);
}

void KillerBee::shootNeedle(std::int32_t playerX, std::int32_t playerY) {
    auto* needle = new attack::Needle(KIND_ENEMY_ATTACK);
    needle->piercing = false;
    needle->flags |= BLINKING;
    needle->damage = 6;
    needle->knockX = 10;
    needle->knockY = -1;
    needle->stun = 1;
    needle->hitBoxes.push_back(HitBox{0, 0, -7, 7, -7, 7});
    needle->setSpark(needleSpark.get());
    needle->x = x;
    // Set before the angle is taken, so the aim runs from the needle's own starting point and not
    // from the bee's centre.
    needle->y = y + 15;
    needle->setAnimation(needlePicture.get());
    const float angle = std::atan2(static_cast<float>(playerY - needle->y),
                                   static_cast<float>(playerX - needle->x));
    // The needle's angle is given in degrees, while the speeds below use the radians.
    needle->angle = llib::util::toDegree(static_cast<double>(angle));
    // A player 30 to the right of the needle and 40 further in y gives speeds of 4.2 and 5.6, a
    // total of 7 in any direction.
    needle->speedX = std::cos(angle) * 7.0f;
    needle->speedY = std::sin(angle) * 7.0f;
    spawnAttack(needle);
}

} // namespace suiryo::action::enemy
