#include "platform/graphics/BlendMath.h"
#include "platform/graphics/BlendSpan.h"
#include "tests/platform/graphics/SimdLimit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <vector>

namespace platform::gfx {
namespace {

TEST(BlendMath, Div255RoundsToNearestOverTheWholeRange) {
    for (std::uint32_t x = 0; x <= 255u * 255u; ++x) {
        ASSERT_EQ(blend::div255(x), static_cast<std::uint32_t>(std::lround(x / 255.0))) << x;
    }
}

struct PixelCase {
    const char* name;
    BlendPreset preset;
    std::uint32_t texel; // already modulated
    std::uint32_t dst;
    std::uint32_t vertexAlpha;
    std::uint32_t expected;
};

// Expected values worked by hand from the formulas in Blend.h.
const PixelCase kPixelCases[] = {
    // Over: r = round((255 x 128 + 128 x 127) / 255) = round(191.75) = 192; g, b = round(128 x 127
    // / 255) = 64.
    {"over half red on grey", BlendPreset::AlphaLinear, 0x80FF0000, 0xFF808080, 255, 0xFFC04040},
    {"over transparent keeps", BlendPreset::AlphaLinear, 0x00FFFFFF, 0xFF123456, 255, 0xFF123456},
    {"over opaque replaces", BlendPreset::AlphaPoint, 0xFF102030, 0xFF808080, 255, 0xFF102030},
    // Add ignores the texel alpha: 0x80 + round(0x40 x 128 / 255) = 128 + 32 = 160.
    {"add ignores texel alpha", BlendPreset::Add, 0x00404040, 0xFF808080, 128, 0xFFA0A0A0},
    {"add saturates", BlendPreset::Add, 0xFFC0C0C0, 0xFF808080, 255, 0xFFFFFFFF},
    // Subtract: mul(200, 255 - 64) = round(149.8) = 150; mul(64, 128) = 32; 150 - 32 = 118.
    {"subtract", BlendPreset::Subtract, 0x00404040, 0xFFC8C8C8, 128, 0xFF767676},
    {"subtract clamps at 0", BlendPreset::Subtract, 0xFFFFFFFF, 0xFF808080, 255, 0xFF000000},
    {"opaque ignores alpha", BlendPreset::Opaque, 0x00123456, 0xFF808080, 0, 0xFF123456},
};

TEST(BlendMath, PresetFormulas) {
    for (const PixelCase& c : kPixelCases) {
        EXPECT_EQ(blend::apply(c.preset, c.texel, c.dst, c.vertexAlpha), c.expected) << c.name;
    }
}

TEST(BlendMath, ModulateScalesEveryChannel) {
    EXPECT_EQ(blend::modulate(0xFF804020, 0x80FFFFFF), 0x80804020u);
    // round(0x80 x 0x80 / 255) = 64.
    EXPECT_EQ(blend::modulate(0xFFFF8000, 0xFF808080), 0xFF804000u);
    EXPECT_EQ(blend::modulate(0x12345678, 0xFFFFFFFF), 0x12345678u);
}

// The four-at-a-time span code must give the per-pixel formula's result
// exactly, whatever the alphas, colours and lengths (including the tails).
TEST(BlendSpan, MatchesThePixelFormulaForEveryPreset) {
    std::mt19937 gen(7);
    auto rng = [&gen] { return static_cast<std::uint32_t>(gen()); };
    const std::uint32_t colours[] = {0xFFFFFFFF, 0x80FFFFFF, 0xFF8040C0, 0x00FFFFFF, 0x7F102030};
    const BlendPreset presets[] = {BlendPreset::Opaque, BlendPreset::AlphaLinear,
                                   BlendPreset::AlphaPoint, BlendPreset::Add,
                                   BlendPreset::Subtract};
    for (BlendPreset preset : presets) {
        for (std::uint32_t colour : colours) {
            for (int n : {1, 3, 4, 7, 16, 33}) {
                std::vector<std::uint32_t> src(n), dst(n), want(n);
                for (int i = 0; i < n; ++i) {
                    // Mix fully transparent, fully opaque and partial texels.
                    const std::uint32_t kinds[] = {0x00000000u, 0xFF000000u, rng() & 0xFF000000u};
                    src[i] = (rng() & 0x00FFFFFF) | kinds[rng() % 3];
                    dst[i] = rng() | 0xFF000000u;
                    want[i] =
                        blend::apply(preset, blend::modulate(src[i], colour), dst[i], colour >> 24);
                }
                blendSpan(preset, dst.data(), src.data(), n, colour);
                ASSERT_EQ(dst, want)
                    << static_cast<int>(preset) << " " << std::hex << colour << " " << n;
            }
        }
    }
}

// Every vector level, on rectangles with padded rows, upward-read sources
// and widths around each block size, against the per-pixel formula.
TEST(BlendSpan, EveryVectorLevelMatchesThePixelFormulaOnRectangles) {
    std::mt19937 gen(8);
    auto rng = [&gen] { return static_cast<std::uint32_t>(gen()); };
    const std::uint32_t colours[] = {0xFFFFFFFF, 0x80FFFFFF, 0xFF8040C0, 0x7F102030};
    const BlendPreset presets[] = {BlendPreset::Opaque, BlendPreset::AlphaLinear,
                                   BlendPreset::AlphaPoint, BlendPreset::Add,
                                   BlendPreset::Subtract};
    for (SimdLevel level :
         {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
        const test::SimdLimit limit(level);
        for (int c = 0; c < 200; ++c) {
            const int width = 1 + int(rng() % 40), rows = 1 + int(rng() % 5);
            const int pitch = width + int(rng() % 3), up = int(rng() % 2);
            const BlendPreset preset = presets[rng() % 5];
            const std::uint32_t colour = colours[rng() % 4];
            std::vector<std::uint32_t> src(std::size_t(pitch) * rows), dst(src.size()), want;
            for (std::uint32_t& t : src) {
                const std::uint32_t kinds[] = {0x00000000u, 0xFF000000u, rng() & 0xFF000000u};
                t = (rng() & 0x00FFFFFF) | kinds[rng() % 3];
            }
            for (std::uint32_t& d : dst) {
                d = rng() | 0xFF000000u;
            }
            want = dst;
            for (int y = 0; y < rows; ++y) {
                const int sy = up ? rows - 1 - y : y;
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t t = src[std::size_t(sy) * pitch + x];
                    std::uint32_t& d = want[std::size_t(y) * pitch + x];
                    d = blend::apply(preset, blend::modulate(t, colour), d, colour >> 24);
                }
            }
            const std::ptrdiff_t bytes = std::ptrdiff_t(pitch) * 4;
            const SpanRect rect{
                dst.data(),          bytes, src.data() + (up ? std::size_t(rows - 1) * pitch : 0),
                up ? -bytes : bytes, width, rows};
            blendRect(preset, rect, colour);
            ASSERT_EQ(dst, want) << int(limit.used()) << " case " << c << " preset " << int(preset)
                                 << " width " << width << " rows " << rows;
        }
    }
}

// Masks laid out both ways the callers use: a row's words side by side, or
// a column of one word per row for every 64 pixels.
struct MaskBits {
    std::vector<std::uint64_t> words;
    PixelMask mask;
    MaskBits(int width, int rows, bool byColumn) : words(std::size_t((width + 63) / 64) * rows) {
        const int columns = (width + 63) / 64;
        mask = byColumn ? PixelMask{words.data(), 1, rows} : PixelMask{words.data(), columns, 1};
    }
    void set(int x, int y) {
        words[std::size_t(y * mask.rowStride + (x >> 6) * mask.wordStride)] |= std::uint64_t{1}
                                                                               << (x & 63);
    }
};

// The masked forms at every vector level: the pixels of a mask take the
// per-pixel formula, every other pixel keeps its value, and nothing past a
// row's last pixel is written (guard words follow the last row). Widths
// step across each block size and mask word; masks run from empty to full
// and texels mix transparent, opaque and partial ones, as drawn art has.
TEST(BlendSpan, MaskedFormsMatchThePixelFormulaAtEveryVectorLevel) {
    std::mt19937 gen(9);
    auto rng = [&gen] { return static_cast<std::uint32_t>(gen()); };
    const std::uint32_t colours[] = {0xFFFFFFFF, 0x80FFFFFF, 0xFF8040C0};
    const BlendPreset presets[] = {BlendPreset::Opaque, BlendPreset::AlphaLinear,
                                   BlendPreset::AlphaPoint, BlendPreset::Add,
                                   BlendPreset::Subtract};
    const int widths[] = {1, 5, 8, 9, 16, 23, 32, 40, 63, 64, 65, 96, 129, 200};
    const unsigned densities[] = {0, 1, 4, 8}; // eighths of the pixels in a mask
    constexpr int kGuard = 16;
    constexpr std::uint32_t kGuardValue = 0x5A5A5A5Au;
    for (SimdLevel level :
         {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
        const test::SimdLimit limit(level);
        for (int c = 0; c < 600; ++c) {
            const int width = widths[c % std::size(widths)], rows = 1 + int(rng() % 4);
            const int pitch = width + int(rng() % 2) * int(rng() % 9), up = int(rng() % 2);
            const BlendPreset preset = presets[rng() % 5];
            const std::uint32_t colour = colours[rng() % 3];
            const bool split = rng() % 2 == 0, byColumn = rng() % 2 == 0;
            const unsigned density = densities[rng() % 4];
            std::vector<std::uint32_t> src(std::size_t(pitch) * rows), dst(src.size() + kGuard);
            for (std::uint32_t& t : src) {
                const std::uint32_t kinds[] = {0x00000000u, 0xFF000000u, rng() & 0xFF000000u};
                t = (rng() & 0x00FFFFFF) | kinds[rng() % 3];
            }
            for (std::uint32_t& d : dst) {
                d = rng() | 0xFF000000u;
            }
            std::fill(dst.end() - kGuard, dst.end(), kGuardValue);
            // With `split`, the copy mask holds opaque texels alone and the
            // blend mask others; otherwise one mask over any texels.
            MaskBits copy(width, rows, byColumn), blend(width, rows, byColumn);
            std::vector<std::uint32_t> want = dst;
            const bool copiesAllowed = preset == BlendPreset::Opaque ||
                                       preset == BlendPreset::AlphaLinear ||
                                       preset == BlendPreset::AlphaPoint;
            for (int y = 0; y < rows; ++y) {
                const int sy = up ? rows - 1 - y : y;
                for (int x = 0; x < width; ++x) {
                    if (rng() % 8 >= density) {
                        continue;
                    }
                    const std::uint32_t t = src[std::size_t(sy) * pitch + x];
                    if (split && copiesAllowed && colour == 0xFFFFFFFFu && (t >> 24) == 0xFF) {
                        copy.set(x, y);
                    } else {
                        blend.set(x, y);
                    }
                    std::uint32_t& d = want[std::size_t(y) * pitch + x];
                    d = blend::apply(preset, blend::modulate(t, colour), d, colour >> 24);
                }
            }
            const std::ptrdiff_t bytes = std::ptrdiff_t(pitch) * 4;
            const SpanRect rect{
                dst.data(),          bytes, src.data() + (up ? std::size_t(rows - 1) * pitch : 0),
                up ? -bytes : bytes, width, rows};
            if (split) {
                copyOverRectMasked(preset, rect, colour, copy.mask, blend.mask);
            } else {
                blendRectMasked(preset, rect, colour, blend.mask);
            }
            ASSERT_EQ(dst, want) << int(limit.used()) << " case " << c << " preset " << int(preset)
                                 << " colour " << std::hex << colour << std::dec << " width "
                                 << width << " rows " << rows << " pitch " << pitch
                                 << (split ? " split" : "") << (byColumn ? " by column" : "");
        }
    }
}

} // namespace
} // namespace platform::gfx
