#pragma once

#include "game/action/hud/Gauge.h"

namespace suiryo::action::hud {

// The player's life: damage drops the front (yellow) bar at once while the
// back (red) bar keeps the old value for 30 frames and then shrinks one unit
// a frame; a heal grows both bars two units a frame.
class LifeGauge final : public TwinGauge {
public:
    static constexpr std::int32_t IDLE = 0;
    static constexpr std::int32_t DAMAGED = 1;
    static constexpr std::int32_t HEALING = 2;
    static constexpr std::int32_t SHRINKING = 4;

    LifeGauge(std::int32_t maximum, std::int32_t value);

    void decrease(std::int32_t amount) override;
    void increase(std::int32_t amount) override;
    // Once per frame.
    void step();
    // Full again after a restart: no trail, both bars at the value.
    void refill();

    // The value the back bar still shows; -1 while none.
    std::int32_t trailValue = -1;

private:
    // The width of a value; a negative value stands for the current one.
    float trailWidth(std::int32_t v) const { return widthOf(v < 0 ? value : v); }
};

} // namespace suiryo::action::hud
