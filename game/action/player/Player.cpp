/*
 * Keeps a player character's states consistent outside the reading of the buttons: ending attacks
 * and skills, damage, death, restart and soaking. The flags word says what the character is doing,
 * while counters that idle at -1 time the combo window, the skill and the death. onAnimationWrap
 * opens the combo window when an action's animation ends, and stepPlayer advances the running
 * skill. die starts the death count that stepDying moves on, and resetState sets it back to idle
 * so that a later death can start again.
 */
#include "game/action/player/Player.h"

#include "framework/graphics/TextureHolder.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/manager/ObjectManager.h"
#include "game/data/PlayerData.h"

namespace suiryo::action::player {

using llib::dxt::material::TextureHolder;

namespace {

// die sets the counter to 0 and stepDying tests for more than 60, so it answers true from its 61st
// call on.
constexpr std::int32_t kDeathFrames = 60;
constexpr std::int32_t kDeadFramesPerCell = 30;

} // namespace

Player::Player() {
    facingRight = true;
}

Player::~Player() = default;

void Player::onAnimationWrap() {
    // The action's flag may still be set here; a counter of 0 starts the window that
    // stepComboWindow counts out.
    if ((flags & (obj::ATTACKING | obj::DASH_SLASH | obj::SKILL)) != 0) {
        comboWindowCounter = 0;
    }
    if ((flags & obj::SKILL) != 0) {
        endSkill();
    }
    Liberator::onAnimationWrap();
}

bool Player::hitTest(obj::ActionObject& other) {
    // A character without life cannot be hit again while its death plays.
    if (life <= 0 || (flags & obj::LIBERATING) != 0) {
        return false;
    }
    return obj::ActionObject::hitTest(other);
}

void Player::loadAnimations() {
    dashAttackAnimation = makeHolder(dashAttackImage());
    soakAnimation = makeHolder(soakImage());
    bannerN = makeHolder(skillBannerNImage());
    bannerJN = makeHolder(skillBannerJNImage());
    Liberator::loadAnimations();
}

void Player::preloadAll(platform::gfx::Device* device) {
    loadAttackAnimations(device);
    preloadSquatTexture(device);
    preloadDashTexture(device);
    preloadDashAttackTexture(device);
    preloadSoakTexture(device);
    preloadStandTexture(device);
    loadBannerTextures(device);
    Liberator::preloadAll(device);
}

void Player::loadSounds(llib::sound::SoundManager& sounds) {
    loadSlashSounds(sounds);
}

void Player::loadSlashSounds(llib::sound::SoundManager&) {}

bool Player::dashAttack() {
    return false;
}

void Player::onReset() {}

bool Player::jump() {
    // A jump breaks off a running skill, so the skill is closed before the base class starts the
    // jump.
    if ((flags & obj::SKILL) != 0) {
        endSkill();
    }
    return obj::CharaObject::jump();
}

void Player::releaseJump() {
    // Cuts the rise and uses up the whole hold time. readJump, which wants to keep the speed,
    // saves vy and puts it back.
    vy = 0.0f;
    jumpHoldCounter = jumpHoldFrames;
    jumpLatched = true;
}

void Player::takeDamage(std::int32_t amount, std::int32_t knockX, std::int32_t knockY,
                        std::int32_t stun) {
    obj::CharaObject::takeDamage(amount, knockX, knockY, stun);
    // A hit breaks an attack off, so the chain counts start afresh.
    endAttack();
}

void Player::die() {
    // Comes first because it looks for LIBERATED, which the assignment below wipes out.
    Liberator::die();
    // Repeated calls during the death do not start the count over.
    if (deathCounter < 0) {
        flags = obj::REMOVED;
        if (deadAnimation) {
            setAnimation(deadAnimation.get());
        }
        framesPerCell = kDeadFramesPerCell;
        deathCounter = 0;
    }
}

bool Player::isDead() {
    // True from the moment of die; stepDying tells when the death has played out.
    return (flags & obj::REMOVED) != 0;
}

bool Player::stepDying() {
    if (deathCounter < 0) {
        return false;
    }
    ++deathCounter;
    return deathCounter > kDeathFrames;
}

bool Player::chooseSpecialAnimation(std::int32_t& flagsCopy) {
    // The liberation's start animation takes precedence over soaking.
    if (Liberator::chooseSpecialAnimation(flagsCopy)) {
        return true;
    }
    if ((flagsCopy & obj::SOAKING) != 0) {
        showHolder(soakAnimation.get());
        return true;
    }
    return false;
}

void Player::resetState() {
    // A restart after a death in the liberation's first frames would keep
    // its shock wave growing.
    clearLiberation();
    comboWindowCounter = -1;
    // Without this, die would take the character for one already dying and skip its setup.
    deathCounter = -1;
    dashLeftTimer = -1;
    dashRightTimer = -1;
    jumpLatched = false;
    if (waitAnimation) {
        setAnimation(waitAnimation.get());
    }
    onReset();
}

bool Player::stepPlayer() {
    const bool result = stepSkill();
    // Counts after stepSkill, so a new skill's first step sees 0, and a skill that has just ended
    // stays at -1.
    if (skillCounter >= 0) {
        ++skillCounter;
    }
    // While liberated the flower gauge drains with the countdown.
    if ((flags & obj::LIBERATED) != 0 && receiver != nullptr) {
        receiver->flowerValue = liberationCountdown;
    }
    return result;
}

void Player::endAttack() {
    resetAttackCounts();
    comboWindowCounter = -1;
    animating = true;
    skipNextAdvance = true;
    // Clears at most one flag per call, ATTACKING first; useSkill tests for both and calls again
    // if needed.
    if ((flags & obj::ATTACKING) != 0) {
        flags &= ~obj::ATTACKING;
    } else if ((flags & obj::DASH_SLASH) != 0) {
        flags &= ~obj::DASH_SLASH;
    }
}

void Player::endSkill() {
    skillCounter = -1;
    skillId = SKILL_NONE;
    endFloat();
    // Opens the combo window, so stepComboWindow settles the character once it runs out.
    comboWindowCounter = 0;
}

void Player::setSoak(bool on) {
    constexpr std::int32_t kBusy = obj::LIBERATED | obj::REMOVED | obj::ATTACKING |
                                   obj::DASH_SLASH | obj::SKILL | obj::HIT | obj::BOUNCING;
    // A busy character ignores the request in either direction, so SOAKING and the receiver stay
    // as they were.
    if ((flags & kBusy) != 0) {
        return;
    }
    if (on) {
        if ((flags & obj::HIT) == 0) {
            vx = 0.0f;
            flags &= ~(obj::WALKING | obj::DASHING);
        }
        if (receiver != nullptr) {
            receiver->flags = obj::SOAKING;
        }
        // Set on the player as well as on the receiver: handleInput skips movement, attacks and
        // skills while it sees this flag.
        flags |= obj::SOAKING;
    } else {
        if (receiver != nullptr) {
            receiver->flags = 0;
            receiver->effectCounter = -1;
        }
        flags &= ~obj::SOAKING;
    }
}

} // namespace suiryo::action::player
