/*
 * Finds the rectangle of texels a quad's coordinates cover, and samples whole pixel rows
 * bilinearly in two passes. The first pass, across(), turns a texel row into horizontal sums kept
 * unrounded at 16 bits a channel. The second, down() or addDown(), weighs two such rows by wy,
 * rounds once, applies alpha, then stores or adds the result. Both passes pick AVX2, SSE2 or plain
 * code by simdLevel(), and the forms must give identical pixels, so a change to one form's
 * arithmetic has to be made in the others too.
 */
#include "platform/graphics/TexelSampler.h"

#include "platform/graphics/BlendSpan.h"

#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::gfx {
namespace {

// In texels: forgives coordinates that rounding pushed just past a texel edge. A right edge at
// 4.0005 still ends at 4 instead of taking in a fifth column, and a left edge at 3.9995 starts at
// 4 rather than 3.
constexpr double kTexelTolerance = 1.0 / 1024.0;

} // namespace

// Takes the extremes over all the corners, so mirrored and turned quads give an ordered rectangle
// as well. The texture must be at least one texel each way, because std::clamp needs its low bound
// not to exceed its high one.
Rect texelClamp(const Surface& texture, const Quad& quad) {
    double minU = quad[0].u, maxU = quad[0].u, minV = quad[0].v, maxV = quad[0].v;
    for (const Vertex& v : quad) {
        minU = std::min<double>(minU, v.u);
        maxU = std::max<double>(maxU, v.u);
        minV = std::min<double>(minV, v.v);
        maxV = std::max<double>(maxV, v.v);
    }
    auto span = [](double lo, double hi, std::int32_t size) {
        // Clamped while still a double, so a coordinate far outside the texture cannot overflow
        // the integer conversion. Stopping at size - 1 leaves room for one texel to the right.
        auto l = static_cast<std::int32_t>(std::clamp(std::floor(lo * size + kTexelTolerance), 0.0,
                                                      static_cast<double>(size - 1)));
        auto r = static_cast<std::int32_t>(
            std::clamp(std::ceil(hi * size - kTexelTolerance), 0.0, static_cast<double>(size)));
        // Keeps the span from being empty, which clampX() and clampY() rely on when they clamp to
        // right - 1. With every u at 0.5 on 16 texels, l is 8 and r is also 8, so r becomes 9.
        return std::pair{l, std::max(r, l + 1)};
    };
    const auto [l, r] = span(minU, maxU, texture.width());
    const auto [t, b] = span(minV, maxV, texture.height());
    return {l, t, r, b};
}

