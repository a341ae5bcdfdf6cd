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

// Bit 8j + i of a 32-bit half word in lane i of row j: the bits of block j.
alignas(32) constexpr std::uint32_t kBlockBits[4][8] = {
    {1u << 0, 1u << 1, 1u << 2, 1u << 3, 1u << 4, 1u << 5, 1u << 6, 1u << 7},
    {1u << 8, 1u << 9, 1u << 10, 1u << 11, 1u << 12, 1u << 13, 1u << 14, 1u << 15},
    {1u << 16, 1u << 17, 1u << 18, 1u << 19, 1u << 20, 1u << 21, 1u << 22, 1u << 23},
    {1u << 24, 1u << 25, 1u << 26, 1u << 27, 1u << 28, 1u << 29, 1u << 30, 1u << 31}};

// The pixels of a mask word, 64 of them from `dst` / `src`, `n` (1..64) of
// them inside the row: those of `copies` take their texel (alpha 255 there),
// those of `blends` blend over, the others keep their values. Eight pixels
// go at a time with no test of their own: which lanes change is told by
// the word's bits, picked out without branches, since the bits of drawn art
// follow no pattern a branch predictor could learn. Inside the row a block
// is loaded and stored whole, the lanes off the mask written back as they
// were read; the block past the row's end touches its masked lanes alone.
template <bool kBlends>
SUIRYO_AVX2 inline void copyOverWord8(std::uint32_t* dst, const std::uint32_t* src,
                                      std::uint64_t copies, std::uint64_t blends, std::int32_t n) {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const std::uint64_t any = copies | blends;
    const __m256i halves[2] = {_mm256_set1_epi32(static_cast<int>(any & 0xFFFFFFFFu)),
                               _mm256_set1_epi32(static_cast<int>(any >> 32))};
    for (std::int32_t j = 0; j < 8 && j * 8 < n; ++j) {
        const __m256i bit = _mm256_load_si256(reinterpret_cast<const __m256i*>(kBlockBits[j & 3]));
        const __m256i lanes = _mm256_cmpeq_epi32(_mm256_and_si256(halves[j >> 2], bit), bit);
        std::uint32_t* out = dst + j * 8;
        const std::uint32_t* in = src + j * 8;
        const bool whole = j * 8 + 8 <= n;
        const __m256i s = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in))
                                : _mm256_maskload_epi32(reinterpret_cast<const int*>(in), lanes);
        const __m256i d = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out))
                                : _mm256_maskload_epi32(reinterpret_cast<const int*>(out), lanes);
        __m256i result;
        if (kBlends) {
            // Over an opaque texel gives the texel, so one formula serves
            // both kinds of lane.
            result = overPaired8(s, d);
        } else {
            result = _mm256_or_si256(s, alphaMask);
        }
        if (whole) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                                _mm256_blendv_epi8(d, result, lanes));
        } else {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(out), lanes, result);
        }
    }
}

} // namespace

// Rows of copyOverWord8: a word with no pixel to change is skipped, one
// with no pixel to blend only copies. Either mask may be missing.
SUIRYO_AVX2 void copyOverRect8(const SpanRect& r, const PixelMask* copy, const PixelMask* blend) {
    const std::int32_t words = (r.width + 63) / 64;
    std::uint32_t* dst = r.dst;
    const std::uint32_t* src = r.src;
    for (std::int32_t y = 0; y < r.rows; ++y) {
        for (std::int32_t k = 0; k < words; ++k) {
            const std::int32_t n = std::min(r.width - k * 64, 64);
            const std::uint64_t inside = bits::ones(n);
            const std::uint64_t copies = copy != nullptr ? copy->word(y, k) & inside : 0;
            const std::uint64_t blends = blend != nullptr ? blend->word(y, k) & inside : 0;
            if (blends != 0) {
                copyOverWord8<true>(dst + k * 64, src + k * 64, copies, blends, n);
            } else if (copies != 0) {
                copyOverWord8<false>(dst + k * 64, src + k * 64, copies, 0, n);
            }
        }
        dst = step(dst, r.dstPitch);
        src = step(src, r.srcPitch);
    }
}

#undef SUIRYO_AVX2

} // namespace platform::gfx

#endif
