/*
 * Steps a character through one frame and keeps the counters behind stun, blinking, knock-back and
 * skill refill. A living character thinks first; an active hover then replaces its velocity, the
 * horizontal move is checked against walls, and the vertical move made by gravity against the
 * ceiling. The timers run after the moves, so a knock-back that ends in this frame has still moved
 * the character. A stun, blink, refill or knock counter of -1 is idle.
 */
#include "game/action/obj/CharaObject.h"

#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/map/Map.h"

namespace suiryo::action::obj {

namespace {

map::MapBox mapBoxOf(const HitBox& placed) {
    return map::MapBox{placed.dx, placed.dy, placed.left, placed.right, placed.top, placed.bottom};
}

map::Map* currentMapOf(const manager::ObjectManager* owner) {
    return owner != nullptr ? owner->currentMap() : nullptr;
}

} // namespace

CharaObject::CharaObject(std::int32_t kind) : ActionObject(kind) {}

// Defined here because the header only declares TextureHolder, and the unique_ptr members need the
// full type to delete their holders.
CharaObject::~CharaObject() = default;

bool CharaObject::update() {
    if (isDead()) {
        return stepDying();
    }
    think();
    stepFloat();
    moveAgainstWalls();
    applyGravity();
    bumpCeiling();
    stepStunAndBlink();
    stepKnockTimer();
    stepRefill();
    return false;
}

void CharaObject::moveAgainstWalls() {
    const std::int32_t oldX = x;
    moveHorizontally();
    // A speed such as 0.6 truncates to no move, and then the map is not asked.
    if (x == oldX) {
        return;
    }
    if (map::Map* map = currentMapOf(manager)) {
        // Built after the move, because the placed box takes its centre from the new x.
        const HitBox box = placedBodyBox();
        x = map->hitWall(mapBoxOf(box), x, y, truncated(vx));
    }
}

void CharaObject::bumpCeiling() {
    map::Map* map = currentMapOf(manager);
    if (map == nullptr) {
        return;
    }
    const std::int32_t oldY = y;
    y = map->hitCeiling(x, y, truncated(vy), mapBoxOf(placedBodyBox()));
    // A changed y means the map has corrected the move; using up the jump hold keeps further calls
    // of jump from adding lift.
    if (y != oldY) {
        releaseJump();
    }
}

void CharaObject::stepStunAndBlink() {
    // takeDamage leaves an idle stunCounter at -1 and land starts it at 0, so stun is counted only
    // from the landing.
    if ((flags & HIT) != 0 && stunCounter >= 0) {
        stunCounter += 1;
        if (stunCounter == stunFrames) {
            // An enemy without life dies once its stun is over; a player does so in land.
            if (kind == KIND_ENEMY && life <= 0) {
                die();
            } else {
                stunCounter = -1;
                blinkCounter = -1;
                startFalling(false);
                flags &= ~HIT;
                flags |= BLINKING;
            }
        }
        return;
    }
    if ((flags & BLINKING) != 0) {
        blinkCounter += 1;
        // Starting from -1, a blinkFrames of 30 is reached on the 31st count; blinkLock holds the
        // blinking on past that until it is cleared.
        if (blinkCounter >= blinkFrames && !blinkLock) {
            flags &= ~BLINKING;
            blinkCounter = -1;
            hitCount = 0;
            onBlinkEnd();
        }
    }
}

void CharaObject::stepKnockTimer() {
    if (knockTimer > 0) {
        knockTimer -= 1;
        if (knockTimer == 0) {
            knockTimer = -1;
            vx = 0.0f;
            vy = 0.0f;
        }
    }
}

void CharaObject::stepRefill() {
    if (refillTicks < 0) {
        return;
    }
    refillFrameCounter += 1;
    if (refillFrameCounter % 5 != 0) {
        return;
    }
    refillTicks += 1;
    // With both counters at 0 and a refillDelay of 3, the first points come on frame 15 and more
    // on every fifth frame after it, until the sum passes the maximum.
    if (refillTicks >= refillDelay) {
        skillPoints += refillAmount;
        if (skillPoints > maxSkillPoints) {
            skillPoints = maxSkillPoints;
            refillTicks = -1;
            refillFrameCounter = 0;
        }
    }
}

void CharaObject::onAnimationWrap() {
    if ((flags & ATTACKING) != 0) {
        // A finished attack holds its last cell and keeps ATTACKING; a dash slash or skill drops
        // its flag below.
        if ((flags & (STANDING | AIRBORNE)) != 0) {
            freezeOnLastCell();
        }
        return;
    }
    if ((flags & (DASH_SLASH | SKILL)) == 0) {
        return;
    }
    flags &= (flags & DASH_SLASH) != 0 ? ~DASH_SLASH : ~SKILL;
    if ((flags & STANDING) != 0) {
        stand();
    } else if ((flags & AIRBORNE) != 0) {
        land();
    }
}

void CharaObject::freezeOnLastCell() {
    animating = false;
    if (holder != nullptr && holder->texture != nullptr) {
        const std::int32_t last = holder->texture->getFrameCount() - 1;
        // A texture without cells would give -1, so cell 0 is used.
        holder->frame = last < 0 ? 0 : last;
    }
}

void CharaObject::reset() {
    skillPoints = maxSkillPoints;
    bounceState = 0;
    blinkLock = false;
    refillFrameCounter = 0;
    hitCount = 0;
    jumpHoldCounter = -1;
    stunCounter = -1;
    blinkCounter = -1;
    refillTicks = -1;
    knockTimer = -1;
    // Comes last so that a subclass can replace the values set above.
    resetState();
}

void CharaObject::resetState() {}
void CharaObject::onBlinkEnd() {}
void CharaObject::loadEffectAnimation() {}
void CharaObject::loadEffectAnimation2() {}
void CharaObject::preloadExtraTextures(platform::gfx::Device* /*device*/) {}
void CharaObject::loadSounds(llib::sound::SoundManager& /*sounds*/) {}
bool CharaObject::chooseSpecialAnimation(std::int32_t& /*flagsCopy*/) {
    return false;
}

HitBox CharaObject::placedFootBox() const {
    // Mirroring must come first, as it negates dx: with dx 4 and x 100, facing right gives a
    // centre of 96.
    return footBox.mirrored(facingRight).translated(x, y);
}

HitBox CharaObject::placedBodyBox(bool untranslated) const {
    const HitBox box = bodyBox.mirrored(facingRight);
    return untranslated ? box : box.translated(x, y);
}

void CharaObject::countAttack(std::int32_t key) {
    attackCounts[key] += 1;
}

void CharaObject::resetAttackCounts() {
    for (auto& entry : attackCounts) {
        entry.second = 0;
    }
}

std::int32_t CharaObject::currentAttackKey() const {
    // The map is sorted, so with counts under keys 3 and 7 the result is 3.
    for (const auto& entry : attackCounts) {
        if (entry.second != 0) {
            return entry.first;
        }
    }
    return -1;
}

} // namespace suiryo::action::obj
