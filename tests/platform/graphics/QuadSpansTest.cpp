// Scaled and turned quads through the device, where they wait among the
// held-back cells: every pixel within 2 of the per-pixel rasteriser over a
// table of sizes, scales, angles, presets and clip positions, each through
// the path it is meant for, and in its place among the draws it overlaps.
#include "platform/graphics/QuadSpans.h"

#include "platform/graphics/BlendSpan.h"
#include "platform/graphics/Rasterizer.h"
#include "platform/graphics/SoftwareDevice.h"
#include "tests/platform/graphics/ReferenceRasterizer.h"
#include "tests/platform/graphics/SimdLimit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace platform::gfx {
namespace {

constexpr BlendPreset kLinearPresets[] = {BlendPreset::Opaque, BlendPreset::AlphaLinear,
                                          BlendPreset::Add, BlendPreset::Subtract};

const char* nameOf(BlendPreset p) {
    switch (p) {
    case BlendPreset::Opaque:
        return "opaque";
    case BlendPreset::AlphaLinear:
        return "alpha";
    case BlendPreset::AlphaPoint:
        return "point";
    case BlendPreset::Add:
        return "add";
    case BlendPreset::Subtract:
        return "subtract";
    }
    return "?";
}

// Soft art: smooth gradients, a hard edge, black stretches, and runs of
// clear, opaque and partial alpha.
void paint(Surface& s, unsigned seed) {
    std::mt19937 gen(seed);
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const std::uint32_t alphas[] = {0u, 0xFFu, 0x80u,
                                            static_cast<std::uint32_t>(gen() & 0xFFu)};
            const std::uint32_t a = alphas[(x / 3 + y / 5) % 4];
            const std::uint32_t r = (x * 255) / std::max(1, s.width() - 1);
            const std::uint32_t g = (y * 255) / std::max(1, s.height() - 1);
            const std::uint32_t b =
                (x + y) % 7 == 0 ? 255u : static_cast<std::uint32_t>(gen() & 0x3Fu);
            // Black borders and stripes, as a spark's art has around it:
            // they change nothing under an additive or subtractive quad.
            const bool black = x < s.width() / 4 || y % 5 == 1;
            s.setPixel(x, y, black ? a << 24 : a << 24 | r << 16 | g << 8 | b);
        }
    }
}

// A picture under the quads, so that every blend has something to work on.
const Surface& background() {
    static const std::unique_ptr<Surface> picture = [] {
        auto s = std::make_unique<Surface>(kBackBufferWidth, kBackBufferHeight);
        paint(*s, 7);
        return s;
    }();
    return *picture;
}

// The largest channel difference between two frames, and where it is.
struct Difference {
    int most = 0;
    int x = -1, y = -1;
};

Difference compare(const Surface& a, const Surface& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        // Most rows lie outside the quad: compared whole, they cost little
        // (hundreds of frames are compared, also under the sanitizers).
        const std::uint32_t* rowA = a.row(y);
        const std::uint32_t* rowB = b.row(y);
        if (std::equal(rowA, rowA + a.width(), rowB)) {
            continue;
        }
        for (int x = 0; x < a.width(); ++x) {
            for (int shift = 0; shift < 32; shift += 8) {
                const int ca = static_cast<int>(rowA[x] >> shift & 0xFFu);
                const int cb = static_cast<int>(rowB[x] >> shift & 0xFFu);
                if (std::abs(ca - cb) > d.most) {
                    d = {std::abs(ca - cb), x, y};
                }
            }
        }
    }
    return d;
}

// The quad of a w x h cell at (x, y) scaled about that corner, then turned
// by `degrees` about (x, y) as the context turns its quads. `mirror` swaps
// the texture's left and right.
Quad placed(const Surface& texture, float x, float y, float scale, float degrees, bool mirror,
            std::uint32_t colour) {
    const float w = float(texture.width()) * scale, h = float(texture.height()) * scale;
    const float s = degrees == 0 ? 0.0f : std::sin(degrees * 0.017453292f);
    const float c = degrees == 0 ? 1.0f : std::cos(degrees * 0.017453292f);
    Quad q;
    for (int i = 0; i < 4; ++i) {
        const float px = (i & 1) ? w : 0.0f, py = (i >> 1) ? h : 0.0f;
        q[i].x = x + c * px - s * py;
        q[i].y = y + s * px + c * py;
        q[i].u = float((i & 1) != mirror);
        q[i].v = float(i >> 1);
        q[i].colour = colour;
    }
    return q;
}

struct Case {
    int width, height;
    float x, y, scale, degrees;
    bool mirror;
    BlendPreset preset;
    std::uint32_t colour;

    std::string describe() const {
        std::ostringstream out;
        out << width << "x" << height << " at " << x << "," << y << " scale " << scale << " turned "
            << degrees << (mirror ? " mirrored " : " ") << nameOf(preset) << " colour " << std::hex
            << colour;
        return out.str();
    }
};