namespace texelRows {
namespace {

// The per-pixel forms, which the vector ones below reproduce exactly: every
// step is exact in integers except the one rounding down and the rounding
// of the alpha scale.
void acrossScalar(const std::uint32_t* texels, const AcrossTaps& taps, std::int32_t from,
                  std::int32_t to, std::uint64_t* out) {
    for (std::int32_t c = from; c < to; ++c) {
        const std::uint32_t a = texels[taps.first[c]], b = texels[taps.second[c]];
        // The weight is repeated in four 16-bit lanes for the vector forms, so the lowest lane is
        // enough here.
        const auto w = static_cast<std::uint32_t>(taps.weights[c] & 0xFFFFu);
        std::uint64_t h = 0;
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t sum =
                blend::channel(a, 8 * k) * (256 - w) + blend::channel(b, 8 * k) * w;
            // A sum is at most 255 x 256 = 65280, so it cannot spill into the next channel's 16
            // bits. Channels 100 and 200 with w = 64 give 100 x 192 + 200 x 64 = 32000, which is
            // 125 x 256.
            h |= std::uint64_t{sum} << (16 * k);
        }
        // Indexed by the column itself, not from the start of the range, so a caller can extend a
        // partly blended row on either side in the same buffer.
        out[c] = h;
    }
}

[[gnu::always_inline]] inline std::uint32_t downOne(std::uint64_t upper, std::uint64_t lower,
                                                    std::uint32_t wy, std::uint32_t alpha) {
    std::uint32_t texel = 0;
    for (int k = 0; k < 4; ++k) {
        const auto u = static_cast<std::uint32_t>(upper >> (16 * k) & 0xFFFFu);
        const auto l = static_cast<std::uint32_t>(lower >> (16 * k) & 0xFFFFu);
        // Adding 32768, half of 65536, rounds to nearest with halves going up. Sums of 32000 and
        // 25600 with wy = 128 make 7372800, or 112.5, and come out as 113. The largest total stays
        // far below 32 bits.
        std::uint32_t c = (u * (256 - wy) + l * wy + 32768) >> 16;
        if (alpha < 255) {
            // Alpha is applied to the value already rounded to 8 bits. Folding it into the sum
            // above would round once instead of twice and no longer match the vector forms.
            c = blend::mul(c, alpha);
        }
        texel |= c << (8 * k);
    }
    return texel;
}

[[gnu::always_inline]] inline std::uint32_t addOne(std::uint32_t texel, std::uint32_t d) {
    // The sampled texel's own alpha is dropped and the result is made opaque. Colours saturate
    // instead of wrapping: 200 + 100 gives 255.
    return blend::pack(0xFF, std::min(255u, blend::channel(d, 16) + blend::channel(texel, 16)),
                       std::min(255u, blend::channel(d, 8) + blend::channel(texel, 8)),
                       std::min(255u, blend::channel(d, 0) + blend::channel(texel, 0)));
}

template <bool kAdd>
void downScalar(const std::uint64_t* upper, const std::uint64_t* lower, std::uint32_t wy,
                std::int32_t from, std::int32_t n, std::uint32_t alpha, std::uint32_t* out) {
    // Starts at `from` so that it can also finish the pixels downSse2 leaves over. With kAdd, out
    // is read as the destination before it is overwritten.
    for (std::int32_t k = from; k < n; ++k) {
        const std::uint32_t texel = downOne(upper[k], lower[k], wy, alpha);
        out[k] = kAdd ? addOne(texel, out[k]) : texel;
    }
}

#if defined(__x86_64__)

// blend::mul(c, alpha) in each 16-bit lane.
[[gnu::always_inline]] inline __m128i scaled(__m128i words, __m128i alpha) {
    // Divides by 255 with rounding, without a division: 200 x 128 + 128 = 25728, plus its own high
    // byte 100 is 25828, and the shift gives 100. Even 255 x 255 stays below 65536 at each step,
    // so no lane wraps.
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(words, alpha), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

void acrossSse2(const std::uint32_t* texels, const AcrossTaps& taps, std::int32_t from,
                std::int32_t to, std::uint64_t* out) {
    const std::int32_t* first = taps.first;
    const std::int32_t* second = taps.second;
    const __m128i zero = _mm_setzero_si128();
    std::int32_t c = from;
    for (; c + 2 <= to; c += 2) {
        const __m128i a = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(texels[first[c]])),
                               _mm_cvtsi32_si128(static_cast<int>(texels[first[c + 1]]))),
            zero);
        const __m128i b = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(texels[second[c]])),
                               _mm_cvtsi32_si128(static_cast<int>(texels[second[c + 1]]))),
            zero);
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps.weights + c));
        // a (256 - w) + b w = 256 a + (b - a) w: the product wraps in 16
        // bits, but the sum lies in 0 .. 65280, so it comes out exact.
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + c),
            _mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), w)));
    }
    // An odd last column is left for the scalar form, which gives the same sums.
    acrossScalar(texels, taps, c, to, out);
}

template <bool kAdd>
void downSse2(const std::uint64_t* upper, const std::uint64_t* lower, std::uint32_t wy,
              std::int32_t n, std::uint32_t alpha, std::uint32_t* out) {
    // Both shares lie in 0 .. 256 and add up to 256, so equal rows blend back to their own value.
    const __m128i upperShare = _mm_set1_epi16(static_cast<short>(256 - wy));
    const __m128i lowerShare = _mm_set1_epi16(static_cast<short>(wy));
    const __m128i alpha16 = _mm_set1_epi16(static_cast<short>(alpha));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto at = [](const std::uint64_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    std::int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        __m128i a = downTwo(at(upper + k), at(lower + k), upperShare, lowerShare);
        __m128i b = downTwo(at(upper + k + 2), at(lower + k + 2), upperShare, lowerShare);
        if (alpha < 255) {
            a = scaled(a, alpha16);
            b = scaled(b, alpha16);
        }
        // The words are already at most 255, so the saturating pack only narrows them and keeps
        // the four pixels in order.
        __m128i texels = _mm_packus_epi16(a, b);
        __m128i* to = reinterpret_cast<__m128i*>(out + k);
        if (kAdd) {
            // The byte add also sums the alpha channels, so opaque has to be ORed in afterwards to
            // fix alpha at 255.
            texels = _mm_or_si128(_mm_adds_epu8(_mm_loadu_si128(to), texels), opaque);
        }
        _mm_storeu_si128(to, texels);
    }
    downScalar<kAdd>(upper, lower, wy, k, n, alpha, out);
}

