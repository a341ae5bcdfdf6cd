// Scaled, unturned sprites sample through per-column and per-row tables.
// Those must give the very texels and pixels the per-pixel shading gives,
// including where its doubles land on a weight's rounding boundary and their
// last bits vary from row to row.
#include "platform/graphics/TexelTables.h"

#include "platform/graphics/BlendMath.h"
#include "platform/graphics/BlendSpan.h"
#include "platform/graphics/Rasterizer.h"
#include "platform/graphics/TriangleSpans.h"
#include "tests/platform/graphics/SimdLimit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace platform::gfx {
namespace {

constexpr BlendPreset kPresets[] = {BlendPreset::Opaque, BlendPreset::AlphaLinear,
                                    BlendPreset::AlphaPoint, BlendPreset::Add,
                                    BlendPreset::Subtract};

class ScaledSprites {
public:
    explicit ScaledSprites(unsigned seed) : gen_(seed) {
        const int sizes[][2] = {{64, 64}, {64, 64}, {37, 23}, {16, 16}, {1, 9}, {2, 2}};
        for (const auto& s : sizes) {
            textures_.push_back(std::make_unique<Surface>(s[0], s[1]));
            Surface& t = *textures_.back();
            for (int y = 0; y < s[1]; ++y) {
                for (int x = 0; x < s[0]; ++x) {
                    const std::uint32_t alphas[] = {0x00000000u, 0xFF000000u, bits() & 0xFF000000u};
                    t.setPixel(x, y, (bits() & 0x00FFFFFFu) | alphas[bits() % 3]);
                }
            }
        }
    }

    std::uint32_t bits() { return static_cast<std::uint32_t>(gen_()); }
    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(gen_);
    }
    const Surface& texture() { return *textures_[bits() % textures_.size()]; }
    BlendPreset preset() { return kPresets[bits() % 5]; }

    // Scales the game draws sparks at and round ones, whose pixel centres
    // fall on texel centres and weight boundaries; anything in 0.5..3 else.
    float scale() {
        const float round[] = {0.5f, 1.0f / 3.0f, 1.0f, 1.13f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f};
        return bits() % 2 ? round[bits() % 9] : uniform(0.5f, 3.0f);
    }

    // On a whole, half or quarter pixel, or anywhere.
    float position(float lo, float hi) {
        const float f = uniform(lo, hi);
        const float grids[] = {1.0f, 2.0f, 4.0f};
        const unsigned g = bits() % 4;
        return g < 3 ? std::round(f * grids[g]) / grids[g] : f;
    }

