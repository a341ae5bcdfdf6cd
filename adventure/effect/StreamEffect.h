#pragma once

#include "adventure/effect/ShiftEffect.h"

namespace lae::adv::effect {

// Staggered bands: band i starts i updates after band 0, so the cover runs
// across the screen like a stream.
class StreamEffect final : public ShiftEffect {
public:
    // A speed of 0 or less gives bands of 30.
    StreamEffect(bool in, bool vertical, bool reversed, std::int32_t speed);
    bool update(bool skip) override;

    bool vertical;
    bool reversed;
    std::int32_t bandSize;
    std::int32_t step = 1;

    // Covering band i, and every revealing band, of one axis of the given
    // extent at progress p.
    static void coveringBand(std::vector<EffectRect>& out, const ShiftEffect& effect, bool vertical,
                             bool reversed, std::int32_t n, std::int32_t extent, std::int32_t p,
                             std::int32_t i);
    static void revealing(std::vector<EffectRect>& out, const ShiftEffect& effect, bool vertical,
                          bool reversed, std::int32_t n, std::int32_t extent, std::int32_t p);

protected:
    void collect(std::vector<EffectRect>& out) const override;
    friend class CrossStreamEffect;
};

// Horizontal and vertical streams at once; the rows advance H/W as fast as
// the columns so that both reach the far side together.
class CrossStreamEffect final : public ShiftEffect {
public:
    CrossStreamEffect(bool in, bool reversed, std::int32_t speed);
    bool update(bool skip) override;

    bool reversed;
    std::int32_t bandSize;
    std::int32_t step = 1;
    float rowProgress = 0.0f;

protected:
    void collect(std::vector<EffectRect>& out) const override;
};

} // namespace lae::adv::effect
