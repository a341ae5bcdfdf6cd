#pragma once

#include "adventure/effect/ShiftEffect.h"

#include <cstdint>

namespace lae::adv::effect {

// Holds and steps the one current full-screen transition. A revealing
// transition is deleted when it ends; a covering one stays installed, and
// keeps the screen covered, until the next install replaces it.
class ScreenEffectLayer final {
public:
    ScreenEffectLayer() = default;
    ScreenEffectLayer(const ScreenEffectLayer&) = delete;
    ScreenEffectLayer& operator=(const ScreenEffectLayer&) = delete;
    // Deletes the effect and the shared texture.
    ~ScreenEffectLayer();

    // A new 1x1 white texture shared with every installed effect.
    void createTexture(port::Device* device);
    // Takes ownership; the old effect is deleted.
    void install(ShiftEffect* effect);
    // One frame; true when idle (no effect, or a revealing one just ended).
    bool update(bool skip);
    // Deletes the effect (the texture stays).
    void clearEffect();

    bool removeWhenDone = false;
    // Set by "shifteffect": held skip buttons do not hurry a new transition.
    bool holdGuard = false;
    bool justStarted = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    port::Texture* texture = nullptr;
    ShiftEffect* effect = nullptr;
};

} // namespace lae::adv::effect
