#include "platform/graphics/BlendSpan.h"

#include "platform/graphics/BlendMath.h"
#include "platform/graphics/MaskedBlend8.h"
#include "platform/graphics/OpacityMasks.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#define SUIRYO_SIMD 1
#endif

namespace platform::gfx {
namespace {

SimdLevel detectedSimd() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) {
        return SimdLevel::Avx512;
    }
    if (__builtin_cpu_supports("avx2")) {
        return SimdLevel::Avx2;
    }
    return SimdLevel::Sse2;
#else
    return SimdLevel::Scalar;
#endif
}

const SimdLevel kDetectedSimd = detectedSimd();
SimdLevel simdLimit = kDetectedSimd;

template <typename T> T* step(T* p, std::ptrdiff_t bytes) {
    using Byte = std::conditional_t<std::is_const_v<T>, const std::byte, std::byte>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(p) + bytes);
}

void scalarRow(BlendPreset preset, std::uint32_t* dst, const std::uint32_t* src, std::int32_t n,
               std::uint32_t colour) {
    const std::uint32_t va = colour >> 24;
    for (std::int32_t i = 0; i < n; ++i) {
        dst[i] = blend::apply(preset, blend::modulate(src[i], colour), dst[i], va);
    }
}

#if SUIRYO_SIMD

// round(x / 255) in each 16-bit lane, x <= 65025.
inline __m128i div255(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

struct Lanes {
    __m128i lo;
    __m128i hi;
};

inline Lanes unpack(__m128i px) {
    const __m128i zero = _mm_setzero_si128();
    return {_mm_unpacklo_epi8(px, zero), _mm_unpackhi_epi8(px, zero)};
}

inline __m128i modulate4(__m128i px, __m128i colour16) {
    const Lanes s = unpack(px);
    return _mm_packus_epi16(div255(_mm_mullo_epi16(s.lo, colour16)),
                            div255(_mm_mullo_epi16(s.hi, colour16)));
}

// (s x a + d x (255 - a)) / 255 per 16-bit lane, a = each pixel's alpha.
inline __m128i overLanes(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)),
                                          _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}

// Over, four pixels at a time; whole blocks of transparent texels are
// skipped and whole opaque blocks stored, which is most of a tile layer.
template <bool kModulated>
inline std::int32_t overRow4(std::uint32_t* dst, const std::uint32_t* src, std::int32_t n,
                             __m128i colour16) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (kModulated) {
            s = modulate4(s, colour16);
        }
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) {
            continue;
        }
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const Lanes sl = unpack(s);
        const Lanes dl = unpack(_mm_loadu_si128(out));
        const __m128i r = _mm_packus_epi16(overLanes(sl.lo, dl.lo), overLanes(sl.hi, dl.hi));
        _mm_storeu_si128(out, _mm_or_si128(r, alphaMask));
    }
    return i;
}

#define SUIRYO_AVX2 __attribute__((target("avx2")))

// (s x a + d x (255 - a)) / 255 per 16-bit lane of eight unpacked pixels.
SUIRYO_AVX2 inline __m256i overLanes8(__m256i s, __m256i d) {
    const __m256i alphaShuffle =
        _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7,
                         6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i a = _mm256_shuffle_epi8(s, alphaShuffle);
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    const __m256i t =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, ia)),
                         _mm256_set1_epi16(128));
    // (t + (t >> 8)) >> 8 in one multiply: (t x 257) >> 16 is the whole part
    // of (t + t / 256) / 256, and dropping the fraction of t / 256 first
    // cannot change it, since t + (t >> 8) is whole (t stays below 65536).
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// The same over, eight pixels at a time, where the processor has AVX2.
SUIRYO_AVX2 inline std::int32_t overRow8(std::uint32_t* dst, const std::uint32_t* src,
                                         std::int32_t n) {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    std::int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i alpha = _mm256_and_si256(s, alphaMask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) {
            continue;
        }
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1) {
            _mm256_storeu_si256(out, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i lo = overLanes8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i hi = overLanes8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(out, _mm256_or_si256(_mm256_packus_epi16(lo, hi), alphaMask));
    }
    return i;
}

// The last few pixels of a row, one at a time.
inline void overTail(std::uint32_t* dst, const std::uint32_t* src, std::int32_t from,
                     std::int32_t n) {
    for (std::int32_t i = from; i < n; ++i) {
        if (src[i] >= 0x01000000u) {
            dst[i] = blend::over(src[i], dst[i]);
        }
    }
}

