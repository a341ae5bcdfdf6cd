// The device's held-back draws against the same draws landing one by one:
// busy random frames (clears, copies, cells of every preset and colour,
// mirrored, clipped and wide, scaled and turned quads in between) must give the same
// pixels at every SIMD level, on one thread and on several, alone and frame
// after frame on one device; and whatever looks at a surface must see every
// draw made before it.
#include "platform/graphics/BlendSpan.h"
#include "platform/graphics/QuadSpans.h"
#include "platform/graphics/Rasterizer.h"
#include "platform/graphics/SoftwareDevice.h"
#include "platform/graphics/Sprite.h"
#include "tests/platform/graphics/SimdLimit.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace platform::gfx {
namespace {

Vertex corner(float x, float y, std::uint32_t colour, float u, float v) {
    Vertex c;
    c.x = x;
    c.y = y;
    c.colour = colour;
    c.u = u;
    c.v = v;
    return c;
}

constexpr BlendPreset kPresets[] = {BlendPreset::Opaque, BlendPreset::AlphaLinear,
                                    BlendPreset::AlphaPoint, BlendPreset::Add,
                                    BlendPreset::Subtract};

// One frame's worth of draws, replayable on a device or straight onto a
// plain surface through the rasteriser.
class RandomFrame {
public:
    explicit RandomFrame(unsigned seed) : gen_(seed) {
        // Cells and sheets as a stage has them, and wider pictures whose
        // rows span several mask words.
        const int sizes[][2] = {{32, 32}, {64, 64}, {24, 24}, {100, 40}, {300, 20}, {7, 5}};
        for (const auto& s : sizes) {
            textures_.push_back(std::make_unique<Surface>(s[0], s[1]));
            paint(*textures_.back());
        }
        picture_ = std::make_unique<Surface>(kBackBufferWidth, kBackBufferHeight);
        paint(*picture_);
    }

    struct Step {
        enum Kind { Clear, Copy, Quad } kind;
        std::uint32_t colour = 0;
        Rect source;
        Point at;
        const Surface* texture = nullptr;
        gfx::Quad quad{};
        BlendPreset preset = BlendPreset::AlphaLinear;
    };

    std::vector<Step> steps(int count) {
        std::vector<Step> out;
        for (int i = 0; i < count; ++i) {
            const unsigned pick = bits() % 100;
            Step s{};
            if (pick < 2) {
                s.kind = Step::Clear;
                s.colour = bits();
            } else if (pick < 5) {
                s.kind = Step::Copy;
                const int w = 1 + static_cast<int>(bits() % 800),
                          h = 1 + static_cast<int>(bits() % 600);
                const int sx = static_cast<int>(bits() % (801 - w)),
                          sy = static_cast<int>(bits() % (601 - h));
                s.source = {sx, sy, sx + w, sy + h};
                s.at = {static_cast<int>(bits() % (801 - w)), static_cast<int>(bits() % (601 - h))};
            } else {
                s.kind = Step::Quad;
                s.texture = textures_[bits() % textures_.size()].get();
                s.preset = pick < 60 ? BlendPreset::AlphaLinear : kPresets[bits() % 5];
                s.quad = pick < 94   ? cell(*s.texture)
                         : pick < 97 ? scaled(*s.texture)
                                     : turned(*s.texture);
            }
            out.push_back(s);
        }
        return out;
    }

    void play(SoftwareDevice& device, const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            switch (s.kind) {
            case Step::Clear:
                ASSERT_TRUE(device.clear(s.colour));
                break;
            case Step::Copy:
                ASSERT_TRUE(device.copyRects(*picture_, s.source, *device.getBackBuffer(), s.at));
                break;
            case Step::Quad:
                device.drawQuad(s.texture, s.quad, s.preset);
                break;
            }
        }
    }

    // The same, each step landing before the next.
    void playAtOnce(Surface& target, const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            switch (s.kind) {
            case Step::Clear:
                target.fill(s.colour | 0xFF000000u);
                break;
            case Step::Copy:
                for (int y = 0; y < s.source.height(); ++y) {
                    copyOpaque(target.row(s.at.y + y) + s.at.x,
                               picture_->row(s.source.top + y) + s.source.left, s.source.width());
                }
                break;
            case Step::Quad:
                static_cast<void>(rasterizeQuadSpans(target, s.texture, s.quad, s.preset));
                break;
            }
        }
    }

