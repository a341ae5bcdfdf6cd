/*
 * Checks the one-bit-per-texel masks a surface derives from its alpha, and the bit helpers that
 * read and write such words. Texel 0 is the lowest bit of a row's first 64-bit word, and the row's
 * next word lies one stride further on: the mask height for a surface, 1 for a lone row. Two tests
 * go from written pixels to masks; the last works the helpers on hand-made words.
 */
#include "platform/graphics/OpacityMasks.h"

#include "platform/graphics/Surface.h"

#include <gtest/gtest.h>
#include <vector>

namespace platform::gfx {
namespace {

TEST(OpacityMasks, TellShownAndOpaqueTexelsAcrossWords) {
    // 130 texels: three words a row, the last one partly used.
    Surface s(130, 2);
    // Alpha alone decides: 0x00FFFFFF is not shown despite its white, and 0xFE still falls short
    // of opaque. Texels 63, 64, 127 and 128 sit on either side of the word edges.
    const struct {
        int x;
        std::uint32_t argb;
        bool shown, opaque;
    } texels[] = {{0, 0x00FFFFFFu, false, false},  {1, 0x01000000u, true, false},
                  {63, 0xFE123456u, true, false},  {64, 0xFF000000u, true, true},
                  {65, 0x00000000u, false, false}, {127, 0xFFFFFFFFu, true, true},
                  {128, 0x80FFFFFFu, true, false}, {129, 0xFF000001u, true, true}};
    for (const auto& t : texels) {
        s.setPixel(t.x, 1, t.argb);
    }
    const OpacityMasks& m = s.opacity();
    for (const auto& t : texels) {
        EXPECT_EQ(bits::take(m.shownColumn(0), m.height(), 1, t.x, 1), t.shown ? 1u : 0u) << t.x;
        EXPECT_EQ(bits::take(m.opaqueColumn(0), m.height(), 1, t.x, 1), t.opaque ? 1u : 0u) << t.x;
        EXPECT_EQ(bits::take(m.shownColumn(0), m.height(), 0, t.x, 1), 0u) << "row 0 is empty";
    }
    // 64 bits starting inside the last word read zeros past the row's end.
    EXPECT_EQ(bits::take(m.opaqueColumn(0), m.height(), 1, 127, 64), 0b101u);
}

TEST(OpacityMasks, AreMadeAgainAfterTheSurfaceIsWritten) {
    Surface s(4, 1);
    EXPECT_EQ(bits::take(s.opacity().opaqueColumn(0), 1, 0, 0, 4), 0u);
    s.setPixel(2, 0, 0xFF000000u);
    EXPECT_EQ(bits::take(s.opacity().opaqueColumn(0), 1, 0, 0, 4), 0b0100u);
    // This write goes through a plain pointer, yet the next opacity() must include it: bits 0 and
    // 2 give 0b0101.
    s.row(0)[0] = 0xFF000000u;
    EXPECT_EQ(bits::take(s.opacity().opaqueColumn(0), 1, 0, 0, 4), 0b0101u);
}

TEST(PixelBits, TakePutAndRunsAtEveryAlignment) {
    // Two columns of one row, as the band coverage keeps them.
    for (int at = 0; at < 64; ++at) {
        for (int n : {1, 5, 33, 64}) {
            std::uint64_t words[3] = {0, 0, 0};
            // put takes no width, so the value is cut to n bits first: for n = 5, 0xA5 leaves
            // 0b00101.
            const std::uint64_t value = bits::ones(n) & 0xA5A5A5A5A5A5A5A5ull;
            bits::put(words, 1, 0, at, value);
            EXPECT_EQ(bits::take(words, 1, 0, at, n), value) << at << " " << n;
            if (at > 0) {
                EXPECT_EQ(bits::take(words, 1, 0, at - 1, 1), 0u) << "nothing before " << at;
            }
        }
    }
    // Runs are half-open, join across words and stop at n: bit 63 and the next word's bit 0 make
    // {63, 65}.
    const struct {
        std::vector<std::uint64_t> words;
        int n;
        std::vector<std::pair<int, int>> runs;
    } cases[] = {
        {{0}, 64, {}},
        {{~0ull}, 64, {{0, 64}}},
        {{~0ull, ~0ull}, 100, {{0, 100}}},
        {{0x8000000000000000ull, 1}, 128, {{63, 65}}},
        {{0b1011, 0}, 3, {{0, 2}}},
        {{0, 0, 0b110}, 192, {{129, 131}}},
        {{0xF0, ~0ull}, 70, {{4, 8}, {64, 70}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, int>> runs;
        const PixelMask mask{c.words.data(), 0, 1};
        bits::forEachRun(mask, 0, c.n, [&](int a, int b) { runs.emplace_back(a, b); });
        EXPECT_EQ(runs, c.runs) << "n " << c.n;
    }
}

} // namespace
} // namespace platform::gfx
