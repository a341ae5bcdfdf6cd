#pragma once

#include "game/action/obj/ObjectFlags.h"

#include <cstdint>

namespace suiryo::action::obj {

// An edge-aligned rectangle in world pixels: [left, right) x [top, bottom).
struct BoxRect {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;

    // Strict overlap: boxes that only touch edge to edge do not overlap.
    bool overlaps(const BoxRect& other) const {
        return left < other.right && right > other.left && top < other.bottom && bottom > other.top;
    }
    bool operator==(const BoxRect&) const = default;
};

// A box relative to an object's centre: its own centre (dx, dy) and the
// offsets of its edges from that centre. Pictures face left; facing right
// mirrors the box in x only.
struct HitBox {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;

    // dx becomes -dx, left -right and right -left while facing right.
    HitBox mirrored(bool facingRight) const {
        if (!facingRight) {
            return *this;
        }
        return HitBox{-dx, dy, -right, -left, top, bottom};
    }
    // The box with its centre moved by (x, y).
    HitBox translated(std::int32_t x, std::int32_t y) const {
        return HitBox{dx + x, dy + y, left, right, top, bottom};
    }
    // The covered rectangle once placed at an object's centre (x, y).
    BoxRect placedAt(std::int32_t x, std::int32_t y) const {
        return BoxRect{x + dx + left, x + dx + right, y + dy + top, y + dy + bottom};
    }
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool operator==(const HitBox&) const = default;
};

} // namespace suiryo::action::obj
