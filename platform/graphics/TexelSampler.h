#pragma once

#include "platform/graphics/BlendMath.h"
#include "platform/graphics/Surface.h"
#include "platform/graphics/Vertex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace platform::gfx {

// std::lround without the library call, for the non-negative values the
// sampler and the colour interpolation round. x + 0.5 truncated is right
// except where the addition itself rounds up to the next whole number, which
// only the double just below a half can do; the comparison takes that back.
// Anything else (NaN, huge) goes to the library, so the result is lround's.
[[gnu::always_inline]] inline long roundNonNegative(double x) {
    if (!(x >= 0.0 && x < 1.0e15)) {
        return std::lround(x);
    }
    const auto t = static_cast<long>(x + 0.5);
    return x < static_cast<double>(t) - 0.5 ? t - 1 : t;
}

// The texels a quad's coordinates span, as a half-open rectangle.
Rect texelClamp(const Surface& texture, const Quad& quad);

// Texture lookup at (u, v) in 0..1 of the whole texture: texel (s, t) has
// its centre at ((s + 0.5) / width, (t + 0.5) / height). Point sampling takes
// the texel under the point, linear blends the four nearest with weights in
// 1/256 steps; both clamp to `clamp`. No texture samples white.
struct TexelSampler {
    const Surface* texture;
    Rect clamp;
    bool linear;

    // Whether every lookup answers the same texel: no texture, or a clamp of
    // one texel (four equal taps blend back to that texel exactly, since
    // c x (256 - w) + c x w = 256 c whatever the weight).
    bool constant() const {
        return texture == nullptr || (clamp.width() == 1 && clamp.height() == 1);
    }
    std::uint32_t constantTexel() const {
        return texture == nullptr ? 0xFFFFFFFFu : texture->pixel(clamp.left, clamp.top);
    }

    // Where one coordinate lands: the texel under it (point), or the two
    // nearest and the second's weight in 1/256 (linear), before the clamp.
    // Every step is monotonic in the coordinate, so two coordinates with
    // equal taps enclose only coordinates with those taps.
    struct Taps {
        std::int32_t first = 0;
        std::uint32_t weight = 0;
        bool operator==(const Taps&) const = default;
    };
    [[gnu::always_inline]] static Taps taps(double coordinate, std::int32_t size, bool linear) {
        const double s = coordinate * size;
        if (!linear) {
            return {static_cast<std::int32_t>(std::floor(s)), 0};
        }
        const double fs = std::floor(s - 0.5);
        return {static_cast<std::int32_t>(fs),
                static_cast<std::uint32_t>(roundNonNegative((s - 0.5 - fs) * 256.0))};
    }

    [[gnu::always_inline]] std::uint32_t sample(double u, double v) const {
        if (texture == nullptr) {
            return 0xFFFFFFFFu;
        }
        const Taps tx = taps(u, texture->width(), linear);
        const Taps ty = taps(v, texture->height(), linear);
        if (!linear) {
            return texture->pixel(clampX(tx.first), clampY(ty.first));
        }
        const std::int32_t x0 = clampX(tx.first), x1 = clampX(tx.first + 1);
        const std::uint32_t* top = texture->row(clampY(ty.first));
        const std::uint32_t* bottom = texture->row(clampY(ty.first + 1));
        return bilinear(top[x0], top[x1], bottom[x0], bottom[x1], tx.weight, ty.weight);
    }

    // round(((p00 (256 - wx) + p10 wx) (256 - wy) + (p01 (256 - wx) + p11 wx) wy) / 65536)
    // per channel, weights 0..256.
    [[gnu::always_inline]] static std::uint32_t bilinear(std::uint32_t p00, std::uint32_t p10,
                                                         std::uint32_t p01, std::uint32_t p11,
                                                         std::uint32_t wx, std::uint32_t wy) {
#if defined(__x86_64__)
        if (wx <= 256 && wy <= 256) {
            return bilinear4(p00, p10, p01, p11, wx, wy);
        }
#endif
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t top =
                blend::channel(p00, shift) * (256 - wx) + blend::channel(p10, shift) * wx;
            const std::uint32_t bottom =
                blend::channel(p01, shift) * (256 - wx) + blend::channel(p11, shift) * wx;
            out |= ((top * (256 - wy) + bottom * wy + 32768) >> 16) << shift;
        }
        return out;
    }

