#pragma once

#include "adventure/effect/ShiftEffect.h"

namespace lae::adv::effect {

// Bands of bandSize pixels across the transition axis, each growing from its
// left (top) edge, or its right (bottom) edge when reversed, in bandSize
// updates.
class BlindEffect final : public ShiftEffect {
public:
    // A speed of 0 or less gives bands of 30.
    BlindEffect(bool in, bool vertical, bool reversed, std::int32_t speed);
    bool update(bool skip) override;

    bool vertical;
    bool reversed;
    std::int32_t bandSize;
    std::int32_t step = 1;

    // Band i's interval along the axis at the current progress.
    static void interval(bool in, bool reversed, std::int32_t n, std::int32_t i, std::int32_t p,
                         std::int32_t& from, std::int32_t& to);

protected:
    void collect(std::vector<EffectRect>& out) const override;
};

// A horizontal and a vertical blind at once, twice as fast.
class CrossBlindEffect final : public ShiftEffect {
public:
    CrossBlindEffect(bool in, bool reversed, std::int32_t speed);
    bool update(bool skip) override;

    bool reversed;
    std::int32_t bandSize;
    std::int32_t step = 2;

protected:
    void collect(std::vector<EffectRect>& out) const override;
};

} // namespace lae::adv::effect
