/*
 * Drives two snakes from one shared base: chase steers toward the player in bursts, attack leaps
 * and spawns slashes, and each kind supplies its pictures, life and slash size. Control passes
 * through aiState: chase sets AI_ATTACK when the player is in range, and attack sets AI_CHASE when
 * the leap ends or the player gets away. A finished leap also starts pauseCounter, which chase
 * works off before doing anything else.
 */
#include "game/action/enemy/Snake.h"

#include "framework/graphics/TextureHolder.h"
#include "game/action/attack/Slash.h"

namespace suiryo::action::enemy {

using namespace obj;

// Leaves life and maxLife to the kinds' constructors, which run after this one; RedSnake also
// replaces walkSpeed there.
SnakeBase::SnakeBase() {
    walkSpeed = 1;
    gravityLevel = 5;
    jumpImpulse = 2;
    jumpHoldFrames = 5;
    const HitBox body{0, 4, -26, 26, -21, 21};
    hitBoxes.push_back(body);
    bodyBox = body;
    footBox = HitBox{0, 27, -26, 26, 0, 0};
    attackHalfWidth = 150;
    attackHalfHeight = 70;
}

SnakeBase::~SnakeBase() = default;

// The jump preloads ask for 4 cells of the wait picture; the wait preload
// runs first, so its 3 cells are the ones that count.
void SnakeBase::preloadWaitTexture(platform::gfx::Device* d) {
    preloadCells(d, waitImage(), 128, 64, 3);
}
void SnakeBase::preloadWalkTexture(platform::gfx::Device* d) {
    preloadCells(d, walkImage(), 128, 64, 4);
}
void SnakeBase::preloadDashTexture(platform::gfx::Device* d) {
    preloadCells(d, dashImage(), 128, 64, 4);
}
void SnakeBase::preloadJumpUpTexture(platform::gfx::Device* d) {
    preloadCells(d, jumpUpImage(), 128, 64, 4);
}
void SnakeBase::preloadJumpDownTexture(platform::gfx::Device* d) {
    preloadCells(d, jumpDownImage(), 128, 64, 4);
}
void SnakeBase::preloadDamageTexture(platform::gfx::Device* d) {
    preloadCells(d, damageImage(), 128, 64, 1);
}
void SnakeBase::preloadDeadTexture(platform::gfx::Device* d) {
    preloadCells(d, deadImage(), 128, 64, 1);
}
void SnakeBase::preloadAttackTexture(platform::gfx::Device* d) {
    preloadCells(d, attackImage(), 128, 64, 13);
}
void SnakeBase::preloadEffectTextures(platform::gfx::Device* d) {
    preloadSeeThrough(d, u"image/slash_small.ltx");
}

void SnakeBase::loadEffectAnimation() {
    // Fills the holder that spawnSlashOf passes to each slash, so it has to run before the first
    // attack for the spark to be set.
    slashSpark = makeHolder(u"image/slash_small.ltx");
}

void SnakeBase::dropItem() {
    dropCherry(25);
}

void SnakeBase::releaseSpirits() {
    releaseSpirit(40, x, y);
}

void SnakeBase::chase(std::int32_t playerX, std::int32_t playerY) {
    // attack sets the counter to 0 after a leap. The next 31 calls do nothing, the last of them
    // putting it back to -1, so steering and the range check resume on the 32nd.
    if (pauseCounter >= 0) {
        pauseCounter += 1;
        if (pauseCounter > 30) {
            pauseCounter = -1;
        }
        return;
    }
    if (isInAttackRange(playerX, playerY)) {
        aiState = AI_ATTACK;
        return;
    }
    aiCounter += 1;
    if (aiCounter > 100000) {
        aiCounter = 0;
    }
    // 30 steps of steering, then coasting until the cycle restarts at 80.
    if (aiCounter <= 30) {
        walkAt(playerX < x ? -walkSpeed : walkSpeed);
    } else if (aiCounter == 80) {
        // The next call raises it to 1, so a full cycle is 80 calls: 30 that steer and 50 that do
        // not call walkAt.
        aiCounter = 0;
    }
}

bool SnakeBase::attack(std::int32_t playerX, std::int32_t playerY) {
    // Losing the player in mid-leap ends the attack without touching pauseCounter, so chase can
    // steer again at once.
    if (!isInAttackRange(playerX, playerY)) {
        attackStarted = false;
        aiState = AI_CHASE;
        framesPerCell = 5;
        return true;
    }
    facingRight = playerX >= x;
    if (!attackStarted) {
        // Locked on the first step while facingRight keeps following the player, so a snake that
        // leaps past may look back, yet it flies on and slashes in its first direction.
        attackRight = facingRight;
        attackStarted = true;
    }
    // Scales with walkSpeed: 8 for Snake and 16 for RedSnake.
    walkAt(attackRight ? 8 * walkSpeed : -8 * walkSpeed);
    flags |= ATTACKING;
    framesPerCell = 3;
    // This return comes before spawnSlash, so the step that ends the leap makes no slash.
    if (jump()) {
        attackStarted = false;
        pauseCounter = 0;
        aiState = AI_CHASE;
        framesPerCell = 5;
        return true;
    }
    spawnSlash();
    return false;
}

void SnakeBase::spawnSlashOf(std::int32_t damage, std::int32_t offset, std::int32_t halfW,
                             std::int32_t halfH) {
    auto* slash = new attack::Slash(KIND_ENEMY_ATTACK, 0, 1);
    slash->piercing = true;
    slash->flags |= BLINKING;
    slash->damage = damage;
    slash->knockX = 3;
    slash->knockY = -1;
    slash->stun = 1;
    // The box lies on the side of attackRight, not facingRight. For Snake leaping right, offset 36
    // and half width 12 cover 24 to 48 units ahead, and half height 10 around -6 covers 16 above
    // to 4 below.
    slash->hitBoxes.push_back(
        HitBox{attackRight ? offset : -offset, -6, -halfW, halfW, -halfH, halfH});
    slash->setSpark(slashSpark.get());
    slash->x = x;
    slash->y = y;
    spawnAttack(slash);
}

Snake::Snake() {
    life = maxLife = 70;
}

llib::LString Snake::waitImage() {
    return u"image/snake.ltx";
}
llib::LString Snake::walkImage() {
    return u"image/snake_walk.ltx";
}
llib::LString Snake::dashImage() {
    return u"image/snake_walk.ltx";
}
llib::LString Snake::jumpUpImage() {
    return u"image/snake.ltx";
}
llib::LString Snake::jumpDownImage() {
    return u"image/snake.ltx";
}
llib::LString Snake::damageImage() {
    return u"image/snake_damage.ltx";
}
llib::LString Snake::deadImage() {
    return u"image/snake_damage.ltx";
}
llib::LString Snake::attackImage() {
    return u"image/snake_atk.ltx";
}
void Snake::spawnSlash() {
    spawnSlashOf(2, 36, 12, 10);
}

RedSnake::RedSnake() {
    life = maxLife = 100;
    // Both the chase and the leap multiply this value, so 2 doubles the speed of each.
    walkSpeed = 2;
}

llib::LString RedSnake::waitImage() {
    return u"image/snake_red.ltx";
}
llib::LString RedSnake::walkImage() {
    return u"image/snake_red_walk.ltx";
}
llib::LString RedSnake::dashImage() {
    return u"image/snake_red_walk.ltx";
}
llib::LString RedSnake::jumpUpImage() {
    return u"image/snake_red.ltx";
}
llib::LString RedSnake::jumpDownImage() {
    return u"image/snake_red.ltx";
}
llib::LString RedSnake::damageImage() {
    return u"image/snake_red_damage.ltx";
}
llib::LString RedSnake::deadImage() {
    return u"image/snake_red_damage.ltx";
}
llib::LString RedSnake::attackImage() {
    return u"image/snake_red_atk.ltx";
}
void RedSnake::spawnSlash() {
    // Reaches 23 to 53 units ahead, against 24 to 48 for Snake, with twice the damage.
    spawnSlashOf(4, 38, 15, 13);
}

} // namespace suiryo::action::enemy