// The attribute allows AVX2 here whatever the build's baseline is. Callers need the same target,
// or the compiler refuses to inline it.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i load(const std::int32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// As acrossSse2, four pixels a register.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i
acrossFour(__m128i a, __m128i b, const std::uint64_t* weights) {
    // This widening keeps four pixels in order across the whole register, matching the order of
    // the weights.
    const __m256i a16 = _mm256_cvtepu8_epi16(a), b16 = _mm256_cvtepu8_epi16(b);
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
    return _mm256_add_epi16(_mm256_slli_epi16(a16, 8),
                            _mm256_mullo_epi16(_mm256_sub_epi16(b16, a16), w));
}

__attribute__((target("avx2"))) void acrossAvx2(const std::uint32_t* texels, const AcrossTaps& taps,
                                                std::int32_t from, std::int32_t to,
                                                std::uint64_t* out) {
    const auto* base = reinterpret_cast<const int*>(texels);
    std::int32_t c = from;
    for (; c + 8 <= to; c += 8) {
        __m256i a, b;
        if (taps.groupFirst != nullptr) {
            // c / 8 names the right group only while c is a multiple of 8, hence the rule on
            // `from`. All eight texels are loaded whether used or not, so they must lie inside the
            // row. Left taps 10, 10, 11, 11 in a group starting at 10 have places 0, 0, 1, 1.
            const __m256i eight = _mm256_loadu_si256(
                reinterpret_cast<const __m256i*>(texels + taps.groupFirst[c / 8]));
            a = _mm256_permutevar8x32_epi32(eight, load(taps.placeFirst + c));
            b = _mm256_permutevar8x32_epi32(eight, load(taps.placeSecond + c));
        } else {
            // Without groups the taps may lie far apart, so each texel is fetched by its own
            // index; the scale of 4 is the size of a texel in bytes.
            a = _mm256_i32gather_epi32(base, load(taps.first + c), 4);
            b = _mm256_i32gather_epi32(base, load(taps.second + c), 4);
        }
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + c),
            acrossFour(_mm256_castsi256_si128(a), _mm256_castsi256_si128(b), taps.weights + c));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + c + 4),
                            acrossFour(_mm256_extracti128_si256(a, 1),
                                       _mm256_extracti128_si256(b, 1), taps.weights + c + 4));
    }
    // Up to seven columns remain, read through first and second, which must therefore be filled in
    // even when groups are given.
    acrossScalar(texels, taps, c, to, out);
}

// downTwo for four pixels, two to each half of the register.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i
downFour(const std::uint64_t* upper, const std::uint64_t* lower, __m256i upperShare,
         __m256i lowerShare) {
    const __m256i half = _mm256_set1_epi32(32768);
    const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper));
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower));
    // The high halves need the unsigned multiply: a sum can reach 65280, which a signed 16-bit
    // lane would take as negative.
    const __m256i lo1 = _mm256_mullo_epi16(u, upperShare), hi1 = _mm256_mulhi_epu16(u, upperShare);
    const __m256i lo2 = _mm256_mullo_epi16(l, lowerShare), hi2 = _mm256_mulhi_epu16(l, lowerShare);
    const __m256i first = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_unpacklo_epi16(lo1, hi1), _mm256_unpacklo_epi16(lo2, hi2)), half);
    const __m256i second = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_unpackhi_epi16(lo1, hi1), _mm256_unpackhi_epi16(lo2, hi2)), half);
    // Unpacking and packing both work within each half of the register, so they cancel out and the
    // pixels stay in order.
    return _mm256_packs_epi32(_mm256_srli_epi32(first, 16), _mm256_srli_epi32(second, 16));
}

// blend::mul(c, alpha) in each 16-bit lane.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i scaledAvx2(__m256i words,
                                                                                 __m256i alpha) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(words, alpha), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Eight pixels' texels, in order.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i
