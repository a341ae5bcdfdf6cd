#pragma once

#include "game/action/enemy/Enemy.h"

namespace suiryo::action::enemy {

// An enemy that flies, falls when hit, and once its blinking ends flies
// straight back (unhittable) to the point where it was first hit.
class FlyingEnemy : public Enemy {
public:
    explicit FlyingEnemy(float flightSpeed);

    void takeDamage(std::int32_t amount, std::int32_t knockX, std::int32_t knockY,
                    std::int32_t stun) override;
    void onBlinkEnd() override;
    bool returnHome() override;

    std::int32_t returnStartX = 0;
    std::int32_t returnStartY = 0;
    std::int32_t hitPointX = -1;
    std::int32_t hitPointY = -1;
    float returnVx = 0.0f;
    float returnVy = 0.0f;
    float flightSpeed;
};

} // namespace suiryo::action::enemy
