// The rasteriser's shortcuts against its plain paths, pixel for pixel, over
// many random quads: the full path (1:1 copies, tabulated weights, constant
// texels, span blending) against the generic triangle path, and the generic
// path against the straightforward per-pixel rasteriser it replaced.
#include "platform/graphics/BlendSpan.h"
#include "platform/graphics/Rasterizer.h"
#include "tests/platform/graphics/ReferenceRasterizer.h"
#include "tests/platform/graphics/SimdLimit.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace platform::gfx {
namespace {

constexpr BlendPreset kPresets[] = {BlendPreset::Opaque, BlendPreset::AlphaLinear,
                                    BlendPreset::AlphaPoint, BlendPreset::Add,
                                    BlendPreset::Subtract};

class RandomQuads {
public:
    explicit RandomQuads(unsigned seed) : gen_(seed) {
        const int sizes[][2] = {{1, 1}, {1, 7},   {5, 1},   {2, 2},
                                {3, 3}, {16, 16}, {64, 32}, {37, 23}};
        for (const auto& s : sizes) {
            textures_.push_back(std::make_unique<Surface>(s[0], s[1]));
            for (int y = 0; y < s[1]; ++y) {
                for (int x = 0; x < s[0]; ++x) {
                    textures_.back()->setPixel(x, y, texel());
                }
            }
        }
    }

    // A texel with a fully transparent, fully opaque or partial alpha.
    std::uint32_t texel() {
        const std::uint32_t alphas[] = {0x00000000u, 0xFF000000u, bits() & 0xFF000000u};
        return (bits() & 0x00FFFFFFu) | alphas[bits() % 3];
    }
    std::uint32_t bits() { return static_cast<std::uint32_t>(gen_()); }
    const Surface* texture() {
        const std::size_t i = bits() % (textures_.size() + 1);
        return i < textures_.size() ? textures_[i].get() : nullptr;
    }
    BlendPreset preset() { return kPresets[bits() % 5]; }

    // A coordinate on a whole, half, quarter or sixteenth pixel, or anywhere.
    float position(float lo, float hi) {
        const float f = std::uniform_real_distribution<float>(lo, hi)(gen_);
        const float grids[] = {1.0f, 2.0f, 4.0f, 16.0f};
        const unsigned g = bits() % 5;
        return g < 4 ? std::round(f * grids[g]) / grids[g] : f;
    }

    // Texture coordinates: the whole texture, a cell of whole texels, or any.
    std::pair<float, float> range(const Surface* texture) {
        const int size = texture != nullptr ? texture->width() : 4;
        switch (bits() % 3) {
        case 0:
            return {0.0f, 1.0f};
        case 1: {
            const int a = static_cast<int>(bits() % size);
            const int b = a + 1 + static_cast<int>(bits() % (size - a));
            return {float(a) / size, float(b) / size};
        }
        default:
            return {position(-0.2f, 1.2f), position(-0.2f, 1.2f)};
        }
    }

    std::uint32_t colour() {
        const std::uint32_t alphas[] = {0xFF000000u, 0x80000000u, 0x00000000u,
                                        bits() & 0xFF000000u};
        const std::uint32_t rgb = bits() % 2 ? 0x00FFFFFFu : bits() & 0x00FFFFFFu;
        return alphas[bits() % 4] | rgb;
    }

    // An axis-aligned quad of any size and scale, often off the target's
    // edges, mirrored either way by its coordinates or by its corners.
    Quad rectangle(const Surface* texture) {
        const float l = position(-40, 120), t = position(-30, 90);
        const float scale = bits() % 4 == 0 ? 8.0f : 1.5f;
        const float w = position(-48 * scale, 48 * scale), h = position(-36 * scale, 36 * scale);
        const auto [u0, u1] = range(texture);
        auto [v0, v1] = range(texture);
        if (bits() % 2) {
            std::swap(v0, v1);
        }
        Quad q;
        const std::uint32_t c = colour();
        const bool perVertex = bits() % 4 == 0;
        for (int i = 0; i < 4; ++i) {
            q[i].x = (i & 1) ? l + w : l;
            q[i].y = (i >> 1) ? t + h : t;
            q[i].u = (i & 1) ? u1 : u0;
            q[i].v = (i >> 1) ? v1 : v0;
            q[i].colour = perVertex ? colour() : c;
        }
        return q;
    }

