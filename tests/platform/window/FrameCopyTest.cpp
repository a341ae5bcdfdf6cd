/*
 * Checks how a frame is copied into a pixel target: row by row at equal size, otherwise scaled
 * into a centred letterbox with black bars. Source pixels carry their own coordinates and targets
 * start out filled with a marker, so a check can tell which source pixel landed where and whether
 * padding was overwritten. Pitches are in bytes, strides in pixels.
 */
#include "platform/window/FrameCopy.h"

#include <gtest/gtest.h>
#include <vector>

namespace platform {
namespace {

// Differs from what a copy writes here: source pixels have 0xFF as their top byte and bars are 0.
constexpr std::uint32_t kUntouched = 0xDEADBEEFu;

// A target of w x h pixels with `extra` pixels of padding after each row.
struct Target {
    Target(int w, int h, int extra = 0)
        : width(w), height(h), stride(w + extra), pixels(std::size_t(stride) * h, kUntouched) {}
    PixelTarget view() { return {pixels.data(), width, height, stride * 4}; }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * stride + x]; }
    // stride has to be declared before pixels, because members are initialised in this order and
    // the buffer's size is computed from stride.
    int width, height, stride;
    std::vector<std::uint32_t> pixels;
};

// Source pixel (x, y) is 0xFF000000 | x << 12 | y.
std::vector<std::uint32_t> source(int w, int h, int extra = 0) {
    std::vector<std::uint32_t> p;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w + extra; ++x) {
            // x and y have twelve bits each, so both must stay below 4096. Padding gets 1, which
            // no real pixel equals, so a copy that runs into it shows.
            p.push_back(x < w ? 0xFF000000u | std::uint32_t(x) << 12 | std::uint32_t(y) : 0x1u);
        }
    }
    return p;
}
std::uint32_t sourcePixel(int x, int y) {
    return 0xFF000000u | std::uint32_t(x) << 12 | std::uint32_t(y);
}

TEST(FrameCopyTest, SameSizeCopiesRowsByBothPitches) {
    for (const auto& [frameExtra, targetExtra] : {std::pair{0, 0}, {1, 0}, {0, 3}, {2, 5}}) {
        const auto pixels = source(5, 3, frameExtra);
        Target t(5, 3, targetExtra);
        copyFrame({pixels.data(), 5, 3, (5 + frameExtra) * 4}, t.view());
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(t.at(x, y), sourcePixel(x, y)) << x << "," << y;
            }
            for (int x = 5; x < t.stride; ++x) {
                EXPECT_EQ(t.at(x, y), kUntouched) << "padding " << x << "," << y;
            }
        }
    }
}

// The game's 800x600 in a 1280x1024 desktop: 1280x960 from row 32, bars black.
TEST(FrameCopyTest, OtherSizesScaleIntoTheLetterboxWithBlackBars) {
    const auto pixels = source(800, 600);
    Target t(1280, 1024, 2);
    copyFrame({pixels.data(), 800, 600, 800 * 4}, t.view());
    // The scale is 1280 / 800 = 1.6. Target (640, 512) reads source x 640 / 1.6 = 400 and y (512 -
    // 32) / 1.6 = 300. Fractions are dropped, so (1, 33) still reads (0, 0), while (2, 34), at
    // 1.25, reads (1, 1).
    const struct {
        int x, y;
        std::uint32_t want;
    } cases[] = {
        {0, 0, 0u},
        {1279, 31, 0u},
        {640, 992, 0u},
        {1279, 1023, 0u},
        {0, 32, sourcePixel(0, 0)},
        {1279, 991, sourcePixel(799, 599)},
        {1, 33, sourcePixel(0, 0)},
        {2, 34, sourcePixel(1, 1)},
        {640, 512, sourcePixel(400, 300)},
        {1277, 989, sourcePixel(798, 598)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.at(c.x, c.y), c.want) << c.x << "," << c.y;
    }
    EXPECT_EQ(t.at(1280, 500), kUntouched) << "the target's padding";

    // Twice the size each way: every source pixel becomes a 2x2 block.
    const auto small = source(2, 2);
    Target doubled(4, 4);
    copyFrame({small.data(), 2, 2, 8}, doubled.view());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(doubled.at(x, y), sourcePixel(x / 2, y / 2)) << x << "," << y;

    // Side bars when the target is wider than the picture's shape.
    Target wide(8, 2);
    // The height allows a 2x2 picture, which leaves (8 - 2) / 2 = 3 black columns on each side.
    copyFrame({small.data(), 2, 2, 8}, wide.view());
    EXPECT_EQ(wide.at(2, 0), 0u);
    EXPECT_EQ(wide.at(3, 0), sourcePixel(0, 0));
    EXPECT_EQ(wide.at(4, 1), sourcePixel(1, 1));
    EXPECT_EQ(wide.at(5, 1), 0u);
}

TEST(FrameCopyTest, EmptyFramesOrTargetsCopyNothing) {
    const auto pixels = source(2, 2);
    Target t(2, 2);
    copyFrame({nullptr, 2, 2, 8}, t.view());
    copyFrame({pixels.data(), 0, 2, 8}, t.view());
    // There is no buffer to look at afterwards; the call only has to return.
    copyFrame({pixels.data(), 2, 2, 8}, {nullptr, 2, 2, 8});
    EXPECT_EQ(t.at(0, 0), kUntouched);
}

} // namespace
} // namespace platform