// Unmodulated over of a whole rectangle with AVX2; the row loop lives here
// so that the constants are set up once per draw, not once per row.
SUIRYO_AVX2 void overRect8(const SpanRect& r) {
    const __m128i colour16 = _mm_set1_epi16(255);
    std::uint32_t* dst = r.dst;
    const std::uint32_t* src = r.src;
    for (std::int32_t y = 0; y < r.rows; ++y) {
        // A draw walks down the target and its texture a row at a time,
        // which the hardware prefetcher does not follow; ask for the rows
        // four ahead.
        if (y + 4 < r.rows) {
            const char* ahead = reinterpret_cast<const char*>(step(dst, 4 * r.dstPitch));
            _mm_prefetch(ahead, _MM_HINT_T0);
            _mm_prefetch(ahead + r.width * 4 - 4, _MM_HINT_T0);
            const char* texels = reinterpret_cast<const char*>(step(src, 4 * r.srcPitch));
            _mm_prefetch(texels, _MM_HINT_T0);
            _mm_prefetch(texels + r.width * 4 - 4, _MM_HINT_T0);
        }
        std::int32_t done = overRow8(dst, src, r.width);
        done += overRow4<false>(dst + done, src + done, r.width - done, colour16);
        overTail(dst, src, done, r.width);
        dst = step(dst, r.dstPitch);
        src = step(src, r.srcPitch);
    }
}

#define SUIRYO_AVX512 __attribute__((target("avx512f,avx512bw")))

// overLanes8 on sixteen unpacked pixels.
SUIRYO_AVX512 inline __m512i overLanes16(__m512i s, __m512i d) {
    // The alpha word of each pixel (bytes 6-7 and 14-15 of every 128-bit lane).
    const __m512i alphaShuffle = _mm512_set4_epi32(0x0F0E0F0E, 0x0F0E0F0E, 0x07060706, 0x07060706);
    const __m512i a = _mm512_shuffle_epi8(s, alphaShuffle);
    const __m512i ia = _mm512_sub_epi16(_mm512_set1_epi16(255), a);
    const __m512i t =
        _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(s, a), _mm512_mullo_epi16(d, ia)),
                         _mm512_set1_epi16(128));
    return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
}

// Over of the loaded texels `s` on exactly the pixels of `lanes`.
SUIRYO_AVX512 inline void overLoaded16(std::uint32_t* dst, __m512i s, __mmask16 lanes) {
    const __m512i alphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i zero = _mm512_setzero_si512();
    const __m512i d = _mm512_maskz_loadu_epi32(lanes, dst);
    const __m512i lo = overLanes16(_mm512_unpacklo_epi8(s, zero), _mm512_unpacklo_epi8(d, zero));
    const __m512i hi = overLanes16(_mm512_unpackhi_epi8(s, zero), _mm512_unpackhi_epi8(d, zero));
    _mm512_mask_storeu_epi32(dst, lanes, _mm512_or_si512(_mm512_packus_epi16(lo, hi), alphaMask));
}

// Over on the pixels of `lanes` among the sixteen at dst / src. Masked-off
// lanes are neither read nor written, so a row's last few pixels take the
// same code as the rest. Transparent texels leave their pixels untouched;
// a block with no partial texel stores its opaque ones as they are.
SUIRYO_AVX512 inline void overBlock16(std::uint32_t* dst, const std::uint32_t* src,
                                      __mmask16 lanes) {
    const __m512i alphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i s = _mm512_maskz_loadu_epi32(lanes, src);
    const __mmask16 shown = _mm512_mask_test_epi32_mask(lanes, s, alphaMask);
    if (shown == 0) {
        return;
    }
    const __mmask16 opaque =
        _mm512_mask_cmpeq_epi32_mask(shown, _mm512_and_si512(s, alphaMask), alphaMask);
    if (opaque == shown) {
        _mm512_mask_storeu_epi32(dst, opaque, s);
        return;
    }
    overLoaded16(dst, s, shown);
}

