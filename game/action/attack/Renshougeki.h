#pragma once

#include "game/action/attack/AttackObject.h"

namespace suiryo::action::attack {

// The player's travelling skill wave: flies at 20 pixels a frame toward its
// maker's facing until it hits (when not piercing) or leaves the screen.
class Renshougeki final : public AttackObject {
public:
    explicit Renshougeki(bool facing);

    llib::LString imageName() override;
};

} // namespace suiryo::action::attack
