#pragma once

#include <cstdint>

namespace llib::awt {

// The painting context a container hands to its children: an origin and a
// colour. Nothing in the program paints through it; the window's picture
// comes from the renderer.
class LGraphics final {
public:
    void setOrigin(std::int32_t x, std::int32_t y) {
        originX = x;
        originY = y;
    }
    void setColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
        color = static_cast<std::uint32_t>(alpha & 0xFF) << 24 |
                static_cast<std::uint32_t>(red & 0xFF) << 16 |
                static_cast<std::uint32_t>(green & 0xFF) << 8 |
                static_cast<std::uint32_t>(blue & 0xFF);
    }
    void resetColor() { color = 0xFFFFFFFFu; }

    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::uint32_t color = 0xFFFFFFFFu;
};

} // namespace llib::awt