downEight(const std::uint64_t* upper, const std::uint64_t* lower, __m256i upperShare,
          __m256i lowerShare, std::uint32_t alpha, __m256i alpha16) {
    __m256i a = downFour(upper, lower, upperShare, lowerShare);
    __m256i b = downFour(upper + 4, lower + 4, upperShare, lowerShare);
    if (alpha < 255) {
        a = scaledAvx2(a, alpha16);
        b = scaledAvx2(b, alpha16);
    }
    // The packing interleaves the halves' pairs of pixels: put back in order.
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
}

// Eight pixels at a time; the last few through masked loads and stores, so
// that a run costs no per-pixel tail.
template <bool kAdd>
__attribute__((target("avx2"))) void
downAvx2(const std::uint64_t* upper, const std::uint64_t* lower, std::uint32_t wy, std::int32_t n,
         std::uint32_t alpha, std::uint32_t* out) {
    const __m256i upperShare = _mm256_set1_epi16(static_cast<short>(256 - wy));
    const __m256i lowerShare = _mm256_set1_epi16(static_cast<short>(wy));
    const __m256i alpha16 = _mm256_set1_epi16(static_cast<short>(alpha));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    std::int32_t k = 0;
    for (; k + 8 <= n; k += 8) {
        __m256i texels = downEight(upper + k, lower + k, upperShare, lowerShare, alpha, alpha16);
        auto* to = reinterpret_cast<__m256i*>(out + k);
        if (kAdd) {
            texels = _mm256_or_si256(_mm256_adds_epu8(_mm256_loadu_si256(to), texels), opaque);
        }
        _mm256_storeu_si256(to, texels);
    }
    if (k < n) {
        // Selects the first n - k lanes: with three pixels left, 3 exceeds only 0, 1 and 2.
        const __m256i mask =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(n - k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        // Reads eight sums from each row even when fewer pixels remain, so both buffers must be
        // readable up to the next multiple of eight. Only the accesses to out are masked.
        __m256i texels = downEight(upper + k, lower + k, upperShare, lowerShare, alpha, alpha16);
        auto* pixels = reinterpret_cast<int*>(out + k);
        if (kAdd) {
            texels = _mm256_or_si256(_mm256_adds_epu8(_mm256_maskload_epi32(pixels, mask), texels),
                                     opaque);
        }
        // Leaves the pixels past the run untouched, which matters when out points into a
        // destination row that continues beyond it.
        _mm256_maskstore_epi32(pixels, mask, texels);
    }
}

#endif

template <bool kAdd>
void downAny(const std::uint64_t* upper, const std::uint64_t* lower, std::uint32_t wy,
             std::int32_t n, std::uint32_t alpha, std::uint32_t* out) {
#if defined(__x86_64__)
    // The comparisons rely on SimdLevel being ordered from weaker to stronger, with the strongest
    // form tried first.
    const SimdLevel simd = simdLevel();
    if (simd >= SimdLevel::Avx2) {
        downAvx2<kAdd>(upper, lower, wy, n, alpha, out);
        return;
    }
    if (simd >= SimdLevel::Sse2) {
        downSse2<kAdd>(upper, lower, wy, n, alpha, out);
        return;
    }
#endif
    downScalar<kAdd>(upper, lower, wy, 0, n, alpha, out);
}

} // namespace

// Leaves entries of out outside [from, to) alone, and an empty range writes nothing.
void across(const std::uint32_t* texels, const AcrossTaps& taps, std::int32_t from, std::int32_t to,
            std::uint64_t* out) {
#if defined(__x86_64__)
    const SimdLevel simd = simdLevel();
    if (simd >= SimdLevel::Avx2) {
        acrossAvx2(texels, taps, from, to, out);
        return;
    }
    if (simd >= SimdLevel::Sse2) {
        acrossSse2(texels, taps, from, to, out);
        return;
    }
#endif
    acrossScalar(texels, taps, from, to, out);
}

void down(const std::uint64_t* upper, const std::uint64_t* lower, std::uint32_t wy, std::int32_t n,
          std::uint32_t alpha, std::uint32_t* out) {
    downAny<false>(upper, lower, wy, n, alpha, out);
}

// Unlike down(), needs dst to hold valid pixels beforehand. It points at the run's first pixel,
// and upper and lower must be advanced to the same column.
void addDown(const std::uint64_t* upper, const std::uint64_t* lower, std::uint32_t wy,
             std::int32_t n, std::uint32_t alpha, std::uint32_t* dst) {
    downAny<true>(upper, lower, wy, n, alpha, dst);
}

} // namespace texelRows
} // namespace platform::gfx
