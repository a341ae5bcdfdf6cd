#pragma once

#include "platform/graphics/Blend.h"

#include <cstdint>

namespace platform::gfx {

// Blends n texels (read left to right), each modulated by `colour`, onto n
// destination pixels with the preset's formula (BlendMath.h); the results
// equal blend::apply pixel for pixel.
void blendSpan(BlendPreset preset, std::uint32_t* dst, const std::uint32_t* src, std::int32_t n,
               std::uint32_t colour);

} // namespace platform::gfx