    // Four corners anywhere near the target, textured anyhow.
    Quad anyQuad() {
        Quad q;
        const std::uint32_t c = colour();
        const bool perVertex = bits() % 2 == 0;
        for (Vertex& v : q) {
            v.x = position(-30, 110);
            v.y = position(-20, 80);
            v.u = position(-0.2f, 1.2f);
            v.v = position(-0.2f, 1.2f);
            v.colour = perVertex ? colour() : c;
        }
        return q;
    }

    void fill(Surface& target) {
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                target.setPixel(x, y, bits() | 0xFF000000u);
            }
        }
    }

private:
    std::mt19937 gen_;
    std::vector<std::unique_ptr<Surface>> textures_;
};

using Draw = void (*)(Surface&, const Surface*, const Quad&, BlendPreset);

void fullPath(Surface& target, const Surface* texture, const Quad& q, BlendPreset preset) {
    static_cast<void>(rasterizeQuad(target, texture, q, preset));
}

// Draws the quad onto two copies of the same random picture and answers
// the first pixel where the two draws disagree (-1 when none does).
int firstDifference(RandomQuads& r, const Surface* texture, const Quad& q, BlendPreset preset,
                    Draw a, Draw b) {
    Surface one(96, 72), two(96, 72);
    r.fill(one);
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            two.setPixel(x, y, one.pixel(x, y));
        }
    }
    a(one, texture, q, preset);
    b(two, texture, q, preset);
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != two.pixel(x, y)) {
                return y * one.width() + x;
            }
        }
    }
    return -1;
}

std::string describe(const Quad& q, const Surface* texture, BlendPreset preset) {
    std::string s =
        "preset " + std::to_string(static_cast<int>(preset)) + " texture " +
        (texture ? std::to_string(texture->width()) + "x" + std::to_string(texture->height())
                 : "none");
    for (const Vertex& v : q) {
        s += " (" + std::to_string(v.x) + "," + std::to_string(v.y) + " uv " + std::to_string(v.u) +
             "," + std::to_string(v.v) + ")";
    }
    return s;
}

TEST(RasterizerPaths, AxisAlignedQuadsMatchTheGenericPath) {
    RandomQuads r(11);
    for (int i = 0; i < 3000; ++i) {
        const Surface* texture = r.texture();
        const Quad q = r.rectangle(texture);
        const BlendPreset preset = r.preset();
        ASSERT_EQ(firstDifference(r, texture, q, preset, fullPath, rasterizeQuadGeneric), -1)
            << i << ": " << describe(q, texture, preset);
    }
}

TEST(RasterizerPaths, GenericPathMatchesThePerPixelRasterizer) {
    RandomQuads r(12);
    for (int i = 0; i < 1500; ++i) {
        const Surface* texture = r.texture();
        const Quad q = i % 2 ? r.anyQuad() : r.rectangle(texture);
        const BlendPreset preset = r.preset();
        ASSERT_EQ(firstDifference(r, texture, q, preset, rasterizeQuadGeneric, test::referenceQuad),
                  -1)
            << i << ": " << describe(q, texture, preset);
    }
}

// Every shortcut at once against the per-pixel rasteriser, on the draws the
// game makes most: the full-screen fade and sprites at whole scales.
TEST(RasterizerPaths, FadesAndScaledSpritesMatchThePerPixelRasterizer) {
    RandomQuads r(13);
    for (int i = 0; i < 400; ++i) {
        const Surface* texture = r.texture();
        Quad q = r.rectangle(texture);
        const float scale = float(1 + r.bits() % 4);
        const float l = std::round(q[0].x), t = std::round(q[0].y);
        const float w = texture ? texture->width() * scale : 96,
                    h = texture ? texture->height() * scale : 72;
        for (int k = 0; k < 4; ++k) {
            q[k].x = (k & 1) ? l + w : l;
            q[k].y = (k >> 1) ? t + h : t;
            q[k].u = float(k & 1);
            q[k].v = float(k >> 1);
        }
        const BlendPreset preset = r.preset();
        ASSERT_EQ(firstDifference(r, texture, q, preset, fullPath, test::referenceQuad), -1)
            << i << ": " << describe(q, texture, preset);
    }
}

