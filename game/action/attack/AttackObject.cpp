/*
 * Gives attacks their common update, their own picture holders and their hit sparks. update moves
 * the attack, then asks isFinished, and only an unfinished attack is tested against the screen. A
 * hit goes through showHitEffect, which picks the midpoint, to placeHitEffect, which builds the
 * effect.
 */
#include "game/action/attack/AttackObject.h"

#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"
#include "game/action/attack/AttackEffect.h"
#include "game/action/manager/ObjectManager.h"
#include "sound/ISound.h"

namespace suiryo::action::attack {

std::int32_t halfwayToward(std::int32_t from, std::int32_t to) {
    const std::int32_t distance = to - from;
    // Shifting the magnitude keeps both directions alike: from 10 to 3 the distance -7 halves to 3
    // and gives 7, where shifting -7 itself would round to -4 and give 6.
    const std::int32_t half = (distance < 0 ? -distance : distance) >> 1;
    return from + (distance < 0 ? -half : half);
}

AttackObject::AttackObject(std::int32_t kind) : ActionObject(kind) {}

AttackObject::~AttackObject() = default;

bool AttackObject::update() {
    if (!frozen) {
        moveHorizontally();
        applyGravity();
    }
    // Called once per update, even when frozen: overrides such as Slash count their time in it, so
    // a second call would shorten the attack.
    if (isFinished()) {
        return true;
    }
    return manager != nullptr && !manager->isOnScreen(*this);
}

void AttackObject::onAnimationWrap() {}

bool AttackObject::hitTest(ActionObject& other) {
    return ActionObject::hitTest(other);
}

void AttackObject::setAnimation(TextureHolder* given) {
    ownHolder = holderOn(given);
    ActionObject::setAnimation(ownHolder.get());
}

void AttackObject::setSpark(const TextureHolder* picture) {
    sparkHolder = picture != nullptr ? holderOn(picture) : nullptr;
    spark = sparkHolder.get();
}

void AttackObject::reset() {}

bool AttackObject::draw(DirectGraphics& graphics) {
    return ActionObject::draw(graphics);
}

bool AttackObject::isFinished() {
    return false;
}

llib::LString AttackObject::imageName() {
    return llib::LString();
}

void AttackObject::showHitEffect(std::int32_t targetX, std::int32_t targetY) {
    placeHitEffect(halfwayToward(x, targetX), halfwayToward(y, targetY));
}

void AttackObject::placeHitEffect(std::int32_t sparkX, std::int32_t sparkY) {
    auto effect = std::make_unique<ExpandEffect>();
    effect->facingRight = facingRight;
    effect->x = sparkX;
    effect->y = sparkY;
    effect->manager = manager;
    effect->setSpark(spark);
    effect->sound = sound;
    if (sound != nullptr) {
        // The pause toggle first: a sound still playing stops and is not
        // restarted by the play that follows.
        (void)sound->pause();
        (void)sound->play(false);
    }
    // The list takes over the raw pointer; without a manager the effect is deleted on return,
    // after any sound has been played.
    if (manager != nullptr) {
        manager->attack_effect.push_back(effect.release());
    }
}

} // namespace suiryo::action::attack
