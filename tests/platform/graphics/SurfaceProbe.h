#pragma once

#include "platform/graphics/Surface.h"

#include <cstdint>

namespace platform::gfx::test {

// The smallest rectangle holding every pixel that differs from `background`;
// an empty Rect when none does.
inline Rect changedArea(const Surface& s, std::uint32_t background) {
    Rect r{s.width(), s.height(), 0, 0};
    for (std::int32_t y = 0; y < s.height(); ++y) {
        for (std::int32_t x = 0; x < s.width(); ++x) {
            if (s.pixel(x, y) != background) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
        }
    }
    return r.left < r.right ? r : Rect{};
}

inline bool sameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A texture whose texel (x, y) is opaque with red = x and green = y, so a
// pixel tells which texel it came from.
inline void fillCoordinates(Surface& s) {
    for (std::int32_t y = 0; y < s.height(); ++y) {
        for (std::int32_t x = 0; x < s.width(); ++x) {
            s.setPixel(x, y,
                       0xFF000000u | std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8);
        }
    }
}

} // namespace platform::gfx::test
