#pragma once

#include <cstdint>

namespace llib::awt {

// A drawing colour: four components 0-255. Built from components it checks
// each one; built from a packed word it takes the bytes as they are.
class Color {
public:
    Color() : Color(0, 0, 0, 255) {}
    // IllegalArgumentException naming the first component outside 0-255.
    Color(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha);
    explicit Color(std::uint32_t argb);
    Color(const Color& other) : Color(other.red, other.green, other.blue, other.alpha) {}
    Color& operator=(const Color& other);
    Color& operator=(std::uint32_t argb);

    // alpha << 24 | red << 16 | green << 8 | blue
    std::uint32_t toARGB() const;
    void clear() { red = green = blue = alpha = 0; }

    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
    std::int32_t alpha;
};

} // namespace llib::awt
