#pragma once

#include "platform/graphics/Blend.h"
#include "platform/graphics/OpacityMasks.h"

#include <cstddef>
#include <cstdint>

namespace platform::gfx {

// Rows of texels blended onto rows of pixels, texels read left to right.
// Pitches are in bytes; the source pitch may be negative (rows read upwards).
struct SpanRect {
    std::uint32_t* dst;
    std::ptrdiff_t dstPitch;
    const std::uint32_t* src;
    std::ptrdiff_t srcPitch;
    std::int32_t width;
    std::int32_t rows;
};

// Blends each texel, modulated by `colour`, onto its pixel with the preset's
// formula (BlendMath.h); the results equal blend::apply pixel for pixel.
void blendRect(BlendPreset preset, const SpanRect& rect, std::uint32_t colour);

// blendRect on the pixels whose bit is set in `visible` alone; the others
// keep their values, though inside the rectangle they may be read and
// written back as they were (no other thread may write them meanwhile). `opaqueTexels` promises
// that every texel under a set bit has alpha 255, so that alpha blending them is a copy.
void blendRectMasked(BlendPreset preset, const SpanRect& rect, std::uint32_t colour,
                     const PixelMask& visible, bool opaqueTexels = false);

// blendRectMasked with `copy` (texels of alpha 255, as `opaqueTexels`)
// and then with `blend`, the two masks sharing no pixel.
void copyOverRectMasked(BlendPreset preset, const SpanRect& rect, std::uint32_t colour,
                        const PixelMask& copy, const PixelMask& blend);

inline void blendSpan(BlendPreset preset, std::uint32_t* dst, const std::uint32_t* src,
                      std::int32_t n, std::uint32_t colour) {
    blendRect(preset, {dst, 0, src, 0, n, 1}, colour);
}

// The widest vector code the span blends use, from none up; by default the
// widest the processor has. Every level gives the same pixels: the tests
// lower the limit to hold each one to the per-pixel formulas.
enum class SimdLevel { Scalar, Sse2, Avx2, Avx512 };
// Sets the limit (never above what the processor has) and answers the level
// now in use. Not for use while another thread draws.
SimdLevel limitSimd(SimdLevel widest);
// The level in use.
SimdLevel simdLevel();

// A raw row copy that makes every pixel opaque.
void copyOpaque(std::uint32_t* dst, const std::uint32_t* src, std::int32_t n);

} // namespace platform::gfx