private:
    std::uint32_t bits() { return static_cast<std::uint32_t>(gen_()); }

    // Runs of transparent, opaque and partial texels, as drawn art has.
    void paint(Surface& s) {
        for (int y = 0; y < s.height(); ++y) {
            std::uint32_t alpha = 0;
            for (int x = 0; x < s.width(); ++x) {
                if (bits() % 6 == 0) {
                    const std::uint32_t alphas[] = {0, 0xFF, bits() & 0xFF};
                    alpha = alphas[bits() % 3];
                }
                s.setPixel(x, y, alpha << 24 | (bits() & 0x00FFFFFFu));
            }
        }
    }

    std::uint32_t colour() {
        switch (bits() % 6) {
        case 0:
            return bits();
        case 1:
            return 0x80FFFFFFu;
        case 2:
            return 0x00FFFFFFu;
        case 3:
            return 0xFF000000u | (bits() & 0x00FFFFFFu);
        default:
            return 0xFFFFFFFFu;
        }
    }

    // A whole cell of the texture (or all of it) on whole pixels, often
    // partly off the target, sometimes mirrored or upside down.
    gfx::Quad cell(const Surface& t) {
        const int cw = std::max(1, t.width() / (1 + static_cast<int>(bits() % 3)));
        const int ch = std::max(1, t.height() / (1 + static_cast<int>(bits() % 3)));
        const int cx = static_cast<int>(bits() % (t.width() - cw + 1));
        const int cy = static_cast<int>(bits() % (t.height() - ch + 1));
        float u0 = float(cx) / t.width(), u1 = float(cx + cw) / t.width();
        float v0 = float(cy) / t.height(), v1 = float(cy + ch) / t.height();
        if (bits() % 8 == 0) {
            std::swap(u0, u1);
        }
        if (bits() % 8 == 0) {
            std::swap(v0, v1);
        }
        const float x = float(static_cast<int>(bits() % 880) - 40);
        const float y = float(static_cast<int>(bits() % 680) - 40);
        const std::uint32_t c = colour();
        gfx::Quad q;
        for (int i = 0; i < 4; ++i) {
            q[i] = corner((i & 1) ? x + cw : x, (i >> 1) ? y + ch : y, c, (i & 1) ? u1 : u0,
                          (i >> 1) ? v1 : v0);
        }
        return q;
    }

    // A cell grown about its top-left corner, as a hit spark grows.
    gfx::Quad scaled(const Surface& t) {
        gfx::Quad q = cell(t);
        const float scale = 1.0f + float(bits() % 9) * 0.25f;
        for (Vertex& v : q) {
            v.x = q[0].x + (v.x - q[0].x) * scale;
            v.y = q[0].y + (v.y - q[0].y) * scale;
        }
        return q;
    }

    gfx::Quad turned(const Surface& t) {
        gfx::Quad q = cell(t);
        for (Vertex& v : q) {
            v.x += float(bits() % 7) * 0.37f;
        }
        return q;
    }

    std::mt19937 gen_;
    std::vector<std::unique_ptr<Surface>> textures_;
    std::unique_ptr<Surface> picture_;
};

// The first pixel where the two frames differ, or -1.
int firstDifference(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return y * a.width() + x;
            }
        }
    }
    return -1;
}

class HeldBackDraws : public ::testing::TestWithParam<SimdLevel> {
protected:
    const test::SimdLimit limit_{GetParam()};
};

TEST_P(HeldBackDraws, LandLikeDrawsMadeOneByOne) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        for (bool parallel : {false, true}) {
            RandomFrame frame(seed);
            // Random draws, landed with the threaded device allowed and not;
            // whether a landing is really shared out is SharedLanding's to test.
            const auto steps = frame.steps(seed % 2 ? 600 : 60);
            SoftwareDevice device;
            device.setParallelLanding(parallel);
            frame.play(device, steps);
            ASSERT_TRUE(device.present());
            Surface expected(kBackBufferWidth, kBackBufferHeight);
            expected.fill(0xFF000000u);
            frame.playAtOnce(expected, steps);
            const int at = firstDifference(device.backBuffer(), expected);
            EXPECT_EQ(at, -1) << "seed " << seed << (parallel ? " parallel" : " one thread")
                              << ", first difference at (" << at % 800 << ", " << at / 800 << ")";
        }
    }
}