    // The whole texture or one cell of a grid of cells, mirrored either way
    // by its coordinates or by its corners, placed to cross the target's
    // edges as often as not.
    Quad sprite(const Surface& texture) {
        const int columns = bits() % 2 ? 1 : 1 + int(bits() % 4);
        const int rows = bits() % 2 ? 1 : 1 + int(bits() % 4);
        const float du = 1.0f / float(columns), dv = 1.0f / float(rows);
        float u0 = float(bits() % columns) * du, v0 = float(bits() % rows) * dv;
        float u1 = u0 + du, v1 = v0 + dv;
        const float sx = scale(), sy = bits() % 4 ? sx : scale();
        float w = sx * float(texture.width()) * du, h = sy * float(texture.height()) * dv;
        if (bits() % 2) {
            bits() % 2 ? void(w = -w) : std::swap(u0, u1);
        }
        if (bits() % 4 == 0) {
            bits() % 2 ? void(h = -h) : std::swap(v0, v1);
        }
        const float l = position(-120, 150), t = position(-100, 120);
        const std::uint32_t alphas[] = {0xFF000000u, 0x80000000u, bits() & 0xFF000000u};
        const std::uint32_t colour = alphas[bits() % 3] | (bits() % 2 ? 0xFFFFFFu : bits() >> 8);
        Quad q;
        for (int k = 0; k < 4; ++k) {
            q[k].x = (k & 1) ? l + w : l;
            q[k].y = (k >> 1) ? t + h : t;
            q[k].u = (k & 1) ? u1 : u0;
            q[k].v = (k >> 1) ? v1 : v0;
            q[k].colour = colour;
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

std::string describe(const Quad& q, const Surface& texture, BlendPreset preset) {
    std::string s = "preset " + std::to_string(int(preset)) + " texture " +
                    std::to_string(texture.width()) + "x" + std::to_string(texture.height());
    for (const Vertex& v : q) {
        s += " (" + std::to_string(v.x) + "," + std::to_string(v.y) + " uv " + std::to_string(v.u) +
             "," + std::to_string(v.v) + ")";
    }
    return s;
}

// Every pixel of every triangle the tables accept against the sampler at
// the coordinates the plain per-pixel weights give, texel for texel: the
// blend cannot hide a wrong texel here. Counts the triangles that reach the
// target and those the tables accept.
void tabulatedTriangles(const Surface& target, const Surface& texture, const Quad& q,
                        BlendPreset preset, const std::string& what, int& seen, int& accepted) {
    const TexelSampler sampler{&texture, texelClamp(texture, q), preset != BlendPreset::AlphaPoint};
    for (const auto& corners : {std::array{0, 1, 2}, std::array{1, 3, 2}}) {
        TriangleSpans tri;
        TexelTables tables;
        if (!tri.setUp(target, q[corners[0]], q[corners[1]], q[corners[2]]) ||
            tri.left() == tri.right() || tri.top() == tri.bottom()) {
            continue;
        }
        ++seen;
        if (!tables.setUp(tri, sampler)) {
            continue;
        }
        ++accepted;
        const float cu[3] = {tri.vertex(0).u, tri.vertex(1).u, tri.vertex(2).u};
        const float cv[3] = {tri.vertex(0).v, tri.vertex(1).v, tri.vertex(2).v};
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(target.width()));
        std::vector<std::uint64_t> scratch;
        for (std::int32_t y = tri.top(); y < tri.bottom(); ++y) {
            const TriangleSpans::Span run = tri.row(y);
            if (run.end <= run.begin) {
                continue;
            }
            tables.sampleRun(y, run.begin, run.end, texels.data(), scratch);
            for (std::int32_t x = run.begin; x < run.end; ++x) {
                const double l[3] = {tri.edge(0, x) / tri.area(), tri.edge(1, x) / tri.area(),
                                     tri.edge(2, x) / tri.area()};
                const std::uint32_t expected =
                    sampler.sample(interpolated(l, cu), interpolated(l, cv));
                if (texels[x - run.begin] != expected) {
                    ADD_FAILURE() << what << " pixel " << x << "," << y;
                    return;
                }
            }
        }
    }
}

TEST(TexelTables, TabulatedTexelsEqualThePerPixelLookups) {
    ScaledSprites r(21);
    Surface target(160, 120);
    int seen = 0, accepted = 0;
    for (int i = 0; i < 1500; ++i) {
        const Surface& texture = r.texture();
        const Quad q = r.sprite(texture);
        const BlendPreset preset = r.preset();
        tabulatedTriangles(target, texture, q, preset,
                           std::to_string(i) + ": " + describe(q, texture, preset), seen, accepted);
        if (HasFailure()) {
            return;
        }
    }
    // Refusals are for coordinates on a boundary only; nearly every sprite
    // must take the tables, or this test holds nothing.
    EXPECT_GT(accepted, seen * 9 / 10) << accepted << " of " << seen;
}

// The tables trust a line whose widened ends share taps, so the widening
// must cover how far any pixel's computed coordinate strays beyond the span
// of the line's two computed ends. In this column of a sprite, found by a
// search over sprites (its corners and coordinates as exact floats), a
// pixel strays 3.27 roundoffs of the line's scale: a widening of 2 would
// let a tap boundary in that gap give the pixel other texels than the
// tables give it.
TEST(TexelTables, TheWideningCoversTheWorstColumnFound) {
    const float l = 0x1.37e548p+6f, t = -0x1.4e7b0cp+6f, w = -0x1.e92d14p+5f, h = 0x1.5a01eap+6f;
    const float u0 = 0x1.2ee98ap-1f, u1 = 0x1.5388a4p+0f;
    Quad q;
    for (int k = 0; k < 4; ++k) {
        q[k].x = (k & 1) ? l + w : l;
        q[k].y = (k >> 1) ? t + h : t;
        q[k].u = (k & 1) ? u1 : u0;
        q[k].v = 0;
    }
    Surface target(400, 400);
    TriangleSpans tri;
    ASSERT_TRUE(tri.setUp(target, q[1], q[3], q[2]));
    constexpr std::int32_t x = 31;
    ASSERT_TRUE(x >= tri.left() && x < tri.right());
    const float c[3] = {tri.vertex(0).u, tri.vertex(1).u, tri.vertex(2).u};
    const auto coordinate = [&](std::int32_t y) {
        double weights[3];
        for (int i = 0; i < 3; ++i) {
            weights[i] = weightAt(tri, i, x, tri.rowTermAt(i, y));
        }
        return interpolated(weights, c);
    };
    const std::int32_t top = tri.top(), bottom = tri.bottom() - 1;
    // The line's scale: each corner's |c_i| times its largest |column
    // product| + |row product| along the column, over the area.
    double scale = 0;
    for (int i = 0; i < 3; ++i) {
        const double row =
            std::max(std::abs(tri.rowTermAt(i, top)), std::abs(tri.rowTermAt(i, bottom)));
        scale += std::abs(double(c[i])) * (std::abs(tri.columnTerm(i, x)) + row) / tri.area();
    }
    const double lo = std::min(coordinate(top), coordinate(bottom));
    const double hi = std::max(coordinate(top), coordinate(bottom));
    double stray = 0;
    for (std::int32_t y = top; y <= bottom; ++y) {
        stray = std::max({stray, coordinate(y) - hi, lo - coordinate(y)});
    }
    const double roundoffs = stray / (scale * 0x1p-53);
    EXPECT_GT(roundoffs, 3.2);
    EXPECT_LT(roundoffs, TexelTables::kSpreadRoundoffs);
}

// The rows blended across once and then down (sampleRow, addRow) against
// the runs sampled pixel by pixel (sampleRun, which the test above holds to
// the per-pixel lookups): the same texels at every vector level, faded or
// not, whether the tables know the runs to come or meet them one by one,
// over triangles whose runs start, end and clip anywhere.
TEST(TexelTables, RowsBlendedAcrossThenDownEqualTheRunsSampledPerPixel) {
    ScaledSprites r(23);
    Surface target(160, 120);
    std::vector<std::uint32_t> expected(160), texels(160), added(160), under(160);
    std::vector<std::uint64_t> scratch;
    TexelTables::Across across;
    int rows = 0;
    for (const SimdLevel level : {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2}) {
        const test::SimdLimit limit(level);
        for (int i = 0; i < 400 && !HasFailure(); ++i) {
            const Surface& texture = r.texture();
            const Quad q = r.sprite(texture);
            const BlendPreset preset = r.preset();
            const TexelSampler sampler{&texture, texelClamp(texture, q),
                                       preset != BlendPreset::AlphaPoint};
            const std::uint32_t alpha = i % 3 == 0 ? 255u : r.bits() & 0xFFu;
            TriangleSpans tri;
            TexelTables tables;
            if (!tri.setUp(target, q[0], q[1], q[2]) || tri.left() == tri.right() ||
                tri.top() == tri.bottom() || !tables.setUp(tri, sampler)) {
                continue;
            }
            std::vector<TriangleSpans::Span> runs;
            for (std::int32_t y = tri.top(); y < tri.bottom(); ++y) {
                runs.push_back(tri.row(y));
            }
            if (i % 2 == 0) {
                tables.reachRuns(runs.data());
            }
            across.forget();
            for (std::int32_t y = tri.top(); y < tri.bottom(); ++y) {
                const TriangleSpans::Span run = runs[static_cast<std::size_t>(y - tri.top())];
                if (run.end <= run.begin) {
                    continue;
                }
                ++rows;
                const std::int32_t n = run.end - run.begin;
                tables.sampleRun(y, run.begin, run.end, expected.data(), scratch, alpha);
                tables.sampleRow(y, run.begin, run.end, texels.data(), across, alpha);
                for (std::size_t x = 0; x < under.size(); ++x) {
                    under[x] = r.bits() | 0xFF000000u;
                    added[x] = under[x];
                }
                tables.addRow(y, run.begin, run.end, added.data(), across, alpha);
                for (std::int32_t k = 0; k < n; ++k) {
                    ASSERT_EQ(texels[k], expected[k])
                        << int(limit.used()) << " " << i << " pixel " << run.begin + k << "," << y
                        << ": " << describe(q, texture, preset);
                }
                // And the pixels either side of the run are left alone.
                for (std::int32_t x = 0; x < target.width(); ++x) {
                    const bool inside = x >= run.begin && x < run.end;
                    ASSERT_EQ(added[x], inside ? blend::add(expected[x - run.begin], under[x], 255)
                                               : under[x])
                        << int(limit.used()) << " " << i << " pixel " << x << "," << y;
                }
            }
        }
    }
    EXPECT_GT(rows, 10000);
}

// The whole drawing, tables and spans, against the plain triangle path.
TEST(TexelTables, ScaledSpritesMatchTheGenericPathPixelForPixel) {
    ScaledSprites r(22);
    for (int i = 0; i < 1500; ++i) {
        const Surface& texture = r.texture();
        const Quad q = r.sprite(texture);
        const BlendPreset preset = r.preset();
        Surface fast(160, 120), plain(160, 120);
        r.fill(fast);
        for (int y = 0; y < fast.height(); ++y) {
            for (int x = 0; x < fast.width(); ++x) {
                plain.setPixel(x, y, fast.pixel(x, y));
            }
        }
        static_cast<void>(rasterizeQuad(fast, &texture, q, preset));
        rasterizeQuadGeneric(plain, &texture, q, preset);
        for (int y = 0; y < fast.height(); ++y) {
            for (int x = 0; x < fast.width(); ++x) {
                ASSERT_EQ(fast.pixel(x, y), plain.pixel(x, y))
                    << i << " at " << x << "," << y << ": " << describe(q, texture, preset);
            }
        }
    }
}

} // namespace
} // namespace platform::gfx
