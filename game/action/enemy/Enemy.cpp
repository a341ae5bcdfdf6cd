/*
 * Drives an enemy's behaviour, picture choice, death and fade-out. On each call runAI runs one
 * step for aiState: search leads to chase, chase to attack, a finished attack to a rest, and the
 * rest back to chase. Once die has set dying and HIT, the behaviour stops and stepDying takes
 * over, ending with REMOVED, which runAI reports to its caller. The virtual steps let each kind
 * replace its part, while aiState, aiCounter and flags are shared by them.
 */
#include "game/action/enemy/Enemy.h"

#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"
#include "game/action/hud/EnemyLifeDisplay.h"
#include "game/action/manager/ObjectManager.h"

namespace suiryo::action::enemy {

using namespace obj;

namespace {

// Both edges count as inside: centre 100 with half 20 accepts 80 to 120. A negative half accepts
// any value.
bool withinHalf(std::int32_t centre, std::int32_t half, std::int32_t value) {
    return half < 0 || (centre - half <= value && value <= centre + half);
}

} // namespace

Enemy::Enemy() : CharaObject(KIND_ENEMY) {
    facingRight = false;
}

// Defaulted here, where TextureHolder is a complete type, as the unique_ptr member needs in order
// to delete its holder.
Enemy::~Enemy() = default;

bool Enemy::isInSight(std::int32_t playerX, std::int32_t playerY) const {
    return withinHalf(x, sightHalfWidth, playerX) && withinHalf(y, sightHalfHeight, playerY);
}

bool Enemy::isInAttackRange(std::int32_t playerX, std::int32_t playerY) const {
    return withinHalf(x, attackHalfWidth, playerX) && withinHalf(y, attackHalfHeight, playerY);
}

bool Enemy::runAI(std::int32_t playerX, std::int32_t playerY) {
    if ((flags & REMOVED) != 0) {
        return true;
    }
    // Behaviour is paused, not reset: aiState and aiCounter keep their values and carry on once
    // both flags are clear.
    if ((flags & (HIT | BOUNCING)) != 0) {
        return false;
    }
    switch (aiState) {
    case AI_SEARCH:
        search(playerX, playerY);
        break;
    case AI_CHASE:
        chase(playerX, playerY);
        break;
    case AI_ATTACK:
        if (attack(playerX, playerY)) {
            // Set after the call, so it overrides a state that attack chose itself when it
            // returned true.
            aiState = AI_REST;
        }
        break;
    case AI_RETURN:
        if (returnHome()) {
            aiState = AI_CHASE;
        }
        break;
    // Tests the value before the increment, so a rest entered with aiCounter 0 ends on the 31st
    // call.
    case AI_REST: {
        const std::int32_t before = aiCounter;
        aiCounter += 1;
        if (before >= 30) {
            aiCounter = 0;
            aiState = AI_CHASE;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void Enemy::search(std::int32_t playerX, std::int32_t playerY) {
    idleMove(playerX, playerY);
    // Tested after idleMove, which may already have changed aiState. With the default half sizes
    // of -1 this holds at once.
    if (isInSight(playerX, playerY)) {
        aiState = AI_CHASE;
    }
}

void Enemy::chase(std::int32_t playerX, std::int32_t playerY) {
    if (isInAttackRange(playerX, playerY)) {
        aiState = AI_ATTACK;
        return;
    }
    // A player at exactly the same x counts as being to the right.
    walkAt(playerX < x ? -walkSpeed : walkSpeed);
}

void Enemy::idleMove(std::int32_t /*playerX*/, std::int32_t /*playerY*/) {}

bool Enemy::returnHome() {
    return true;
}

void Enemy::onSpawn() {}

// A leap at eight times the walking speed: walkSpeed 2 gives 16 toward the player. The result of
// jump() decides when the attack is over.
bool Enemy::attack(std::int32_t playerX, std::int32_t playerY) {
    if (!isInAttackRange(playerX, playerY)) {
        aiState = AI_CHASE;
    }
    walkAt(playerX < x ? -8 * walkSpeed : 8 * walkSpeed);
    flags |= ATTACKING;
    framesPerCell = 3;
    return jump();
}

bool Enemy::interruptAttack() {
    return true;
}

// The hook is run for its side effects; its result plays no part here.
void Enemy::think() {
    (void)interruptAttack();
}

// Flags are tested in order of rank, so an enemy that is both attacking and airborne shows the
// attack picture.
bool Enemy::chooseSpecialAnimation(std::int32_t& flagsCopy) {
    TextureHolder* chosen = nullptr;
    if ((flagsCopy & ATTACKING) != 0) {
        chosen = attackAnimation.get();
    } else if ((flagsCopy & HIT) != 0) {
        // Alpha is left alone on this path, so the fade set by stepDying is not put back to
        // opaque.
        setAnimation(damageAnimation.get());
        return true;
    } else if ((flagsCopy & AIRBORNE) != 0) {
        chosen = jumpUpAnimation.get();
    } else if ((flagsCopy & DASHING) != 0) {
        chosen = dashAnimation.get();
    } else if ((flagsCopy & WALKING) != 0) {
        chosen = walkAnimation.get();
    } else {
        chosen = waitAnimation.get();
    }
    setAnimation(chosen);
    if (chosen != nullptr) {
        chosen->alpha = 255;
    }
    return true;
}

void Enemy::groundAttackAnimation() {
    if (holder != attackAnimation.get()) {
        setAnimation(attackAnimation.get());
    }
}

void Enemy::groundSkillAnimation() {}
void Enemy::airAttackAnimation() {}
void Enemy::airSkillAnimation() {}

// A dying enemy can still be hit until stunCounter passes stunFrames. The counter is the one
// stepDying uses.
bool Enemy::hitTest(ActionObject& other) {
    if (dying) {
        stunCounter += 1;
        if (stunCounter > stunFrames) {
            return false;
        }
    }
    return CharaObject::hitTest(other);
}

void Enemy::die() {
    // A second call returns here, so the drop and the spirits come out once per death.
    if (dying) {
        return;
    }
    flags |= HIT;
    dying = true;
    dropItem();
    releaseSpirits();
}

bool Enemy::isDead() {
    return dying;
}

bool Enemy::stepDying() {
    stunCounter += 1;
    if (stunCounter <= stunFrames) {
        return false;
    }
    // Starts at 8 on the first frame past the stun and reaches the limit on the 32nd, where 8 * 32
    // = 256 is cut to 255 so that alpha ends at 0 and not at -1.
    std::int32_t fade = 8 * (stunCounter - stunFrames);
    bool over = false;
    if (fade >= 255) {
        fade = 255;
        // Assigned, not or-ed: all other flags go, and runAI returns true from now on.
        flags = REMOVED;
        over = true;
    }
    if (holder != nullptr) {
        holder->alpha = 255 - fade;
    }
    return over;
}

bool Enemy::draw(DirectGraphics& graphics) {
    hud::EnemyLifeDisplay* display = lifeDisplay;
    // A display set on the enemy itself takes precedence over the manager's shared one.
    if (display == nullptr && manager != nullptr) {
        display = manager->enemyLifeDisplay;
    }
    if ((flags & HIT) != 0 && !dying && display != nullptr) {
        display->draw(&graphics, screenX, screenY + bodyBox.top - 20, bodyBox.right - bodyBox.left,
                      life, maxLife);
    }
    return CharaObject::draw(graphics);
}

void Enemy::resetState() {
    dying = false;
    aiCounter = 0;
    aiState = AI_SEARCH;
}

// attackImage is virtual, so this has to run after construction, when the kind's own override is
// in place.
void Enemy::loadAnimations() {
    attackAnimation = makeHolder(attackImage());
    CharaObject::loadAnimations();
}

void Enemy::preloadAll(platform::gfx::Device* device) {
    preloadAttackTexture(device);
    CharaObject::preloadAll(device);
}

void Enemy::restartAnimation(TextureHolder* animation, std::int32_t cellFrames) {
    if (animation != nullptr) {
        // The cell index is kept in the holder, which is reused from one attack to the next.
        animation->frame = 0;
    }
    setAnimation(animation);
    framesPerCell = cellFrames;
    animating = true;
    skipNextAdvance = true;
}

void chaseAtOnce(Enemy& enemy) {
    enemy.aiState = AI_CHASE;
}

} // namespace suiryo::action::enemy
