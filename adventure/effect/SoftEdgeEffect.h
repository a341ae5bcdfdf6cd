#pragma once

#include "adventure/effect/ShiftEffect.h"

namespace lae::adv::effect {

// A solid block behind a soft edge of one-pixel lines, wiping across the
// screen from the left (top) edge, or from the right (bottom) when reversed.
class AlphaShiftEffect final : public ShiftEffect {
public:
    // A speed of 0 or less steps by 25.
    AlphaShiftEffect(bool in, bool vertical, bool reversed, std::int32_t speed);
    bool update(bool skip) override;

    bool vertical;
    bool reversed;
    std::int32_t step;

protected:
    void collect(std::vector<EffectRect>& out) const override;
};

// Two soft-edged covers that close from both edges towards the middle, or
// part from the middle towards both edges.
class CurtainEffect final : public ShiftEffect {
public:
    CurtainEffect(bool in, bool vertical, std::int32_t speed);
    bool update(bool skip) override;

    bool vertical;
    std::int32_t step;

protected:
    void collect(std::vector<EffectRect>& out) const override;
};

} // namespace lae::adv::effect
