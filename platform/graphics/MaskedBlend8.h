#pragma once

#include "platform/graphics/BlendSpan.h"
#include "platform/graphics/OpacityMasks.h"

namespace platform::gfx {

#if defined(__x86_64__)
// The masked blends of BlendSpan.cpp eight pixels at a time with AVX2, for
// alpha blending with a white colour (texels unmodulated): the pixels of
// `copy` take their texel (alpha 255 under each of them), those of `blend`
// blend over, the others keep their values, though inside the rectangle
// they may be read and written back as they were. Either mask may be null;
// the two share no pixel. Only for processors with AVX2.
void copyOverRect8(const SpanRect& r, const PixelMask* copy, const PixelMask* blend);
#endif

} // namespace platform::gfx
