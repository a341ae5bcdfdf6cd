#include "platform/graphics/Rasterizer.h"

#include "tests/platform/graphics/SurfaceProbe.h"

#include <cmath>
#include <gtest/gtest.h>

namespace platform::gfx {
namespace {

using test::changedArea;
using test::fillCoordinates;
using test::sameRect;

constexpr std::uint32_t kBlack = 0xFF000000u;

Quad rectQuad(float l, float t, float r, float b, float u0 = 0, float v0 = 0, float u1 = 1,
              float v1 = 1, std::uint32_t colour = 0xFFFFFFFFu) {
    Quad q;
    const float xs[2] = {l, r}, ys[2] = {t, b}, us[2] = {u0, u1}, vs[2] = {v0, v1};
    for (int i = 0; i < 4; ++i) {
        q[i].x = xs[i & 1];
        q[i].y = ys[i >> 1];
        q[i].u = us[i & 1];
        q[i].v = vs[i >> 1];
        q[i].colour = colour;
    }
    return q;
}

struct Fixture : ::testing::Test {
    Surface target{800, 600};
    Surface texture{64, 32};
    void SetUp() override {
        target.fill(kBlack);
        fillCoordinates(texture);
    }
};

using Rasterizer = Fixture;

TEST_F(Rasterizer, OneToOneQuadCopiesTexelsToTheirPixels) {
    rasterizeQuad(target, &texture, rectQuad(100, 50, 164, 82), BlendPreset::AlphaPoint);
    EXPECT_TRUE(sameRect(changedArea(target, kBlack), {100, 50, 164, 82}));
    EXPECT_EQ(target.pixel(100, 50), texture.pixel(0, 0));
    EXPECT_EQ(target.pixel(163, 81), texture.pixel(63, 31));
    EXPECT_EQ(target.pixel(120, 60), texture.pixel(20, 10));
}

TEST_F(Rasterizer, SwappedTextureCoordinatesMirror) {
    rasterizeQuad(target, &texture, rectQuad(100, 50, 164, 82, 1, 0, 0, 1),
                  BlendPreset::AlphaLinear);
    EXPECT_EQ(target.pixel(100, 50), texture.pixel(63, 0));
    EXPECT_EQ(target.pixel(163, 60), texture.pixel(0, 10));
    rasterizeQuad(target, &texture, rectQuad(300, 50, 364, 82, 0, 1, 1, 0),
                  BlendPreset::AlphaLinear);
    EXPECT_EQ(target.pixel(300, 50), texture.pixel(0, 31));
}

// A quad a hair off the pixel grid takes the general triangle path; with
// point sampling it must put the same texels on the same pixels as the
// row-copying path.
TEST_F(Rasterizer, GeneralPathAgreesWithTheFastPath) {
    Surface other(800, 600);
    other.fill(kBlack);
    rasterizeQuad(target, &texture, rectQuad(100, 50, 164, 82), BlendPreset::AlphaPoint);
    rasterizeQuad(other, &texture, rectQuad(100.0001f, 50.0001f, 164.0001f, 82.0001f),
                  BlendPreset::AlphaPoint);
    for (int y = 40; y < 90; ++y) {
        for (int x = 90; x < 170; ++x) {
            ASSERT_EQ(target.pixel(x, y), other.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(Rasterizer, ClipsAtTheBackBufferEdges) {
    rasterizeQuad(target, &texture, rectQuad(-10, -5, 54, 27), BlendPreset::AlphaPoint);
    EXPECT_TRUE(sameRect(changedArea(target, kBlack), {0, 0, 54, 27}));
    EXPECT_EQ(target.pixel(0, 0), texture.pixel(10, 5));
    rasterizeQuad(target, &texture, rectQuad(780, 590, 844, 622), BlendPreset::AlphaPoint);
    EXPECT_EQ(target.pixel(799, 599), texture.pixel(19, 9));
}

// Both triangles share the diagonal: an additive colour must land once on
// every covered pixel, never twice.
TEST_F(Rasterizer, SharedDiagonalIsDrawnOnce) {
    Quad q;
    const float cx = 400, cy = 300, r = 40;
    const float angles[4] = {-135, -45, 135, 45}; // TL, TR, BL, BR of a square turned 45°
    for (int i = 0; i < 4; ++i) {
        const float a = angles[i] * 3.14159265f / 180.0f;
        q[i].x = cx + r * std::cos(a);
        q[i].y = cy + r * std::sin(a);
        q[i].colour = 0xFF404040u;
    }
    rasterizeQuad(target, nullptr, q, BlendPreset::Add);
    int covered = 0;
    for (int y = 250; y < 350; ++y) {
        for (int x = 350; x < 450; ++x) {
            const std::uint32_t p = target.pixel(x, y);
            ASSERT_TRUE(p == kBlack || p == 0xFF404040u) << x << "," << y << " " << std::hex << p;
            covered += p != kBlack;
        }
    }
    // A square of side r x sqrt(2) = 56.6 covers about 3200 pixel centres.
    EXPECT_NEAR(covered, 3200, 120);
}

TEST_F(Rasterizer, EitherWindingIsDrawn) {
    Quad q = rectQuad(10, 10, 20, 20);
    std::swap(q[0], q[1]);
    std::swap(q[2], q[3]);
    rasterizeQuad(target, &texture, q, BlendPreset::AlphaPoint);
    EXPECT_TRUE(sameRect(changedArea(target, kBlack), {10, 10, 20, 20}));
}

// Magnified draws filter between texels but never reach past the cell the
// coordinates name: the neighbouring cell is bright red here.
TEST_F(Rasterizer, LinearMagnificationStaysInsideTheCell) {
    Surface sheet(4, 2);
    sheet.fill(0xFFFF0000u);
    sheet.setPixel(0, 0, 0xFF000000u);
    sheet.setPixel(1, 0, 0xFF0000FFu);
    sheet.setPixel(0, 1, 0xFF000000u);
    sheet.setPixel(1, 1, 0xFF0000FFu);
    // Cell = texels 0..1 of 4 (u 0 to 0.5), drawn 8x as wide.
    rasterizeQuad(target, &sheet, rectQuad(0, 0, 16, 16, 0, 0, 0.5f, 1), BlendPreset::AlphaLinear);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(target.pixel(x, 8) & 0x00FF0000u, 0u) << x;
    }
    EXPECT_EQ(target.pixel(0, 8), 0xFF000000u);
    EXPECT_EQ(target.pixel(15, 8), 0xFF0000FFu);
    // Centre pixel 7 samples s = 7.5 / 8 = 0.9375 texels: weight of texel 1 is 0.4375.
    EXPECT_EQ(target.pixel(7, 8) & 0xFF, 112u);
    // Point magnification picks whole texels.
    rasterizeQuad(target, &sheet, rectQuad(0, 20, 16, 36, 0, 0, 0.5f, 1), BlendPreset::AlphaPoint);
    EXPECT_EQ(target.pixel(7, 28), 0xFF000000u);
    EXPECT_EQ(target.pixel(8, 28), 0xFF0000FFu);
}

TEST_F(Rasterizer, VertexColourModulatesAndAlphaBlends) {
    target.fill(0xFF808080u);
    Surface white(4, 4);
    white.fill(0xFFFFFFFFu);
    rasterizeQuad(target, &white, rectQuad(0, 0, 4, 4, 0, 0, 1, 1, 0x80FF0000u),
                  BlendPreset::AlphaLinear);
    EXPECT_EQ(target.pixel(1, 1), 0xFFC04040u);
}

TEST_F(Rasterizer, DegenerateAndNonFiniteQuadsDrawNothing) {
    rasterizeQuad(target, &texture, rectQuad(10, 10, 10, 20), BlendPreset::AlphaPoint);
    rasterizeQuad(target, &texture, rectQuad(NAN, 10, 20, 20), BlendPreset::AlphaPoint);
    rasterizeQuad(target, &texture, rectQuad(-INFINITY, 10, INFINITY, 20), BlendPreset::AlphaPoint);
    EXPECT_TRUE(sameRect(changedArea(target, kBlack), {}));
}

} // namespace
} // namespace platform::gfx
