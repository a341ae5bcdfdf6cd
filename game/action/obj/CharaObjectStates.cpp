// The movement states of a character: jump, landing and bounce, falling,
// damage, standing and walking, the hover mode and the animation choice.
#include "framework/graphics/TextureHolder.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/obj/CharaObject.h"
#include "platform/debug/DebugOutput.h"

namespace suiryo::action::obj {

namespace {

// The kept bits of a whole-word state change.
std::int32_t keptBits(std::int32_t flags) {
    // A jump from STANDING, WALKING and BLINKING (0x7) thus ends as AIRBORNE and BLINKING (0xA).
    return flags & (BLINKING | LIBERATED);
}

} // namespace

// The first call, on the ground, starts the jump, and each later call while the button is held
// adds the impulse again. With jumpHoldFrames at 8, the first call and the next seven lift, and
// the ninth returns true. Up is negative y.
bool CharaObject::jump() {
    if ((flags & STANDING) != 0) {
        flags = AIRBORNE | keptBits(flags);
        vx = 0.0f;
        vy -= static_cast<float>(jumpImpulse);
        resetAttackCounts();
        framesPerCell = 5;
        animating = true;
        skipNextAdvance = true;
        jumpHoldCounter = 0;
        return false;
    }
    jumpHoldCounter += 1;
    if (jumpHoldCounter >= jumpHoldFrames || (flags & SOAKING) != 0) {
        // Pinned to the limit, so canJump stays false however long the button is held.
        jumpHoldCounter = jumpHoldFrames;
        return true;
    }
    vy -= static_cast<float>(jumpImpulse);
    return false;
}

void CharaObject::releaseJump() {
    // The climb stops at once instead of fading out under gravity.
    vy = 0.0f;
    jumpHoldCounter = jumpHoldFrames;
}

bool CharaObject::canJump() const {
    // A new jump and a continued hold both pass this test, since land sets the counter to 0 and a
    // used-up hold leaves it at jumpHoldFrames.
    return jumpHoldCounter < jumpHoldFrames && (flags & SOAKING) == 0;
}

// Moves one step up the ladder 2, 4, 5, 8, 11, 15; the top step and values off the ladder stay as
// they are.
void CharaObject::raiseGravityLevel() {
    switch (gravityLevel) {
    case 2:
        gravityLevel = 4;
        break;
    case 4:
        gravityLevel = 5;
        break;
    case 5:
        gravityLevel = 8;
        break;
    case 8:
        gravityLevel = 11;
        break;
    case 11:
        gravityLevel = 15;
        break;
    default:
        break;
    }
}

// One step down the same ladder; 2 and values off the ladder stay as they are.
void CharaObject::lowerGravityLevel() {
    switch (gravityLevel) {
    case 4:
        gravityLevel = 2;
        break;
    case 5:
        gravityLevel = 4;
        break;
    case 8:
        gravityLevel = 5;
        break;
    case 11:
        gravityLevel = 8;
        break;
    case 15:
        gravityLevel = 11;
        break;
    default:
        break;
    }
}

void CharaObject::land() {
    // Must come before vy is set below, because ending a hover writes the saved falling speed back
    // into vy.
    endFloat();
    if (bounceState == 2) {
        // At gravity level 8 this gives -64, which the clamp in applyGravity cuts to -20, and the
        // level drops to 5 for the bounce.
        vy = static_cast<float>(-8 * gravityLevel);
        bounceState = 1;
        flags = BOUNCING;
        lowerGravityLevel();
        return;
    }
    if (bounceState == 1) {
        bounceState = 0;
        raiseGravityLevel();
        // The stun does not start yet: the next call of land finds HIT set and starts the counter.
        flags = HIT;
        return;
    }
    // A player without life dies only here, after any bounce is over.
    if (kind == KIND_PLAYER && life <= 0) {
        die();
        return;
    }
    vy = 0.0f;
    jumpHoldCounter = 0;
    if ((flags & AIRBORNE) != 0 && (flags & ATTACKING) != 0) {
        flags &= ~(AIRBORNE | ATTACKING);
        // Neither STANDING nor AIRBORNE is normally set at this point, so this call stops vx and
        // uses up the jump hold that was set to 0 just above.
        startFalling(true);
        resetAttackCounts();
    }
    // walk marks WALKING in the air too, so a character that lands while walking goes straight on.
    if ((flags & WALKING) != 0) {
        flags = STANDING | WALKING | keptBits(flags);
        setAnimation(walkAnimation.get());
    } else if ((flags & DASH_SLASH) != 0) {
        // The dash attack carries on.
    } else if ((flags & DASHING) != 0) {
        flags = STANDING | DASHING | keptBits(flags);
        framesPerCell = 5;
        setAnimation(walkAnimation.get());
    } else if ((flags & HIT) != 0) {
        // A stun that is already being counted is not started again by further landings.
        if (stunCounter < 0) {
            stunCounter = 0;
        }
    } else if ((flags & ATTACKING) == 0) {
        stand();
    }
}

void CharaObject::startFalling(bool leaveGround) {
    // Compares the whole word: a character with HIT alone, as after its second landing, keeps its
    // knock-back speed.
    if (flags == HIT) {
        return;
    }
    if ((flags & STANDING) != 0) {
        vx = 0.0f;
        jumpHoldCounter = jumpHoldFrames;
        // The end of a stun passes false, which stops the character but keeps it STANDING.
        if (leaveGround) {
            flags = (flags & ~STANDING) | AIRBORNE;
        }
        return;
    }
    jumpHoldCounter = jumpHoldFrames;
    vx = 0.0f;
}

void CharaObject::takeDamage(std::int32_t amount, std::int32_t knockX, std::int32_t knockY,
                             std::int32_t stun) {
    // HIT is not tested, so a character can be struck again while stunned; only blinking or
    // removed ones are spared.
    if ((flags & (BLINKING | REMOVED)) != 0) {
        return;
    }
    const std::int32_t footing =
        (flags & STANDING) != 0 ? STANDING : ((flags & AIRBORNE) != 0 ? AIRBORNE : 0);
    flags = footing | (flags & LIBERATED);
    hitCount += 1;
    // With life 20, defence 2 and amount 10, life becomes 12.
    life = life + defence - amount;
    if (life < 0) {
        life = 0;
    }
    // A positive knockX pushes the character backwards, away from the side it faces.
    vx = static_cast<float>(facingRight ? -knockX : knockX);
    vy = static_cast<float>(knockY);
    knockTimer = stun < 0 ? stunFrames : stun;
    flags |= HIT;
    if (knockY < 0) {
        flags |= AIRBORNE;
    }
    setAnimation(damageAnimation.get());
    // A new hit during a counted stun starts the count over; an idle counter is left for land to
    // start.
    if (stunCounter >= 0) {
        stunCounter = 0;
    }
    // The receiver belongs to the manager and not to this character, so a hit on any character
    // clears it.
    if (manager != nullptr && manager->spiritReceiver != nullptr) {
        manager->spiritReceiver->flags = 0;
        manager->spiritReceiver->effectCounter = -1;
    }
    endFloat();
    // Tested before applyGravity can clamp vy to 20. Without a hover, at gravity level 8, a knockY
    // of 120 gives 112 and a bounce, while 105 gives 97 and none.
    if (static_cast<double>(vy) - gravityLevel > 100.0) {
        bounceState = 2;
    }
}

void CharaObject::showStandard(TextureHolder* standard) {
    if (holder != standard) {
        setAnimation(standard);
    }
}

void CharaObject::updateAnimation() {
    std::int32_t flagsCopy = flags;
    // The subclass gets a copy, so its changes do not reach flags or the standard choice below.
    if (chooseSpecialAnimation(flagsCopy)) {
        return;
    }
    if ((flags & HIT) != 0) {
        setAnimation(damageAnimation.get());
        return;
    }
    if ((flags & STANDING) != 0) {
        if ((flags & WALKING) != 0) {
            showStandard(walkAnimation.get());
        } else if ((flags & DASHING) != 0) {
            showStandard(dashAnimation.get());
        } else if ((flags & ATTACKING) != 0) {
            groundAttackAnimation();
        } else if ((flags & SKILL) != 0) {
            groundSkillAnimation();
        } else {
            showStandard(waitAnimation.get());
        }
    } else if ((flags & AIRBORNE) != 0) {
        // With neither STANDING nor AIRBORNE, as while BOUNCING, the current picture stays.
        if ((flags & ATTACKING) != 0) {
            airAttackAnimation();
        } else if ((flags & SKILL) != 0) {
            airSkillAnimation();
        } else {
            showStandard(vy < 0.0f ? jumpUpAnimation.get() : jumpDownAnimation.get());
        }
    }
}

void CharaObject::stand() {
    // While HIT is set the knock-back speed has to live on.
    if ((flags & HIT) == 0) {
        vx = 0.0f;
        flags &= ~(WALKING | DASHING);
    }
    // Already on the ground, the character keeps its other flags, such as ATTACKING, and its
    // animation timing.
    if ((flags & STANDING) != 0) {
        return;
    }
    flags = STANDING | keptBits(flags);
    framesPerCell = 4;
    animating = true;
    skipNextAdvance = true;
}

void CharaObject::stopMoving() {
    // Leaves a knock-back running until its own timer stops it.
    if ((flags & HIT) != 0) {
        return;
    }
    vx = 0.0f;
    flags &= ~(WALKING | DASHING);
}

void CharaObject::walk(bool right) {
    const std::int32_t speed = right ? walkSpeed : -walkSpeed;
    // Facing follows the sign of the speed; a walkSpeed of 0 has no direction and leaves it
    // unchanged.
    if (walkSpeed != 0) {
        facingRight = speed >= 0;
    }
    vx = static_cast<float>(speed);
    flags |= WALKING;
    if ((flags & STANDING) != 0) {
        setAnimation(walkAnimation.get());
    }
}

void CharaObject::walkAt(std::int32_t speed) {
    if (speed != 0) {
        facingRight = speed > 0;
    }
    vx = static_cast<float>(speed);
    flags |= WALKING;
    if ((flags & STANDING) != 0) {
        setAnimation(walkAnimation.get());
    }
}

void CharaObject::startFloat() {
    // Both vertical cases below set a step other than 0, so this marks a hover already under way.
    if (floatStepY != 0) {
        return;
    }
    noGravity = true;
    const std::int32_t side = facingRight ? 1 : -1;
    if ((flags & WALKING) != 0) {
        floatPeriodX = 3;
        floatStepX = side;
    } else if ((flags & DASHING) != 0) {
        floatPeriodX = 2;
        floatStepX = side;
    }
    // Rising or at rest, the hover climbs 2 pixels every fifth frame and saves no speed. Falling,
    // it sinks 1 pixel every third frame and saves the truncated speed, 7 for 7.8, for endFloat.
    if (vy <= 0.0f) {
        floatStepY = -2;
        floatPeriodY = 4;
        floatSavedVy = 0;
    } else {
        floatStepY = 1;
        floatPeriodY = 2;
        floatSavedVy = truncated(vy);
    }
    vx = vy = extraVx = accelY = 0.0f;
}

// Runs after think and before the moves, so during a hover it overrides whatever velocity think
// has set.
void CharaObject::stepFloat() {
    if (floatStepX == 0 && floatStepY == 0) {
        return;
    }
    // The added 1 makes a period of 3 move on every fourth frame, and keeps the divisor above 0
    // when no horizontal period was set.
    vx = frameCounter % (floatPeriodX + 1) == 0 ? static_cast<float>(floatStepX) : 0.0f;
    vy = frameCounter % (floatPeriodY + 1) == 0 ? static_cast<float>(floatStepY) : 0.0f;
}

void CharaObject::endFloat() {
    // Lets land and takeDamage call this without knowing whether a hover is on.
    if (floatStepX == 0 && floatStepY == 0) {
        return;
    }
    noGravity = false;
    floatStepX = floatStepY = 0;
    // Has to be read before the next line clears it.
    vy = static_cast<float>(floatSavedVy);
    floatPeriodX = floatPeriodY = floatSavedVy = 0;
    platform::debugOutput(std::string_view("endFloat\n"));
}

} // namespace suiryo::action::obj
