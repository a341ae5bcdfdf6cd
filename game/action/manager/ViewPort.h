#pragma once

#include <cstdint>

namespace suiryo::action::manager {

// The camera of a stage: the visible window into the current map, in world
// pixels, and the margin around it within which objects are woken and count
// as on screen. Owned by the stage scene; the manager and the stage keep
// pointers.
struct ViewPort {
    bool lockX = false;
    bool lockY = false;
    std::int32_t viewWidth = 0;
    std::int32_t viewHeight = 0;
    std::int32_t scrollX = 0;
    std::int32_t scrollY = 0;
    std::int32_t mapWidth = 0;
    std::int32_t mapHeight = 0;
    std::int32_t marginX = 100;
    std::int32_t marginY = 100;
};

} // namespace suiryo::action::manager
