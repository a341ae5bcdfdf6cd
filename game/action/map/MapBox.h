#pragma once

#include <cstdint>

namespace suiryo::action::map {

// A character's box as the footing queries see it: the centre in world
// pixels (position plus box offset, the x offset already mirrored by the
// facing) and the offsets of the four edges from that centre (left and top
// negative for a box around the centre).
struct MapBox {
    std::int32_t centreX = 0;
    std::int32_t centreY = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;

    std::int32_t leftEdge() const { return centreX + left; }
    std::int32_t rightEdge() const { return centreX + right; }
    std::int32_t topEdge() const { return centreY + top; }
    std::int32_t bottomEdge() const { return centreY + bottom; }
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
};

} // namespace suiryo::action::map
