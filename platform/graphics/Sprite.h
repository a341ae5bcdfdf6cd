#pragma once

#include "platform/graphics/Surface.h"

#include <cstdint>

namespace platform::gfx {

class Device;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// The sprite batch: each draw goes to the device's back buffer in call
// order, blended with BlendPreset::AlphaLinear (texel x colour, alpha
// over). Draws outside begin()/end() are ignored.
class Sprite final {
public:
    explicit Sprite(Device& device) : device_(device) {}
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    void begin() { begun_ = true; }
    void end() { begun_ = false; }
    // Nothing to give up: kept so callers mirror the original lifecycle.
    void onLostDevice() {}
    bool begun() const { return begun_; }

    // Draws `source` of `texture`. Each corner v of the source rectangle,
    // taken from (0, 0) to (w, h), goes to
    //   v' = R(rotation) x (v x scaling - centre) + centre + translation
    // with R turning (x, y) into (x cos - y sin, x sin + y cos): positive
    // radians turn clockwise on the y-down screen. A negative scale mirrors.
    // The colour modulates the texel's rgb and alpha.
    void draw(const Surface& texture, const Rect& source, Vec2 scaling, Vec2 centre, float rotation,
              Vec2 translation, std::uint32_t colour);

private:
    Device& device_;
    bool begun_ = false;
};

} // namespace platform::gfx
