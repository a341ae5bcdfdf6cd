#pragma once

#include "game/action/attack/AttackObject.h"

namespace suiryo::action::attack {

// A short-lived area: inactive for `delay` updates, then active for
// `activeFrames` updates (counting the one it became active in). Makers set
// BLINKING when they make it. It has no picture of its own.
class Slash : public AttackObject {
public:
    Slash(std::int32_t kind, std::int32_t delay, std::int32_t activeFrames);

    bool isFinished() override;

    bool started = false;
    std::int32_t counter = 0;
    std::int32_t delay;
    std::int32_t activeFrames;
};

// A slash whose spark lands at a random offset from the victim's centre
// (x -35..35, y -65..65, from the secure random source).
class SlashRandom final : public Slash {
public:
    SlashRandom(std::int32_t kind, std::int32_t delay, std::int32_t activeFrames);

    void showHitEffect(std::int32_t targetX, std::int32_t targetY) override;
};

} // namespace suiryo::action::attack