// Cells mapped 1:1 onto whole pixels, straight and mirrored each way (by
// their texture coordinates or by their corners), clipped or not: each must
// take the row-copy path and match the per-pixel rasteriser. The wide
// picture's rows are longer than the mirrored path's scratch run.
TEST(RasterizerPaths, OneToOneCellsStraightAndMirroredMatchThePerPixelRasterizer) {
    RandomQuads r(14);
    Surface wide(300, 3);
    for (int y = 0; y < wide.height(); ++y)
        for (int x = 0; x < wide.width(); ++x)
            wide.setPixel(x, y, r.texel());
    for (int i = 0; i < 1200; ++i) {
        const Surface* texture = i % 10 == 0 ? &wide : r.texture();
        if (texture == nullptr) {
            continue;
        }
        const int tw = texture->width(), th = texture->height();
        const int a = int(r.bits() % tw), b = a + 1 + int(r.bits() % (tw - a));
        const int c = int(r.bits() % th), d = c + 1 + int(r.bits() % (th - c));
        const bool mirrorX = i % 2, mirrorY = (i / 2) % 2, byCorners = (i / 4) % 2;
        float u0 = float(a) / tw, u1 = float(b) / tw, v0 = float(c) / th, v1 = float(d) / th;
        float w = float(b - a), h = float(d - c);
        if (mirrorX) {
            byCorners ? void(w = -w) : std::swap(u0, u1);
        }
        if (mirrorY) {
            byCorners ? void(h = -h) : std::swap(v0, v1);
        }
        const float l = float(int(r.bits() % 140) - 40), t = float(int(r.bits() % 110) - 30);
        Quad q;
        // White (every fourth) draws the unmodulated spans the game draws most.
        const std::uint32_t colour = i % 4 == 3 ? 0xFFFFFFFFu : r.colour();
        for (int k = 0; k < 4; ++k) {
            q[k].x = (k & 1) ? l + w : l;
            q[k].y = (k >> 1) ? t + h : t;
            q[k].u = (k & 1) ? u1 : u0;
            q[k].v = (k >> 1) ? v1 : v0;
            q[k].colour = colour;
        }
        const BlendPreset preset = r.preset();
        Surface probe(96, 72);
        const RasterPath path = rasterizeQuad(probe, texture, q, preset);
        ASSERT_EQ(path, RasterPath::OneToOne) << i << ": " << describe(q, texture, preset);
        ASSERT_EQ(firstDifference(r, texture, q, preset, fullPath, test::referenceQuad), -1)
            << i << ": " << describe(q, texture, preset);
    }
}

// 1:1 cells at every vector level the span code has, straight, mirrored and
// clipped, white and tinted, against the per-pixel rasteriser.
TEST(RasterizerPaths, OneToOneCellsMatchThePerPixelRasterizerAtEveryVectorLevel) {
    RandomQuads r(15);
    for (SimdLevel level :
         {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
        const test::SimdLimit limit(level);
        for (int i = 0; i < 400; ++i) {
            const Surface* texture = r.texture();
            if (texture == nullptr) {
                continue;
            }
            const int tw = texture->width(), th = texture->height();
            const int a = int(r.bits() % tw), b = a + 1 + int(r.bits() % (tw - a));
            const int c = int(r.bits() % th), d = c + 1 + int(r.bits() % (th - c));
            const float w = float(i % 2 ? a - b : b - a), h = float(i % 4 >= 2 ? c - d : d - c);
            const float l = float(int(r.bits() % 140) - 40), t = float(int(r.bits() % 110) - 30);
            const std::uint32_t colour = i % 3 ? 0xFFFFFFFFu : r.colour();
            Quad q;
            for (int k = 0; k < 4; ++k) {
                q[k].x = (k & 1) ? l + w : l;
                q[k].y = (k >> 1) ? t + h : t;
                q[k].u = float((k & 1) ? b : a) / tw;
                q[k].v = float((k >> 1) ? d : c) / th;
                q[k].colour = colour;
            }
            const BlendPreset preset = r.preset();
            ASSERT_EQ(firstDifference(r, texture, q, preset, fullPath, test::referenceQuad), -1)
                << int(limit.used()) << " " << i << ": " << describe(q, texture, preset);
        }
    }
}

} // namespace
} // namespace platform::gfx
