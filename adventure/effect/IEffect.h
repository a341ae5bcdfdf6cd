#pragma once

#include "adventure/port/Graphics.h"

#include <cstdint>

namespace lae::adv::effect {

// The common state of every timed visual effect: full-screen transitions and
// effects on one picture.
class IEffect {
public:
    IEffect() = default;
    IEffect(const IEffect&) = delete;
    IEffect& operator=(const IEffect&) = delete;
    // Deletes `texture` when the effect owns it.
    virtual ~IEffect();

    bool ownsTexture = false;
    // Transitions: true reveals, false covers. Alpha blend: true appears.
    bool in = false;
    std::int32_t progress = 0;
    // A transition's stretched 1x1 texture, or the picture a picture effect draws.
    port::Texture* texture = nullptr;
    // Set by a transition when it has finished (and by an endless shake).
    bool done = false;
};

} // namespace lae::adv::effect