// Unmodulated over of a whole rectangle, sixteen pixels at a time.
SUIRYO_AVX512 void overRect16(const SpanRect& r) {
    const std::int32_t whole = r.width & ~15;
    const auto tail = static_cast<__mmask16>((1u << (r.width & 15)) - 1);
    std::uint32_t* dst = r.dst;
    const std::uint32_t* src = r.src;
    for (std::int32_t y = 0; y < r.rows; ++y) {
        if (y + 4 < r.rows) {
            const char* ahead = reinterpret_cast<const char*>(step(dst, 4 * r.dstPitch));
            _mm_prefetch(ahead, _MM_HINT_T0);
            _mm_prefetch(ahead + r.width * 4 - 4, _MM_HINT_T0);
            const char* texels = reinterpret_cast<const char*>(step(src, 4 * r.srcPitch));
            _mm_prefetch(texels, _MM_HINT_T0);
            _mm_prefetch(texels + r.width * 4 - 4, _MM_HINT_T0);
        }
        for (std::int32_t i = 0; i < whole; i += 16) {
            overBlock16(dst + i, src + i, 0xFFFF);
        }
        if (tail != 0) {
            overBlock16(dst + whole, src + whole, tail);
        }
        dst = step(dst, r.dstPitch);
        src = step(src, r.srcPitch);
    }
}

// A plain opaque copy of the pixels whose mask bit is set, sixteen at a
// time with the bits as lanes.
SUIRYO_AVX512 void copyRectMasked16(const SpanRect& r, const PixelMask& visible) {
    const std::int32_t words = (r.width + 63) / 64;
    const __m512i alphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    std::uint32_t* dst = r.dst;
    const std::uint32_t* src = r.src;
    for (std::int32_t y = 0; y < r.rows; ++y) {
        // A hidden row or, in a wide draw, a hidden word of 64 pixels is
        // common (whatever lies under the top layers); single hidden lanes
        // are not worth a test.
        for (std::int32_t k = 0; k < words; ++k) {
            const std::uint64_t word = visible.word(y, k);
            if (word == 0) {
                continue;
            }
            const std::int32_t end = std::min(r.width - k * 64, 64);
            for (std::int32_t i = 0; i < end; i += 16) {
                const auto lanes = static_cast<__mmask16>(word >> i);
                const __m512i s = _mm512_maskz_loadu_epi32(lanes, src + k * 64 + i);
                _mm512_mask_storeu_epi32(dst + k * 64 + i, lanes, _mm512_or_si512(s, alphaMask));
            }
        }
        dst = step(dst, r.dstPitch);
        src = step(src, r.srcPitch);
    }
}

// overRect16 on the pixels whose mask bit is set.
SUIRYO_AVX512 void overRectMasked16(const SpanRect& r, const PixelMask& visible) {
    std::uint32_t* dst = r.dst;
    const std::uint32_t* src = r.src;
    for (std::int32_t y = 0; y < r.rows; ++y) {
        if (r.width <= 64 && visible.word(y, 0) == 0) {
            dst = step(dst, r.dstPitch);
            src = step(src, r.srcPitch);
            continue;
        }
        for (std::int32_t i = 0; i < r.width; i += 16) {
            const auto lanes = static_cast<__mmask16>(visible.word(y, i >> 6) >> (i & 63));
            // No test of the texels: what is left to blend after hiding
            // is mostly partly transparent.
            if (lanes != 0) {
                overLoaded16(dst + i, _mm512_maskz_loadu_epi32(lanes, src + i), lanes);
            }
        }
        dst = step(dst, r.dstPitch);
        src = step(src, r.srcPitch);
    }
}

void overRows(const SpanRect& r, std::uint32_t colour, SimdLevel simd) {
    if (colour == 0xFFFFFFFFu && simd >= SimdLevel::Avx512) {
        overRect16(r);
        return;
    }
    if (colour == 0xFFFFFFFFu && simd >= SimdLevel::Avx2) {
        overRect8(r);
        return;
    }
    const __m128i colour16 = unpack(_mm_set1_epi32(static_cast<int>(colour))).lo;
    std::uint32_t* dst = r.dst;
    const std::uint32_t* src = r.src;
    for (std::int32_t y = 0; y < r.rows; ++y) {
        std::int32_t done;
        if (colour != 0xFFFFFFFFu) {
            done = overRow4<true>(dst, src, r.width, colour16);
            scalarRow(BlendPreset::AlphaLinear, dst + done, src + done, r.width - done, colour);
        } else {
            done = overRow4<false>(dst, src, r.width, colour16);
            overTail(dst, src, done, r.width);
        }
        dst = step(dst, r.dstPitch);
        src = step(src, r.srcPitch);
    }
}

