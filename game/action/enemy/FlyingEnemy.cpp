/*
 * Adds a fall and a flight home to the enemy behaviour. The first hit stores the position and
 * turns gravity on; onBlinkEnd turns it off, works out a straight course and selects AI_RETURN,
 * and runAI then calls returnHome until it reports arrival.
 */
#include "game/action/enemy/FlyingEnemy.h"

#include <cmath>

namespace suiryo::action::enemy {

using namespace obj;

FlyingEnemy::FlyingEnemy(float flightSpeed) : flightSpeed(flightSpeed) {
    facingRight = false;
    noGravity = true;
}

void FlyingEnemy::takeDamage(std::int32_t amount, std::int32_t knockX, std::int32_t knockY,
                             std::int32_t stun) {
    CharaObject::takeDamage(amount, knockX, knockY, stun);
    // Only the first hit point counts until the flyer is back there.
    if (hitPointX == -1 && hitPointY == -1) {
        hitPointX = x;
        hitPointY = y;
        noGravity = false;
    }
}

void FlyingEnemy::onBlinkEnd() {
    noGravity = true;
    // Lock and flag stay set for the whole flight; returnHome clears both on arrival.
    blinkLock = true;
    flags |= BLINKING;
    aiState = AI_RETURN;
    const float angle =
        std::atan2(static_cast<float>(hitPointY - y), static_cast<float>(hitPointX - x));
    returnStartX = x;
    returnStartY = y;
    // With flightSpeed 2, a hit point 30 further in x and 40 less in y gives 1.2 and -1.6 per
    // step.
    returnVx = std::cos(angle) * flightSpeed;
    returnVy = std::sin(angle) * flightSpeed;
    aiCounter = 0;
}

bool FlyingEnemy::returnHome() {
    aiCounter += 1;
    if (aiCounter > 100000) {
        aiCounter = 0;
    }
    if (x < hitPointX) {
        facingRight = true;
    } else if (x > hitPointX) {
        facingRight = false;
    }
    const float steps = static_cast<float>(aiCounter);
    // Computed from the start point each time, so the cut to whole numbers does not add up over
    // the flight.
    x = static_cast<std::int32_t>(static_cast<float>(returnStartX) + returnVx * steps);
    y = static_cast<std::int32_t>(static_cast<float>(returnStartY) + returnVy * steps);
    // The clamps end every flight exactly on the hit point.
    if (returnVx >= 0.0f ? x > hitPointX : x < hitPointX) {
        x = hitPointX;
    }
    if (returnVy > 0.0f ? y > hitPointY : y < hitPointY) {
        y = hitPointY;
    }
    if (x != hitPointX || y != hitPointY) {
        return false;
    }
    // Back to the unset mark, so that the next hit can record a new point.
    hitPointX = -1;
    hitPointY = -1;
    blinkLock = false;
    flags &= ~BLINKING;
    return true;
}

} // namespace suiryo::action::enemy
