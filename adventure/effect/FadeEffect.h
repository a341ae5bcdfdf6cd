#pragma once

#include "adventure/effect/ShiftEffect.h"

namespace lae::adv::effect {

// The whole screen at once, faded through the shared texture's alpha.
class FadeEffect final : public ShiftEffect {
public:
    // A speed of 0 or less steps by 25.
    FadeEffect(bool in, std::int32_t speed);
    bool update(bool skip) override;

    std::int32_t step;

protected:
    void collect(std::vector<EffectRect>& out) const override;
};

// No transition: a revealing one ends at once, a covering one stays
// installed and draws nothing.
class NonEffect final : public ShiftEffect {
public:
    explicit NonEffect(bool in) : ShiftEffect(in) {}
    bool update(bool) override { return true; }

protected:
    void collect(std::vector<EffectRect>&) const override {}
};

} // namespace lae::adv::effect
