/*
 * Draws a textured, coloured quad straight into a surface as the expected picture for comparisons.
 * referenceQuad fixes one sampler and one colour mode for the whole quad, then hands over two
 * triangles that meet on the diagonal between corners 1 and 2. Each triangle tests pixel centres
 * against its three edges, and the same edge values, divided by the area, weight the texture
 * coordinates and colours. The sampled texel is modulated and blended over what the target already
 * holds, so a pixel covered twice would show.
 */
#pragma once

// The triangle rasteriser in its plainest form: every pixel of the bounding
// box tested with the whole edge formula, weights divided out, coordinates
// and colours interpolated and rounded with the library. The fast paths must
// match it pixel for pixel.
#include "platform/graphics/BlendMath.h"
#include "platform/graphics/Surface.h"
#include "platform/graphics/TexelSampler.h"
#include "platform/graphics/Vertex.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::gfx::test {

struct ReferenceSampler {
    const Surface* texture;
    Rect clamp;
    bool linear;

    // Neighbours outside the cell repeat its border texel. The clamp rectangle must hold at least
    // one texel, since std::clamp needs its lower bound no greater than its upper.
    std::uint32_t texelAt(std::int32_t x, std::int32_t y) const {
        x = std::clamp(x, clamp.left, clamp.right - 1);
        y = std::clamp(y, clamp.top, clamp.bottom - 1);
        return texture->pixel(x, y);
    }

    std::uint32_t sample(double u, double v) const {
        if (texture == nullptr) {
            return 0xFFFFFFFFu;
        }
        const double s = u * texture->width();
        const double t = v * texture->height();
        if (!linear) {
            return texelAt(static_cast<std::int32_t>(std::floor(s)),
                           static_cast<std::int32_t>(std::floor(t)));
        }
        // Texel centres lie at half coordinates, hence the 0.5 shift. With s = 0.9375, fs is 0 and
        // wx is 112, so texel 1 counts 112/256. A weight may round up to 256, which takes the
        // second texel alone.
        const double fs = std::floor(s - 0.5), ft = std::floor(t - 0.5);
        const auto wx = static_cast<std::uint32_t>(std::lround((s - 0.5 - fs) * 256.0));
        const auto wy = static_cast<std::uint32_t>(std::lround((t - 0.5 - ft) * 256.0));
        const auto x = static_cast<std::int32_t>(fs), y = static_cast<std::int32_t>(ft);
        const std::uint32_t p00 = texelAt(x, y), p10 = texelAt(x + 1, y);
        const std::uint32_t p01 = texelAt(x, y + 1), p11 = texelAt(x + 1, y + 1);
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t top =
                blend::channel(p00, shift) * (256 - wx) + blend::channel(p10, shift) * wx;
            const std::uint32_t bottom =
                blend::channel(p01, shift) * (256 - wx) + blend::channel(p11, shift) * wx;
            // The four weights total 65536, so adding 32768 before the shift rounds to nearest,
            // and the largest sum still fits 32 bits.
            out |= ((top * (256 - wy) + bottom * wy + 32768) >> 16) << shift;
        }
        return out;
    }
};

struct ReferencePoint {
    double x, y;
};

// Twice the signed area of the triangle a, b, p, and zero when p lies on the line through a and b.
inline double referenceEdge(ReferencePoint a, ReferencePoint b, ReferencePoint p) {
    return (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
}

// With y growing downwards and a positive area, this picks left edges (running down) and top edges
// (running left). Neighbouring triangles run their common edge in opposite directions, so just one
// of them owns a centre lying exactly on it.
inline bool referenceOwns(ReferencePoint a, ReferencePoint b) {
    return b.y > a.y || (b.y == a.y && b.x < a.x);
}

inline bool referenceInside(double w, bool owned) {
    return w > 0 || (w == 0 && owned);
}

inline std::uint32_t referenceColour(const Vertex* v[3], const double l[3]) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double c = l[0] * blend::channel(v[0]->colour, shift) +
                         l[1] * blend::channel(v[1]->colour, shift) +
                         l[2] * blend::channel(v[2]->colour, shift);
        out |= static_cast<std::uint32_t>(std::clamp(std::lround(c), 0L, 255L)) << shift;
    }
    return out;
}

