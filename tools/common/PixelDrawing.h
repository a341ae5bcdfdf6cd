#pragma once

#include "platform/graphics/Surface.h"
#include "platform/image/ImageDecoder.h"

#include <cstdint>

namespace tools {

// One pixel of a sample picture; pixels outside the picture are skipped.
void put(platform::gfx::Surface& s, std::int32_t x, std::int32_t y, std::uint32_t argb);
void put(platform::image::DecodedImage& image, std::int32_t x, std::int32_t y, std::uint32_t argb);

// A w x h rectangle from (x, y), clipped to the picture.
void fillRect(platform::gfx::Surface& s, std::int32_t x, std::int32_t y, std::int32_t w,
              std::int32_t h, std::uint32_t argb);
void fillRect(platform::image::DecodedImage& image, std::int32_t x, std::int32_t y, std::int32_t w,
              std::int32_t h, std::uint32_t argb);

} // namespace tools
