#pragma once

#include "game/action/hud/Gauge.h"

namespace suiryo::action::hud {

// The player's skill points: one bar, green above 30 points and the back
// (orange) texture at 30 and below.
class SkillGauge final : public TwinGauge {
public:
    static constexpr std::int32_t LOW = 30;

    SkillGauge(std::int32_t maximum, std::int32_t value);

    void queueDraw(llib::dxt::DirectGraphics* graphics) override;
    void draw(llib::dxt::DirectGraphics* graphics) override;
    // Full again after a restart.
    void refill();
};

} // namespace suiryo::action::hud
