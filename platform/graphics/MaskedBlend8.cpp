#include "platform/graphics/MaskedBlend8.h"

#if defined(__x86_64__)

#include <algorithm>
#include <cstddef>
#include <immintrin.h>
#include <type_traits>

namespace platform::gfx {
namespace {

#define SUIRYO_AVX2 __attribute__((target("avx2")))

template <typename T> T* step(T* p, std::ptrdiff_t bytes) {
    using Byte = std::conditional_t<std::is_const_v<T>, const std::byte, std::byte>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(p) + bytes);
}

// Over of eight texels on eight pixels, alpha stored 0xFF, in the integers
// of blend::over: each channel's s x a + d x (255 - a) comes from one
// multiply-add of byte pairs. That multiply takes one side signed, so the
// colours go in with 128 taken off and the sum gets 128 x 255 back; it
// stays inside 16 signed bits (-32640 to 32385) and, with the rounding 128
// added, is s x a + d x (255 - a) + 128 read as unsigned. (t x 257) >> 16
// is then (t + (t >> 8)) >> 8, the division by 255.
SUIRYO_AVX2 inline __m256i overPaired8(__m256i s, __m256i d) {
    const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
    // The alpha byte of each pixel in all four of its bytes.
    const __m256i alphaBytes =
        _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7,
                         7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i a = _mm256_shuffle_epi8(s, alphaBytes);
    const __m256i ia = _mm256_xor_si256(a, _mm256_set1_epi8(static_cast<char>(0xFF)));
    const __m256i sb = _mm256_xor_si256(s, bias);
    const __m256i db = _mm256_xor_si256(d, bias);
    const __m256i rounding = _mm256_set1_epi16(static_cast<short>(128 * 255 + 128));
    const __m256i by257 = _mm256_set1_epi16(257);
    const __m256i lo =
        _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, ia),
                                                                 _mm256_unpacklo_epi8(sb, db)),
                                            rounding),
                           by257);
    const __m256i hi =
        _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, ia),
                                                                 _mm256_unpackhi_epi8(sb, db)),
                                            rounding),
                           by257);
    return _mm256_or_si256(_mm256_packus_epi16(lo, hi),
                           _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Lane i of block j (of the four in a 32-bit half of a mask word) shifted
// left by this brings bit 8j + i to the lane's top bit, which is all that
// blendv_ps, maskload and maskstore read.
alignas(32) constexpr std::int32_t kLaneShifts[4][8] = {{31, 30, 29, 28, 27, 26, 25, 24},
                                                        {23, 22, 21, 20, 19, 18, 17, 16},
                                                        {15, 14, 13, 12, 11, 10, 9, 8},
                                                        {7, 6, 5, 4, 3, 2, 1, 0}};

SUIRYO_AVX2 inline __m256i loadBlock(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

SUIRYO_AVX2 inline void storeBlock(std::uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// `d` where the lane's top bit is clear, `r` where it is set.
SUIRYO_AVX2 inline __m256i pick(__m256i d, __m256i r, __m256i lanes) {
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(d), _mm256_castsi256_ps(r),
                                                _mm256_castsi256_ps(lanes)));
}

// What a changed pixel becomes.
template <bool kBlends> SUIRYO_AVX2 inline __m256i changed(__m256i s, __m256i d) {
    if (kBlends) {
        return overPaired8(s, d);
    }
    return _mm256_or_si256(s, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

// The pixels of a mask word, `n` (1..64) of them from `dst` / `src`: those
// whose bit is set in `any` take their texel (kBlends false: every one of
// them has alpha 255) or blend over (kBlends true: over an opaque texel
// gives the texel, so one formula serves copies and blends alike), the
// others keep their values. Eight pixels go at a time with no test of their
// own: which lanes change is told by the word's bits, picked out without
// branches, since the bits of drawn art follow no pattern a branch predictor
// could learn; even a block with no bit set is carried out, as testing for
// it costs more in mispredicted branches (a tenth of a stage frame) than the
// load and store it would save. Inside the row a block is loaded and stored
// whole, the lanes off the mask written back as they were read; the block
// past the row's end touches its masked lanes alone.
template <bool kBlends>
SUIRYO_AVX2 inline void word8(std::uint32_t* dst, const std::uint32_t* src, std::uint64_t any,
                              std::int32_t n) {
    const std::int32_t whole = n >> 3;
#pragma GCC unroll 8
    for (std::int32_t j = 0; j < 8; ++j) {
        if (j >= whole) {
            break;
        }
        const __m256i half = _mm256_set1_epi32(static_cast<int>(any >> (j & 4) * 8));
        const __m256i lanes = _mm256_sllv_epi32(
            half, _mm256_load_si256(reinterpret_cast<const __m256i*>(kLaneShifts[j & 3])));
        const __m256i s = loadBlock(src + j * 8);
        const __m256i d = loadBlock(dst + j * 8);
        storeBlock(dst + j * 8, pick(d, changed<kBlends>(s, d), lanes));
    }
    if ((n & 7) != 0) {
        const std::int32_t j = whole;
        // Lanes past the row's end have no bit set in `any`.
        const __m256i half = _mm256_set1_epi32(static_cast<int>(any >> (j & 4) * 8));
        const __m256i lanes = _mm256_sllv_epi32(
            half, _mm256_load_si256(reinterpret_cast<const __m256i*>(kLaneShifts[j & 3])));
        int* out = reinterpret_cast<int*>(dst + j * 8);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + j * 8), lanes);
        const __m256i d = _mm256_maskload_epi32(out, lanes);
        _mm256_maskstore_epi32(out, lanes, changed<kBlends>(s, d));
    }
}

// Every one of the `n` pixels takes its texel (alpha 255 under each).
SUIRYO_AVX2 inline void copyWhole(std::uint32_t* dst, const std::uint32_t* src, std::int32_t n) {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    std::int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        storeBlock(dst + i, _mm256_or_si256(loadBlock(src + i), alphaMask));
    }
    for (; i < n; ++i) {
        dst[i] = src[i] | 0xFF000000u;
    }
}

