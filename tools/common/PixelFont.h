#pragma once

#include "platform/graphics/Surface.h"

#include <cstdint>
#include <string_view>

namespace tools {

// A 5 x 7 capital-letter font for labelling the sample pictures; each glyph
// cell is scaled to `scale` x `scale` pixels and advances 6 cells.
std::int32_t textWidth(std::string_view text, std::int32_t scale);
void drawText(platform::gfx::Surface& surface, std::string_view text, std::int32_t x,
              std::int32_t y, std::int32_t scale, std::uint32_t argb);

} // namespace tools
