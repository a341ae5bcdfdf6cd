#pragma once

#include "platform/graphics/Surface.h"
#include "tools/common/PixelDrawing.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace hud {

using platform::gfx::Surface;

// Drawing helpers for the sample pictures. Every picture starts see-through
// (0, 0, 0, 0), so its top-left pixel gives no colour key.
using tools::fillRect;
void frameRect(Surface& s, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
               std::int32_t thickness, std::uint32_t argb);
// A disc (or a ring of the given width when ring > 0) centred at (cx, cy).
void disc(Surface& s, std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t ring,
          std::uint32_t argb);
// Capitals, digits and spaces in a 5 x 7 pixel font scaled by `scale`,
// advancing 6 cells a character.
std::int32_t textWidth(std::string_view text, std::int32_t scale);
void drawText(Surface& s, std::string_view text, std::int32_t x, std::int32_t y, std::int32_t scale,
              std::uint32_t argb);
// The text centred on (cx, cy), with a one-cell dark shadow.
void centredText(Surface& s, std::string_view text, std::int32_t cx, std::int32_t cy,
                 std::int32_t scale, std::uint32_t argb);
// One digit 0-9 in a narrow 3 x 5 font, `scale` pixels a cell.
void drawDigit(Surface& s, std::int32_t digit, std::int32_t x, std::int32_t y, std::int32_t scale,
               std::uint32_t argb);

// Writes the picture as a scrambled container; false (and a message) on
// failure.
bool write(const Surface& s, const std::filesystem::path& root, const char* name);

} // namespace hud