// Rows ahead of the one being drawn whose texels and pixels are fetched
// meanwhile.
constexpr std::int32_t kAhead = 4;

// Asks for the lines of a row of `kN` pixels, to arrive by the time it is
// drawn.
template <std::int32_t kN> SUIRYO_AVX2 inline void askRow(const std::uint32_t* row) {
    const char* bytes = reinterpret_cast<const char*>(row);
    for (std::int32_t at = 0; at < kN * 4; at += 64) {
        _mm_prefetch(bytes + at, _MM_HINT_T0);
    }
    _mm_prefetch(bytes + kN * 4 - 1, _MM_HINT_T0);
}

// Rows of word8 for a draw `kN` pixels wide (0: any width). A draw walks
// down its texture and the band a row at a time, which the hardware
// prefetcher is slow to follow in rows as short as a cell's; the texels and
// pixels a few rows ahead are asked for (a wide draw's long rows it follows
// by itself).
template <std::int32_t kN, bool kCopies, bool kBlends>
SUIRYO_AVX2 void rows8(const SpanRect& r, const PixelMask& copy, const PixelMask& blend) {
    const std::int32_t words = kN != 0 ? 1 : (r.width + 63) / 64;
    std::uint32_t* dst = r.dst;
    const std::uint32_t* src = r.src;
    for (std::int32_t y = 0; y < r.rows; ++y) {
        if (kN != 0 && y + kAhead < r.rows) {
            askRow<kN>(step(src, kAhead * r.srcPitch));
            askRow<kN>(step(dst, kAhead * r.dstPitch));
        }
        for (std::int32_t k = 0; k < words; ++k) {
            const std::int32_t n = kN != 0 ? kN : std::min(r.width - k * 64, 64);
            const std::uint64_t inside = bits::ones(n);
            const std::uint64_t copies = kCopies ? copy.word(y, k) & inside : 0;
            const std::uint64_t blends = kBlends ? blend.word(y, k) & inside : 0;
            if (kBlends && blends != 0) {
                word8<true>(dst + k * 64, src + k * 64, copies | blends, n);
            } else if (kCopies && copies == inside) {
                copyWhole(dst + k * 64, src + k * 64, n);
            } else if (kCopies && copies != 0) {
                word8<false>(dst + k * 64, src + k * 64, copies, n);
            }
        }
        dst = step(dst, r.dstPitch);
        src = step(src, r.srcPitch);
    }
}

template <std::int32_t kN>
SUIRYO_AVX2 void rowsOf(const SpanRect& r, const PixelMask* copy, const PixelMask* blend) {
    if (copy != nullptr && blend != nullptr) {
        rows8<kN, true, true>(r, *copy, *blend);
    } else if (copy != nullptr) {
        rows8<kN, true, false>(r, *copy, *copy);
    } else if (blend != nullptr) {
        rows8<kN, false, true>(r, *blend, *blend);
    }
}

} // namespace

// A word with no pixel to change is skipped, one with no pixel to blend
// only copies, one that copies every pixel reads none of them. Either mask
// may be missing.
SUIRYO_AVX2 void copyOverRect8(const SpanRect& r, const PixelMask* copy, const PixelMask* blend) {
    switch (r.width) {
    case 32:
        rowsOf<32>(r, copy, blend);
        return;
    case 64:
        rowsOf<64>(r, copy, blend);
        return;
    default:
        rowsOf<0>(r, copy, blend);
        return;
    }
}

#undef SUIRYO_AVX2

} // namespace platform::gfx

#endif