inline void referenceTriangle(Surface& target, const ReferenceSampler& sampler, const Vertex& a,
                              const Vertex& b, const Vertex& c, BlendPreset preset,
                              bool oneColour) {
    const Vertex* v[3] = {&a, &b, &c};
    ReferencePoint p[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    double area = referenceEdge(p[0], p[1], p[2]);
    // Written as a negated comparison so that NaN is rejected along with zero; the weights below
    // divide by this area.
    if (!(std::abs(area) > 0) || !std::isfinite(area)) {
        return;
    }
    // Points and vertices swap together to keep each weight with its own vertex. Edge ownership
    // relies on the positive winding, so it is worked out afterwards.
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }
    const double minX = std::min({p[0].x, p[1].x, p[2].x}),
                 maxX = std::max({p[0].x, p[1].x, p[2].x});
    const double minY = std::min({p[0].y, p[1].y, p[2].y}),
                 maxY = std::max({p[0].y, p[1].y, p[2].y});
    // The box may be a pixel too generous, as the edge tests decide coverage. A triangle wholly
    // left of or above the target gives an end no greater than 0, and the loop is empty.
    const auto x0 = static_cast<std::int32_t>(std::max(std::floor(minX - 0.5), 0.0));
    const auto x1 = static_cast<std::int32_t>(std::min(std::ceil(maxX), double(target.width())));
    const auto y0 = static_cast<std::int32_t>(std::max(std::floor(minY - 0.5), 0.0));
    const auto y1 = static_cast<std::int32_t>(std::min(std::ceil(maxY), double(target.height())));
    const bool owns[3] = {referenceOwns(p[1], p[2]), referenceOwns(p[2], p[0]),
                          referenceOwns(p[0], p[1])};
    for (std::int32_t y = y0; y < y1; ++y) {
        std::uint32_t* row = target.row(y);
        for (std::int32_t x = x0; x < x1; ++x) {
            const ReferencePoint centre{x + 0.5, y + 0.5};
            const double w[3] = {referenceEdge(p[1], p[2], centre),
                                 referenceEdge(p[2], p[0], centre),
                                 referenceEdge(p[0], p[1], centre)};
            if (!referenceInside(w[0], owns[0]) || !referenceInside(w[1], owns[1]) ||
                !referenceInside(w[2], owns[2])) {
                continue;
            }
            // Each edge value belongs to the vertex opposite that edge, and the three add up to
            // the area, so these weights sum to one.
            const double l[3] = {w[0] / area, w[1] / area, w[2] / area};
            const double u = l[0] * v[0]->u + l[1] * v[1]->u + l[2] * v[2]->u;
            const double t = l[0] * v[0]->v + l[1] * v[1]->v + l[2] * v[2]->v;
            const std::uint32_t colour = oneColour ? a.colour : referenceColour(v, l);
            const std::uint32_t texel = blend::modulate(sampler.sample(u, t), colour);
            row[x] = blend::apply(preset, texel, row[x], colour >> 24);
        }
    }
}

// Both triangles of a quad, as rasterizeQuad draws them.
inline void referenceQuad(Surface& target, const Surface* texture, const Quad& quad,
                          BlendPreset preset) {
    // The clamp comes from all four corners, so both triangles filter within the same cell.
    const ReferenceSampler sampler{texture,
                                   texture != nullptr ? texelClamp(*texture, quad) : Rect{},
                                   preset != BlendPreset::AlphaPoint};
    const bool oneColour = quad[0].colour == quad[1].colour && quad[0].colour == quad[2].colour &&
                           quad[0].colour == quad[3].colour;
    referenceTriangle(target, sampler, quad[0], quad[1], quad[2], preset, oneColour);
    referenceTriangle(target, sampler, quad[1], quad[3], quad[2], preset, oneColour);
}

} // namespace platform::gfx::test