// One device landing frame after frame, some shared out between threads
// and some not: what a landing leaves behind (its draw lists, the threads'
// working memory) must not leak into the next.
TEST_P(HeldBackDraws, FramesInARowLandLikeDrawsMadeOneByOne) {
    RandomFrame frame(7);
    SoftwareDevice device;
    Surface expected(kBackBufferWidth, kBackBufferHeight);
    expected.fill(0xFF000000u);
    int turn = 0;
    for (const int count : {600, 600, 40, 600, 900, 40, 40, 600}) {
        auto steps = frame.steps(count);
        // Large frames open with layers of whole-screen copies, enough rows
        // for the landing to be shared out.
        RandomFrame::Step layer{};
        layer.kind = RandomFrame::Step::Copy;
        layer.source = {0, 0, kBackBufferWidth, kBackBufferHeight};
        steps.insert(steps.begin(), count >= 600 ? 24 : 0, layer);
        frame.play(device, steps);
        ASSERT_TRUE(device.present());
        frame.playAtOnce(expected, steps);
        const int at = firstDifference(device.backBuffer(), expected);
        ASSERT_EQ(at, -1) << "frame " << turn << " of " << count << " draws, first difference at ("
                          << at % 800 << ", " << at / 800 << ")";
        ++turn;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HeldBackDraws,
                         ::testing::Values(SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2,
                                           SimdLevel::Avx512));

Quad cellAt(float x, float y, float w, float h, std::uint32_t colour = 0xFFFFFFFFu) {
    Quad q;
    for (int i = 0; i < 4; ++i) {
        q[i] =
            corner((i & 1) ? x + w : x, (i >> 1) ? y + h : y, colour, float(i & 1), float(i >> 1));
    }
    return q;
}

TEST(HeldBackDraws, WhateverLooksAtASurfaceSeesEveryDrawBeforeIt) {
    SoftwareDevice device;
    const Surface& screen = device.backBuffer(); // held across the draws
    auto red = device.createTexture(4, 4);
    red->fill(0xFFFF0000u);
    ASSERT_TRUE(device.clear(0xFF000000u));
    device.drawQuad(red.get(), cellAt(0, 0, 4, 4), BlendPreset::AlphaLinear);
    EXPECT_EQ(screen.pixel(1, 1), 0xFFFF0000u) << "a held reference reads the draw";

    // Changing the texture after a draw does not change that draw ...
    device.drawQuad(red.get(), cellAt(10, 0, 4, 4), BlendPreset::AlphaLinear);
    LockedRect lock = device.lockTexture(*red);
    ASSERT_NE(lock.bits, nullptr);
    lock.bits[0] = 0xFF00FF00u;
    device.unlockTexture(*red);
    // ... and the next draw reads the new texel.
    device.drawQuad(red.get(), cellAt(20, 0, 4, 4), BlendPreset::AlphaLinear);
    EXPECT_EQ(screen.pixel(10, 0), 0xFFFF0000u);
    EXPECT_EQ(screen.pixel(20, 0), 0xFF00FF00u);

    // A texture given up while its draw waits: the draw has landed first.
    auto blue = device.createTexture(4, 4);
    blue->fill(0xFF0000FFu);
    device.drawQuad(blue.get(), cellAt(30, 0, 4, 4), BlendPreset::AlphaLinear);
    blue.reset();
    EXPECT_EQ(screen.pixel(31, 1), 0xFF0000FFu);

    // A copy out of the back buffer sees the draws before it.
    device.drawQuad(red.get(), cellAt(40, 0, 4, 4), BlendPreset::Opaque);
    auto image = device.createImageSurface(4, 4);
    ASSERT_TRUE(device.copyRects(*device.getBackBuffer(), {40, 0, 44, 4}, *image, {0, 0}));
    EXPECT_EQ(image->pixel(1, 1), 0xFFFF0000u);
}

TEST(HeldBackDraws, ATurnedQuadLandsInItsPlaceAmongHeldBackOnes) {
    SoftwareDevice device;
    auto red = device.createTexture(8, 8);
    red->fill(0xFFFF0000u);
    auto half = device.createTexture(8, 8);
    half->fill(0x80FFFFFFu);
    ASSERT_TRUE(device.clear(0xFF000000u));
    device.drawQuad(red.get(), cellAt(0, 0, 8, 8), BlendPreset::AlphaLinear);
    Quad turned = cellAt(0, 0, 8, 8);
    turned[1].x += 0.25f;
    turned[3].x += 0.25f;
    device.drawQuad(half.get(), turned, BlendPreset::AlphaLinear); // over the red
    device.drawQuad(red.get(), cellAt(4, 0, 4, 8), BlendPreset::AlphaLinear);
    Surface expected(kBackBufferWidth, kBackBufferHeight);
    expected.fill(0xFF000000u);
    static_cast<void>(
        rasterizeQuadSpans(expected, red.get(), cellAt(0, 0, 8, 8), BlendPreset::AlphaLinear));
    static_cast<void>(rasterizeQuadSpans(expected, half.get(), turned, BlendPreset::AlphaLinear));
    static_cast<void>(
        rasterizeQuadSpans(expected, red.get(), cellAt(4, 0, 4, 8), BlendPreset::AlphaLinear));
    EXPECT_EQ(firstDifference(device.backBuffer(), expected), -1);
    EXPECT_NE(device.backBuffer().pixel(1, 1), 0xFFFF0000u) << "the half-white quad lies on top";
    EXPECT_EQ(device.backBuffer().pixel(5, 1), 0xFFFF0000u) << "the last red cell lies on top";
}

TEST(HeldBackDraws, ATextureDrawnByTwoDevicesLandsForBoth) {
    SoftwareDevice a, b;
    auto texture = a.createTexture(4, 4);
    texture->fill(0xFF123456u);
    ASSERT_TRUE(a.clear(0));
    ASSERT_TRUE(b.clear(0));
    a.drawQuad(texture.get(), cellAt(0, 0, 4, 4), BlendPreset::AlphaLinear);
    b.drawQuad(texture.get(), cellAt(0, 0, 4, 4), BlendPreset::AlphaLinear);
    texture->fill(0xFF654321u); // lands both before the pixels change
    EXPECT_EQ(a.backBuffer().pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(b.backBuffer().pixel(0, 0), 0xFF123456u);
}

} // namespace
} // namespace platform::gfx
