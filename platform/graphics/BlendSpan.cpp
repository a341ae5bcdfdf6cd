#include "platform/graphics/BlendSpan.h"

#include "platform/graphics/BlendMath.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::gfx {
namespace {

void scalarSpan(BlendPreset preset, std::uint32_t* dst, const std::uint32_t* src, std::int32_t n,
                std::uint32_t colour) {
    const std::uint32_t va = colour >> 24;
    for (std::int32_t i = 0; i < n; ++i) {
        dst[i] = blend::apply(preset, blend::modulate(src[i], colour), dst[i], va);
    }
}

#if defined(__SSE2__)

// round(x / 255) in each 16-bit lane, x <= 65025.
inline __m128i div255(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha copied into all four of its 16-bit lanes.
inline __m128i broadcastAlpha(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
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

inline __m128i overLanes(__m128i s, __m128i d) {
    const __m128i a = broadcastAlpha(s);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}

void overSpan(std::uint32_t* dst, const std::uint32_t* src, std::int32_t n, std::uint32_t colour,
              bool modulated) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour16 = unpack(_mm_set1_epi32(static_cast<int>(colour))).lo;
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (modulated) {
            s = modulate4(s, colour16);
        }
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        const int transparent = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero));
        if (transparent == 0xFFFF) {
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
    scalarSpan(BlendPreset::AlphaLinear, dst + i, src + i, n - i, colour);
}

// Add and Subtract: the vertex alpha is one value for the whole span.
template <bool kSubtract>
void lightSpan(std::uint32_t* dst, const std::uint32_t* src, std::int32_t n, std::uint32_t colour) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i colour16 = unpack(_mm_set1_epi32(static_cast<int>(colour))).lo;
    const bool modulated = (colour | 0xFF000000u) != 0xFFFFFFFFu;
    const __m128i va = _mm_set1_epi16(static_cast<short>(colour >> 24));
    const __m128i full = _mm_set1_epi16(255);
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (modulated) {
            s = modulate4(s, colour16);
        }
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        const Lanes sl = unpack(s);
        const __m128i scaledLo = div255(_mm_mullo_epi16(sl.lo, va));
        const __m128i scaledHi = div255(_mm_mullo_epi16(sl.hi, va));
        const __m128i d = _mm_loadu_si128(out);
        __m128i r;
        if (kSubtract) {
            const Lanes dl = unpack(d);
            const __m128i keptLo = div255(_mm_mullo_epi16(dl.lo, _mm_sub_epi16(full, sl.lo)));
            const __m128i keptHi = div255(_mm_mullo_epi16(dl.hi, _mm_sub_epi16(full, sl.hi)));
            r = _mm_packus_epi16(_mm_subs_epu16(keptLo, scaledLo), _mm_subs_epu16(keptHi, scaledHi));
        } else {
            r = _mm_adds_epu8(d, _mm_packus_epi16(scaledLo, scaledHi));
        }
        _mm_storeu_si128(out, _mm_or_si128(r, alphaMask));
    }
    scalarSpan(kSubtract ? BlendPreset::Subtract : BlendPreset::Add, dst + i, src + i, n - i,
               colour);
}

#endif

void opaqueSpan(std::uint32_t* dst, const std::uint32_t* src, std::int32_t n, std::uint32_t colour) {
    if ((colour | 0xFF000000u) == 0xFFFFFFFFu) {
        for (std::int32_t i = 0; i < n; ++i) {
            dst[i] = src[i] | 0xFF000000u;
        }
        return;
    }
    scalarSpan(BlendPreset::Opaque, dst, src, n, colour);
}

} // namespace

void blendSpan(BlendPreset preset, std::uint32_t* dst, const std::uint32_t* src, std::int32_t n,
               std::uint32_t colour) {
    if (n <= 0) {
        return;
    }
#if defined(__SSE2__)
    switch (preset) {
    case BlendPreset::Opaque:
        opaqueSpan(dst, src, n, colour);
        return;
    case BlendPreset::AlphaLinear:
    case BlendPreset::AlphaPoint:
        overSpan(dst, src, n, colour, colour != 0xFFFFFFFFu);
        return;
    case BlendPreset::Add:
        lightSpan<false>(dst, src, n, colour);
        return;
    case BlendPreset::Subtract:
        lightSpan<true>(dst, src, n, colour);
        return;
    }
#else
    if (preset == BlendPreset::Opaque) {
        opaqueSpan(dst, src, n, colour);
        return;
    }
    scalarSpan(preset, dst, src, n, colour);
#endif
}

} // namespace platform::gfx