// Add with a white colour: mul(c, 255) = c, so D' = min(255, D + T) per
// channel, a saturating byte add with no multiply (the texel's alpha lands
// in the alpha byte, which is then set to 0xFF anyway).
SUIRYO_AVX2 void addRowsWhite8(const SpanRect& r) {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    std::uint32_t* dst = r.dst;
    const std::uint32_t* src = r.src;
    for (std::int32_t y = 0; y < r.rows; ++y) {
        std::int32_t i = 0;
        for (; i + 8 <= r.width; i += 8) {
            __m256i* out = reinterpret_cast<__m256i*>(dst + i);
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            _mm256_storeu_si256(
                out, _mm256_or_si256(_mm256_adds_epu8(_mm256_loadu_si256(out), s), alphaMask));
        }
        scalarRow(BlendPreset::Add, dst + i, src + i, r.width - i, 0xFFFFFFFFu);
        dst = step(dst, r.dstPitch);
        src = step(src, r.srcPitch);
    }
}

// Add and Subtract: the vertex alpha is one value for the whole draw.
template <bool kSubtract> void lightRows(const SpanRect& r, std::uint32_t colour) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i colour16 = unpack(_mm_set1_epi32(static_cast<int>(colour))).lo;
    const bool modulated = (colour | 0xFF000000u) != 0xFFFFFFFFu;
    const __m128i va = _mm_set1_epi16(static_cast<short>(colour >> 24));
    const __m128i full = _mm_set1_epi16(255);
    std::uint32_t* dst = r.dst;
    const std::uint32_t* src = r.src;
    for (std::int32_t y = 0; y < r.rows; ++y) {
        std::int32_t i = 0;
        for (; i + 4 <= r.width; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            if (modulated) {
                s = modulate4(s, colour16);
            }
            __m128i* out = reinterpret_cast<__m128i*>(dst + i);
            const Lanes sl = unpack(s);
            const __m128i scaledLo = div255(_mm_mullo_epi16(sl.lo, va));
            const __m128i scaledHi = div255(_mm_mullo_epi16(sl.hi, va));
            const __m128i d = _mm_loadu_si128(out);
            __m128i res;
            if (kSubtract) {
                const Lanes dl = unpack(d);
                const __m128i keptLo = div255(_mm_mullo_epi16(dl.lo, _mm_sub_epi16(full, sl.lo)));
                const __m128i keptHi = div255(_mm_mullo_epi16(dl.hi, _mm_sub_epi16(full, sl.hi)));
                res = _mm_packus_epi16(_mm_subs_epu16(keptLo, scaledLo),
                                       _mm_subs_epu16(keptHi, scaledHi));
            } else {
                res = _mm_adds_epu8(d, _mm_packus_epi16(scaledLo, scaledHi));
            }
            _mm_storeu_si128(out, _mm_or_si128(res, alphaMask));
        }
        scalarRow(kSubtract ? BlendPreset::Subtract : BlendPreset::Add, dst + i, src + i,
                  r.width - i, colour);
        dst = step(dst, r.dstPitch);
        src = step(src, r.srcPitch);
    }
}

#endif

void genericRows(BlendPreset preset, const SpanRect& r, std::uint32_t colour) {
    std::uint32_t* dst = r.dst;
    const std::uint32_t* src = r.src;
    for (std::int32_t y = 0; y < r.rows; ++y) {
        if (preset == BlendPreset::Opaque && colour == 0xFFFFFFFFu) {
            copyOpaque(dst, src, r.width);
        } else {
            scalarRow(preset, dst, src, r.width, colour);
        }
        dst = step(dst, r.dstPitch);
        src = step(src, r.srcPitch);
    }
}

#if SUIRYO_SIMD
// copyOpaque's rows, 32 pixels a step (a background row is 800 of them).
SUIRYO_AVX2 std::int32_t copyOpaque8(std::uint32_t* dst, const std::uint32_t* src, std::int32_t n) {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    std::int32_t i = 0;
    for (; i + 32 <= n; i += 32) {
        for (int k = 0; k < 32; k += 8) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + k));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + k),
                                _mm256_or_si256(s, alphaMask));
        }
    }
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(s, alphaMask));
    }
    return i;
}
#endif

} // namespace

