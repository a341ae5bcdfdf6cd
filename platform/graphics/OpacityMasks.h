#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::gfx {

// One bit per texel for two questions a draw asks before it blends: does
// the texel show at all (alpha above 0), and does it hide what lies under it
// (alpha 255)? The bits are kept in columns 64 texels wide, one word per
// texel row, so that the words of consecutive rows lie side by side (a draw
// reads them several rows at a time). Bit i of row y in column k is texel
// (64k + i, y). One more column of zeros follows the last, so that any 64
// bits starting inside a row can be read from two neighbouring columns.
class OpacityMasks final {
public:
    OpacityMasks(const std::uint32_t* pixels, std::int32_t pitchBytes, std::int32_t width,
                 std::int32_t height);

    const std::uint64_t* shownColumn(std::int32_t k) const {
        return shown_.data() + static_cast<std::size_t>(k) * height_;
    }
    const std::uint64_t* opaqueColumn(std::int32_t k) const {
        return opaque_.data() + static_cast<std::size_t>(k) * height_;
    }
    // Rows of a column, the distance between two columns in words.
    std::int32_t height() const { return height_; }

private:
    std::int32_t height_;
    std::vector<std::uint64_t> shown_;
    std::vector<std::uint64_t> opaque_;
};

namespace bits {

inline std::uint64_t ones(std::int32_t n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// The `n` (1..64) bits of row `y` starting at bit `at`, from columns of
// words `columnStride` apart; the column after the one holding bit `at`
// must exist.
inline std::uint64_t take(const std::uint64_t* columns, std::ptrdiff_t columnStride, std::int32_t y,
                          std::int32_t at, std::int32_t n) {
    const std::uint64_t* w = columns + (at >> 6) * columnStride + y;
    const int shift = at & 63;
    std::uint64_t v = w[0] >> shift;
    if (shift != 0) {
        v |= w[columnStride] << (64 - shift);
    }
    return v & ones(n);
}

// ORs `value` into row `y` at bit `at`; as take(), the next column must exist.
inline void put(std::uint64_t* columns, std::ptrdiff_t columnStride, std::int32_t y,
                std::int32_t at, std::uint64_t value) {
    std::uint64_t* w = columns + (at >> 6) * columnStride + y;
    const int shift = at & 63;
    w[0] |= value << shift;
    if (shift != 0) {
        w[columnStride] |= value >> (64 - shift);
    }
}

} // namespace bits

// Bits standing for the pixels of a rectangle: bit i of word k of row y is
// pixel 64k + i of that row, found `rowStride` and `wordStride` words apart.
struct PixelMask {
    const std::uint64_t* bits = nullptr;
    std::ptrdiff_t rowStride = 0;
    std::ptrdiff_t wordStride = 1;

    std::uint64_t word(std::int32_t y, std::int32_t k) const {
        return bits[y * rowStride + k * wordStride];
    }
    // The same mask with row y as its first.
    PixelMask from(std::int32_t y) const { return {bits + y * rowStride, rowStride, wordStride}; }
};

namespace bits {

// Calls f(begin, end) for each run of set bits among the first n of row y.
template <typename F>
void forEachRun(const PixelMask& mask, std::int32_t y, std::int32_t n, F&& f) {
    std::int32_t x = 0;
    while (x < n) {
        std::int32_t k = x >> 6;
        std::uint64_t w = mask.word(y, k) & (~std::uint64_t{0} << (x & 63));
        while (w == 0) {
            if (++k * 64 >= n) {
                return;
            }
            w = mask.word(y, k);
        }
        const std::int32_t begin = k * 64 + __builtin_ctzll(w);
        if (begin >= n) {
            return;
        }
        std::uint64_t gap = ~mask.word(y, k) & (~std::uint64_t{0} << (begin & 63));
        while (gap == 0 && (k + 1) * 64 < n) {
            gap = ~mask.word(y, ++k);
        }
        const std::int32_t end = gap == 0 ? n : std::min(n, k * 64 + __builtin_ctzll(gap));
        f(begin, end);
        x = end;
    }
}

} // namespace bits

} // namespace platform::gfx