// Draws the case through the device and through the per-pixel rasteriser
// over the same picture; answers the path the device took.
RasterPath drawBoth(const Case& c, Difference& difference) {
    Surface texture(c.width, c.height);
    paint(texture, static_cast<unsigned>(c.width * 131 + c.height));
    const Quad q = placed(texture, c.x, c.y, c.scale, c.degrees, c.mirror, c.colour);
    SoftwareDevice device;
    EXPECT_TRUE(
        device.copyRects(background(), background().bounds(), *device.getBackBuffer(), {0, 0}));
    const auto before = [&](RasterPath p) { return device.rasterPathCount(p); };
    const std::uint64_t scaled = before(RasterPath::ScaledCell),
                        turned = before(RasterPath::Turned);
    device.drawQuad(&texture, q, c.preset);
    EXPECT_TRUE(device.present());
    Surface expected(kBackBufferWidth, kBackBufferHeight);
    for (int y = 0; y < expected.height(); ++y) {
        copyOpaque(expected.row(y), background().row(y), expected.width());
    }
    test::referenceQuad(expected, &texture, q, c.preset);
    difference = compare(device.backBuffer(), expected);
    return device.rasterPathCount(RasterPath::ScaledCell) > scaled ? RasterPath::ScaledCell
           : device.rasterPathCount(RasterPath::Turned) > turned   ? RasterPath::Turned
                                                                   : RasterPath::PerPixel;
}

// The table: sizes a spark, a cell, an odd strip and a single texel have;
// scales that magnify and shrink; whole, fractional and clipped positions.
std::vector<Case> table(bool turn) {
    const int sizes[][2] = {{64, 64}, {37, 23}, {5, 1}, {1, 1}};
    const float scales[] = {0.45f, 1.25f, 1.5f, 2.0f, 2.8666668f};
    const float positions[][2] = {
        {100, 80}, {300.5f, 200.25f}, {-30.75f, -12.5f}, {770.3f, 570.6f}};
    const float angles[] = {30, 90, 180, 333, 1};
    const std::uint32_t colours[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0x11FFFFFFu};
    std::vector<Case> cases;
    int k = 0;
    for (const auto& size : sizes) {
        for (const float scale : scales) {
            for (const auto& at : positions) {
                for (const BlendPreset preset : kLinearPresets) {
                    ++k;
                    cases.push_back({size[0], size[1], at[0], at[1], scale,
                                     turn ? angles[k % 5] : 0.0f, k % 3 == 0, preset,
                                     colours[k % 3]});
                }
            }
        }
    }
    // And random ones anywhere.
    std::mt19937 gen(turn ? 11 : 5);
    std::uniform_real_distribution<float> across(-80, 860), down(-80, 660), grow(0.3f, 3.5f),
        angle(0, 360);
    for (int i = 0; i < 60; ++i) {
        const int w = 1 + static_cast<int>(gen() % 70), h = 1 + static_cast<int>(gen() % 70);
        cases.push_back({w, h, across(gen), down(gen), grow(gen), turn ? angle(gen) : 0.0f,
                         gen() % 2 == 0, kLinearPresets[gen() % 4],
                         static_cast<std::uint32_t>(gen()) | 0x01000000u});
    }
    return cases;
}