void copyOpaque(std::uint32_t* dst, const std::uint32_t* src, std::int32_t n) {
    std::int32_t i = 0;
#if SUIRYO_SIMD
    if (simdLimit >= SimdLevel::Avx2) {
        i = copyOpaque8(dst, src, n);
    }
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(s, alphaMask));
    }
#endif
    for (; i < n; ++i) {
        dst[i] = src[i] | 0xFF000000u;
    }
}

SimdLevel simdLevel() {
    return simdLimit;
}

SimdLevel limitSimd(SimdLevel widest) {
    simdLimit = std::min(widest, kDetectedSimd);
    return simdLimit;
}

void blendRect(BlendPreset preset, const SpanRect& rect, std::uint32_t colour) {
    if (rect.width <= 0 || rect.rows <= 0) {
        return;
    }
    const SimdLevel simd = simdLimit;
#if SUIRYO_SIMD
    if (simd < SimdLevel::Sse2) {
        genericRows(preset, rect, colour);
        return;
    }
    switch (preset) {
    case BlendPreset::AlphaLinear:
    case BlendPreset::AlphaPoint:
        overRows(rect, colour, simd);
        return;
    case BlendPreset::Add:
        if (colour == 0xFFFFFFFFu && simd >= SimdLevel::Avx2) {
            addRowsWhite8(rect);
        } else {
            lightRows<false>(rect, colour);
        }
        return;
    case BlendPreset::Subtract:
        lightRows<true>(rect, colour);
        return;
    case BlendPreset::Opaque:
        break;
    }
#endif
    genericRows(preset, rect, colour);
}

void blendRectMasked(BlendPreset preset, const SpanRect& rect, std::uint32_t colour,
                     const PixelMask& visible, bool opaqueTexels) {
    if (rect.width <= 0 || rect.rows <= 0) {
        return;
    }
    const bool alpha = preset == BlendPreset::AlphaLinear || preset == BlendPreset::AlphaPoint;
    const bool copies =
        colour == 0xFFFFFFFFu && (preset == BlendPreset::Opaque || (alpha && opaqueTexels));
#if SUIRYO_SIMD
    if (simdLimit >= SimdLevel::Avx512 && copies) {
        copyRectMasked16(rect, visible);
        return;
    }
    if (simdLimit >= SimdLevel::Avx512 && alpha && colour == 0xFFFFFFFFu) {
        overRectMasked16(rect, visible);
        return;
    }
    if (simdLimit >= SimdLevel::Avx2 && copies) {
        copyOverRect8(rect, &visible, nullptr);
        return;
    }
    if (simdLimit >= SimdLevel::Avx2 && alpha && colour == 0xFFFFFFFFu) {
        copyOverRect8(rect, nullptr, &visible);
        return;
    }
#endif
    std::uint32_t* dst = rect.dst;
    const std::uint32_t* src = rect.src;
    for (std::int32_t y = 0; y < rect.rows; ++y) {
        bits::forEachRun(visible, y, rect.width, [&](std::int32_t a, std::int32_t b) {
            if (copies) {
                copyOpaque(dst + a, src + a, b - a);
            } else {
                blendRect(preset, {dst + a, 0, src + a, 0, b - a, 1}, colour);
            }
        });
        dst = step(dst, rect.dstPitch);
        src = step(src, rect.srcPitch);
    }
}

void copyOverRectMasked(BlendPreset preset, const SpanRect& rect, std::uint32_t colour,
                        const PixelMask& copy, const PixelMask& blend) {
    if (rect.width <= 0 || rect.rows <= 0) {
        return;
    }
#if SUIRYO_SIMD
    const bool alpha = preset == BlendPreset::AlphaLinear || preset == BlendPreset::AlphaPoint;
    // Wider processors keep their sixteen-pixel masked forms, one per mask.
    if (simdLimit == SimdLevel::Avx2 && alpha && colour == 0xFFFFFFFFu) {
        copyOverRect8(rect, &copy, &blend);
        return;
    }
#endif
    blendRectMasked(preset, rect, colour, copy, true);
    blendRectMasked(preset, rect, colour, blend);
}

} // namespace platform::gfx
