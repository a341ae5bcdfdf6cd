#pragma once

#include "platform/graphics/Blend.h"
#include "platform/graphics/OpacityMasks.h"
#include "platform/graphics/Rasterizer.h"
#include "platform/graphics/Surface.h"
#include "platform/graphics/TexelSampler.h"
#include "platform/graphics/TexelTables.h"
#include "platform/graphics/TriangleSpans.h"
#include "platform/graphics/Vertex.h"

#include <cstdint>
#include <vector>

namespace platform::gfx {

// A one-colour, linearly sampled quad that does not map texels 1:1, worked
// out once so that it can wait among the held-back cells and land with
// them later, a band of rows at a time and on any thread:
//  - scaled: an unturned rectangle with unturned texture coordinates. Its
//    texels stay put along each column and row, so it samples through
//    per-column texel columns and weights and per-row texel rows and
//    weights, with no set-up per pixel;
//  - turned: anything else. Each row of each triangle keeps its covered run,
//    and the texel position starts at the run's first pixel and moves by a
//    constant step per pixel.
// The pixels covered are exactly those of the per-pixel path; a sample may
// round its weights to the neighbouring 1/256, so a pixel comes within 2
// of that path's. The target's pixels are opaque, as the back buffer's are.
class QuadSpans final {
public:
    enum class Kind { Scaled, Turned };
    // Texels [first, last] of a row.
    struct Extent {
        std::int32_t first, last;
    };

    // False when the quad is not for these paths: several vertex colours,
    // point sampling (a texel boundary must fall exactly where the
    // per-pixel path puts it), or coordinates too large to step exactly.
    [[nodiscard]] bool plan(const Surface& target, const Surface* texture, const Quad& quad,
                            BlendPreset preset);

    Kind kind() const { return kind_; }
    // The pixels the quad may change, inside the target (possibly empty).
    const Rect& area() const { return area_; }

    // Draws rows [top, bottom) of the area; with `visible`, only the pixels
    // whose bit is set there (its row 0 is row `top`, its bit 0 the area's
    // left column). Reads the plan alone, so threads may share it.
    void draw(Surface& target, std::int32_t top, std::int32_t bottom,
              const PixelMask* visible) const;

private:
    // One triangle of a turned quad: its texel position (u, v in texels,
    // less half a texel for the linear taps) at pixel (x, y) is
    // origin + x perColumn + y perRow, stepped per pixel in fixed point.
    struct Triangle {
        double origin[2];
        double perColumn[2];
        double perRow[2];
        std::int64_t step[2];                  // perColumn x 2^32
        std::vector<TriangleSpans::Span> runs; // per row of the area
    };

    bool planScaled(const Surface& target, const Quad& quad);
    void findLitRuns(std::int32_t width, std::int32_t height);
    void tabulateLitEnds(std::int32_t width, bool rising);
    bool planTurned(const Surface& target, const Quad& quad);
    bool mapTexels(const TriangleSpans& tri, const Vertex& a, const Vertex& b, const Vertex& d,
                   Triangle& t) const;
    void sampleTurned(const Triangle& t, std::int32_t y, std::int32_t begin, std::int32_t end,
                      std::uint32_t* out) const;
    // A landing thread's working rows.
    struct Working {
        std::vector<std::uint32_t> texels;
        TexelTables::Across across;
    };
    void drawRun(std::uint32_t* row, std::int32_t y, std::int32_t begin, std::int32_t end,
                 const Triangle* triangle, Working& working) const;

    Kind kind_ = Kind::Scaled;
    Rect area_;
    BlendPreset preset_ = BlendPreset::AlphaLinear;
    std::uint32_t colour_ = 0xFFFFFFFFu;
    TexelSampler sampler_{nullptr, {}, true};
    TexelTables tables_;    // scaled
    Triangle triangles_[2]; // turned
    int triangleCount_ = 0;
    std::vector<TexelSampler::Taps> taps_;
    // Scaled: per row, the pixels whose taps may read a texel that is not
    // black. Adding or subtracting black changes no pixel, so an additive
    // or subtractive quad draws these alone (the others draw whole rows).
    std::vector<TriangleSpans::Span> lit_;
    std::vector<Extent> litTexels_;      // per texel row, its texels not black
    std::vector<std::int32_t> litBegin_; // per texel column, where its runs begin
    std::vector<std::int32_t> litEnd_;   // and end
};

// What the device does with a quad, at once: a 1:1 cell, a scaled or
// turned quad through QuadSpans, or else rasterizeQuad. The held-back
// draws land exactly as this draws them one by one.
RasterPath rasterizeQuadSpans(Surface& target, const Surface* texture, const Quad& quad,
                              BlendPreset preset);

} // namespace platform::gfx
