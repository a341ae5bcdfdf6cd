/*
 * Fades a full-screen cover by turning progress into the texture's alpha, falling when revealing
 * and rising when covering. The rectangle is emitted only while that alpha is above zero, so
 * update() must run before its result can be drawn.
 */
#include "adventure/effect/FadeEffect.h"

#include <algorithm>

namespace lae::adv::effect {

FadeEffect::FadeEffect(bool in, std::int32_t speed)
    : ShiftEffect(in), step(speed > 0 ? speed : 25) {}

bool FadeEffect::update(bool skip) {
    if (progress < 255) {
        progress += step;
    }
    if (skip || progress > 255) {
        progress = 255;
    }
    if (progress == 255) {
        done = true;
    }
    if (texture != nullptr) {
        texture->alpha = std::clamp(in ? 255 - progress : progress, 0, 255);
    }
    return done;
}

void FadeEffect::collect(std::vector<EffectRect>& out) const {
    if (texture != nullptr && texture->alpha > 0) {
        out.push_back({0, 0, width, height, solid()});
    }
}

} // namespace lae::adv::effect
