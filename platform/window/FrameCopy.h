#pragma once

#include "platform/window/Window.h"

#include <cstdint>

namespace platform {

// Rows of 32-bit pixels a frame is shown in: the window surface's memory.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0; // bytes
};

// Shows `frame` in `target` (both 0x??RRGGBB, the top byte copied as it is):
// row by row when the sizes agree, otherwise scaled to the letterbox fit
// (nearest texel, each target pixel sampling the source at its centre)
// with black bars around it. No memory is allocated.
void copyFrame(const PixelView& frame, const PixelTarget& target);

} // namespace platform