#if defined(__x86_64__)
    // The same, the four channels side by side. A row blend is at most
    // 255 x 256 and fits 16 bits; the column blend is formed in 32.
    [[gnu::always_inline]] static std::uint32_t bilinear4(std::uint32_t p00, std::uint32_t p10,
                                                          std::uint32_t p01, std::uint32_t p11,
                                                          std::uint32_t wx, std::uint32_t wy) {
        const __m128i zero = _mm_setzero_si128();
        const auto ix = static_cast<short>(256 - wx), fx = static_cast<short>(wx);
        const __m128i weightsX = _mm_setr_epi16(ix, ix, ix, ix, fx, fx, fx, fx);
        auto rowBlend = [&](std::uint32_t left, std::uint32_t right) {
            const __m128i px =
                _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(left)),
                                                     _mm_cvtsi32_si128(static_cast<int>(right))),
                                  zero);
            const __m128i products = _mm_mullo_epi16(px, weightsX);
            return _mm_add_epi16(products, _mm_srli_si128(products, 8));
        };
        const __m128i top = rowBlend(p00, p10), bottom = rowBlend(p01, p11);
        auto scaled = [](__m128i v, short w) {
            const __m128i wv = _mm_set1_epi16(w);
            return _mm_unpacklo_epi16(_mm_mullo_epi16(v, wv), _mm_mulhi_epu16(v, wv));
        };
        const __m128i sum = _mm_add_epi32(_mm_add_epi32(scaled(top, static_cast<short>(256 - wy)),
                                                        scaled(bottom, static_cast<short>(wy))),
                                          _mm_set1_epi32(32768));
        const __m128i channels = _mm_srli_epi32(sum, 16);
        const __m128i words = _mm_packs_epi32(channels, zero);
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, zero)));
    }
#endif

    std::int32_t clampX(std::int32_t x) const {
        return std::clamp(x, clamp.left, clamp.right - 1);
    }
    std::int32_t clampY(std::int32_t y) const {
        return std::clamp(y, clamp.top, clamp.bottom - 1);
    }
};

#if defined(__x86_64__)
namespace texelRows {

// Two pixels of 16-bit sums each (upper and lower, or left and right),
// weighted by their shares and rounded away 16 bits: their channels as
// 16-bit values (below 256), first pixel's then second's. Each product
// needs 24 bits, so it is formed from its low and high halves.
[[gnu::always_inline]] inline __m128i downTwo(__m128i upper, __m128i lower, __m128i upperShare,
                                              __m128i lowerShare) {
    const __m128i half = _mm_set1_epi32(32768);
    const __m128i lo1 = _mm_mullo_epi16(upper, upperShare),
                  hi1 = _mm_mulhi_epu16(upper, upperShare);
    const __m128i lo2 = _mm_mullo_epi16(lower, lowerShare),
                  hi2 = _mm_mulhi_epu16(lower, lowerShare);
    const __m128i first = _mm_add_epi32(
        _mm_add_epi32(_mm_unpacklo_epi16(lo1, hi1), _mm_unpacklo_epi16(lo2, hi2)), half);
    const __m128i second = _mm_add_epi32(
        _mm_add_epi32(_mm_unpackhi_epi16(lo1, hi1), _mm_unpackhi_epi16(lo2, hi2)), half);
    return _mm_packs_epi32(_mm_srli_epi32(first, 16), _mm_srli_epi32(second, 16));
}

} // namespace texelRows
#endif

// bilinear() for whole rows of a scaled quad, in two passes that give its
// very values: each texel row blended across once per pixel column and kept
// at 16 bits a channel (left (256 - wx) + right wx, at most 255 x 256, no
// rounding), then per pixel row two such rows blended down and rounded once.
// Magnified, a texel row serves several pixel rows, so the taps that differ
// per column are worked through once per texel row, not once per pixel row;
// and the pass down reads both rows straight along.
namespace texelRows {

// Where across() finds each column's texels.
struct AcrossTaps {
    const std::int32_t* first;    // the texel column of the left tap
    const std::int32_t* second;   // and of the right one
    const std::uint64_t* weights; // wx in each of four 16-bit channels
    // Optionally, when every group of eight columns (from column 0) reads
    // eight neighbouring texels or fewer, as a magnified quad's do: per
    // group the first of those eight, per column each tap's place among
    // them. Eight texels are then read at once rather than one by one.
    const std::int32_t* groupFirst = nullptr;
    const std::int32_t* placeFirst = nullptr;
    const std::int32_t* placeSecond = nullptr;
};

// out[c] for columns c in [from, to) (multiples of 8 when the taps have
// groups): texels[first[c]] and texels[second[c]] blended across.
void across(const std::uint32_t* texels, const AcrossTaps& taps, std::int32_t from, std::int32_t to,
            std::uint64_t* out);

// n pixels: round((upper (256 - wy) + lower wy) / 65536) a channel, then
// below 255 each channel scaled by alpha / 255 as the blends round
// (blend::mul). May read `upper` and `lower` up to n rounded up to 8.
void down(const std::uint64_t* upper, const std::uint64_t* lower, std::uint32_t wy, std::int32_t n,
          std::uint32_t alpha, std::uint32_t* out);

// down()'s texels added onto n pixels of dst: min(255, d + t) a colour
// channel, alpha set to 255 (an additive blend with a white colour).
void addDown(const std::uint64_t* upper, const std::uint64_t* lower, std::uint32_t wy,
             std::int32_t n, std::uint32_t alpha, std::uint32_t* dst);

} // namespace texelRows

} // namespace platform::gfx
