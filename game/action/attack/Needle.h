#pragma once

#include "game/action/attack/AttackObject.h"

namespace suiryo::action::attack {

// A flying shot: moves by its speed every update and ends on solid footing
// of the stage's current map (or when it leaves the screen). Drawn turned
// by its angle. It becomes active in its first update.
class Needle final : public AttackObject {
public:
    explicit Needle(std::int32_t kind);

    bool update() override;
    bool draw(DirectGraphics& graphics) override;
    bool isFinished() override;
    llib::LString imageName() override;

    // Whole degrees.
    std::int32_t angle = 0;
    float speedX = 0.0f;
    float speedY = 0.0f;
};

} // namespace suiryo::action::attack