// A turn by a multiple of 90 degrees may round every corner back onto an
// unturned rectangle, which then is a scaled cell.
void expectWithin2(bool turn, RasterPath path) {
    int drawn = 0;
    for (const Case& c : table(turn)) {
        Difference d;
        const RasterPath took = drawBoth(c, d);
        if (!(turn && took == RasterPath::ScaledCell)) {
            EXPECT_EQ(took, path) << c.describe();
        }
        EXPECT_LE(d.most, 2) << c.describe() << ": off by " << d.most << " at " << d.x << ","
                             << d.y;
        drawn += took == path ? 1 : 0;
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    EXPECT_GT(drawn, 300);
}

TEST(QuadSpans, ScaledCellsComeWithin2OfThePerPixelRasterizer) {
    expectWithin2(false, RasterPath::ScaledCell);
}

TEST(QuadSpans, TurnedQuadsComeWithin2OfThePerPixelRasterizer) {
    expectWithin2(true, RasterPath::Turned);
}

// The vector levels work the taps, the lit runs and the texels out each
// their own way; every one must land the very pixels of the others. The
// table, and the edges a run of vectors has: a whole scale off the pixel
// grid, odd widths that leave every remainder past the last eight, groups
// of eight columns that read more than eight texels (shrunk) or a texture
// narrower than eight, and quads clipped by each edge of the screen.
TEST(QuadSpans, ScaledCellsLandTheSamePixelsAtEveryVectorLevel) {
    std::vector<Case> cases = table(false);
    const std::uint32_t white = 0xFFFFFFFFu, faded = 0x9DFFFFFFu, tinted = 0xC0FF8040u;
    const Case edges[] = {
        {64, 64, 100.5f, 80.5f, 1.0f, 0, false, BlendPreset::Add, faded},
        {64, 64, 100.25f, 80.75f, 1.0f, 0, true, BlendPreset::AlphaLinear, white},
        {7, 3, 10.5f, 20.5f, 1.0f, 0, false, BlendPreset::Add, white},
        {13, 9, 33.3f, 41.7f, 3.0f, 0, true, BlendPreset::Add, faded},
        {9, 11, 200.1f, 100.6f, 1.7f, 0, false, BlendPreset::Subtract, faded},
        {64, 64, 300.5f, 200.5f, 0.3f, 0, false, BlendPreset::Add, faded},
        {64, 64, 300.5f, 200.5f, 0.6f, 0, true, BlendPreset::Opaque, tinted},
        {5, 5, 400.5f, 300.25f, 2.9f, 0, false, BlendPreset::Add, faded},
        {64, 64, -100.3f, 250.5f, 2.2f, 0, false, BlendPreset::Add, faded},
        {64, 64, 700.6f, 250.5f, 2.2f, 0, true, BlendPreset::Add, white},
        {64, 64, 350.5f, -90.2f, 2.6f, 0, false, BlendPreset::Add, faded},
        {64, 64, 350.5f, 540.4f, 2.6f, 0, true, BlendPreset::AlphaLinear, tinted},
    };
    cases.insert(cases.end(), std::begin(edges), std::end(edges));
    int drawn = 0;
    for (const Case& c : cases) {
        Surface texture(c.width, c.height);
        paint(texture, static_cast<unsigned>(c.width * 131 + c.height));
        const Quad q = placed(texture, c.x, c.y, c.scale, c.degrees, c.mirror, c.colour);
        Surface first(kBackBufferWidth, kBackBufferHeight);
        bool scaled = true;
        for (const SimdLevel level : {SimdLevel::Avx2, SimdLevel::Sse2, SimdLevel::Scalar}) {
            const test::SimdLimit limit(level);
            Surface frame(kBackBufferWidth, kBackBufferHeight);
            for (int y = 0; y < frame.height(); ++y) {
                copyOpaque(frame.row(y), background().row(y), frame.width());
            }
            scaled = rasterizeQuadSpans(frame, &texture, q, c.preset) == RasterPath::ScaledCell;
            if (level == SimdLevel::Avx2) {
                for (int y = 0; y < frame.height(); ++y) {
                    std::copy_n(frame.row(y), frame.width(), first.row(y));
                }
                continue;
            }
            bool same = true;
            for (int y = 0; y < frame.height() && same; ++y) {
                same = std::equal(frame.row(y), frame.row(y) + frame.width(), first.row(y));
            }
            if (!same) {
                const Difference d = compare(frame, first);
                ADD_FAILURE() << c.describe() << " at level " << int(limit.used()) << ": off by "
                              << d.most << " at " << d.x << "," << d.y;
            }
        }
        drawn += scaled ? 1 : 0;
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    EXPECT_GT(drawn, 300);
}

// Point sampling, several vertex colours and a quad wider than the steps
// can follow go the per-pixel way, landing what waits before them.
TEST(QuadSpans, QuadsTheSpansCannotHoldFallBackToTheTriangles) {
    Surface texture(8, 8);
    paint(texture, 3);
    QuadSpans spans;
    SoftwareDevice device;
    const Surface& target = device.backBuffer();
    const Quad scaled = placed(texture, 10, 10, 2, 0, false, 0xFFFFFFFFu);
    EXPECT_FALSE(spans.plan(target, &texture, scaled, BlendPreset::AlphaPoint));
    Quad shaded = scaled;
    shaded[3].colour = 0xFF808080u;
    EXPECT_FALSE(spans.plan(target, &texture, shaded, BlendPreset::AlphaLinear));
    Quad far = placed(texture, 10, 10, 2, 30, false, 0xFFFFFFFFu);
    far[1].u = 1.0e6f;
    EXPECT_FALSE(spans.plan(target, &texture, far, BlendPreset::AlphaLinear));
    EXPECT_TRUE(spans.plan(target, &texture, scaled, BlendPreset::AlphaLinear));
    EXPECT_EQ(spans.kind(), QuadSpans::Kind::Scaled);
    EXPECT_EQ(spans.area().left, 10);
    EXPECT_EQ(spans.area().right, 26);
    // A whole turn's corners are the unturned ones: the same scaled cell.
    EXPECT_TRUE(
        spans.plan(target, &texture, placed(texture, 10, 10, 2, 0, false, ~0u), BlendPreset::Add));
    EXPECT_EQ(spans.kind(), QuadSpans::Kind::Scaled);
}

// Cells under, over and between scaled and turned quads, drawn through the
// device (held back, one thread and shared out) and one by one: the same
// pixels, so each quad landed in its place; and the cells on top show.
TEST(QuadSpans, ScaledAndTurnedQuadsLandInTheirPlaceAmongHeldBackCells) {
    SoftwareDevice maker;
    const std::unique_ptr<Surface> spark = maker.createTexture(64, 64);
    paint(*spark, 9);
    Surface tile(16, 16);
    tile.fill(0xFF2040C0u);
    Surface glass(16, 16);
    glass.fill(0x80FF8000u);
    struct Draw {
        const Surface* texture;
        Quad quad;
        BlendPreset preset;
    };
    std::vector<Draw> draws;
    const auto cellAt = [](const Surface& t, float x, float y) {
        return placed(t, x, y, 1, 0, false, 0xFFFFFFFFu);
    };
    // Enough tiles that a landing is shared out between threads.
    for (int i = 0; i < 300; ++i) {
        draws.push_back({&tile, cellAt(tile, float(i % 30) * 16, float(i / 30) * 16),
                         BlendPreset::AlphaLinear});
    }
    draws.push_back({spark.get(), placed(*spark, 40.5f, 20.25f, 2.4f, 0, false, 0xC0FFFFFFu),
                     BlendPreset::Add});
    draws.push_back({&tile, cellAt(tile, 64, 64), BlendPreset::Opaque}); // over the spark
    draws.push_back({&glass, cellAt(glass, 96, 48), BlendPreset::AlphaLinear});
    draws.push_back({spark.get(), placed(*spark, 200, 10, 1.5f, 30, true, 0xFFFFFFFFu),
                     BlendPreset::AlphaLinear});
    draws.push_back({&tile, cellAt(tile, 200, 60), BlendPreset::Opaque}); // over the turned one
    draws.push_back({spark.get(), placed(*spark, 240, 40, 1.2f, 0, false, 0x80FFFFFFu),
                     BlendPreset::Subtract}); // over the turned one
    Surface expected(kBackBufferWidth, kBackBufferHeight);
    expected.fill(0xFF000000u);
    for (const Draw& d : draws) {
        static_cast<void>(rasterizeQuadSpans(expected, d.texture, d.quad, d.preset));
    }
    for (const bool parallel : {false, true}) {
        SoftwareDevice device;
        device.setParallelLanding(parallel);
        ASSERT_TRUE(device.clear(0xFF000000u));
        for (const Draw& d : draws) {
            device.drawQuad(d.texture, d.quad, d.preset);
        }
        EXPECT_EQ(device.rasterPathCount(RasterPath::ScaledCell), 2u);
        EXPECT_EQ(device.rasterPathCount(RasterPath::Turned), 1u);
        // Changing a texture lands the quads that read it first.
        LockedRect lock = device.lockTexture(*spark);
        const std::uint32_t kept = lock.bits[0];
        lock.bits[0] = ~kept;
        device.unlockTexture(*spark);
        ASSERT_TRUE(device.present());
        lock.bits[0] = kept;
        const Difference d = compare(device.backBuffer(), expected);
        EXPECT_EQ(d.most, 0) << (parallel ? "shared out" : "one thread") << ": at " << d.x << ","
                             << d.y;
        EXPECT_EQ(device.backBuffer().pixel(70, 70), 0xFF2040C0u) << "the tile over the spark";
        EXPECT_EQ(device.backBuffer().pixel(205, 65), 0xFF2040C0u) << "the tile over the turn";
    }
    // And the whole sequence within 2 of the per-pixel rasteriser.
    Surface reference(kBackBufferWidth, kBackBufferHeight);
    reference.fill(0xFF000000u);
    for (const Draw& d : draws) {
        test::referenceQuad(reference, d.texture, d.quad, d.preset);
    }
    EXPECT_LE(compare(expected, reference).most, 2);
}

// Frame after frame of sparks, each frame starting with a clear: the plans
// of the quads that have landed are used again, not piled up.
TEST(QuadSpans, PlansAreReusedFromFrameToFrame) {
    SoftwareDevice device;
    Surface spark(16, 16);
    paint(spark, 4);
    for (int frame = 0; frame < 50; ++frame) {
        ASSERT_TRUE(device.clear(0xFF000000u));
        for (int i = 0; i < 3; ++i) {
            device.drawQuad(&spark, placed(spark, 10.0f * i, 5, 1.5f, float(i * 40), false, ~0u),
                            BlendPreset::Add);
        }
        ASSERT_TRUE(device.present());
    }
    EXPECT_EQ(device.plannedQuads(), 3u);
}

} // namespace
} // namespace platform::gfx
