#include "platform/graphics/Rasterizer.h"

#include "platform/graphics/BlendMath.h"
#include "platform/graphics/BlendSpan.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::gfx {
namespace {

constexpr double kTexelTolerance = 1.0 / 1024.0;

// The texels a quad's coordinates span, as a half-open rectangle.
Rect texelClamp(const Surface& texture, const Quad& quad) {
    double minU = quad[0].u, maxU = quad[0].u, minV = quad[0].v, maxV = quad[0].v;
    for (const Vertex& v : quad) {
        minU = std::min<double>(minU, v.u);
        maxU = std::max<double>(maxU, v.u);
        minV = std::min<double>(minV, v.v);
        maxV = std::max<double>(maxV, v.v);
    }
    auto span = [](double lo, double hi, std::int32_t size) {
        auto l = static_cast<std::int32_t>(std::clamp(std::floor(lo * size + kTexelTolerance), 0.0,
                                                      static_cast<double>(size - 1)));
        auto r = static_cast<std::int32_t>(
            std::clamp(std::ceil(hi * size - kTexelTolerance), 0.0, static_cast<double>(size)));
        return std::pair{l, std::max(r, l + 1)};
    };
    const auto [l, r] = span(minU, maxU, texture.width());
    const auto [t, b] = span(minV, maxV, texture.height());
    return {l, t, r, b};
}

bool isWhole(float f) {
    return std::abs(f) < 1.0e7f && f == std::floor(f);
}

// An integer texel position, when `coordinate x size` is one within tolerance.
bool wholeTexel(float coordinate, std::int32_t size, std::int32_t& out) {
    const double s = static_cast<double>(coordinate) * size;
    const double r = std::round(s);
    if (std::abs(s - r) > kTexelTolerance || r < 0 || r > size) {
        return false;
    }
    out = static_cast<std::int32_t>(r);
    return true;
}

// One axis of a 1:1 mapping: screen edges a -> b carry texel edges ta -> tb.
struct Axis {
    std::int32_t first; // first screen pixel
    std::int32_t last;  // one past the last
    std::int32_t texel; // texel of the first screen pixel
    std::int32_t step;  // +1 or -1
};

bool axisOf(float a, float b, std::int32_t ta, std::int32_t tb, Axis& out) {
    const auto ia = static_cast<std::int32_t>(a);
    const auto ib = static_cast<std::int32_t>(b);
    const std::int32_t extent = ib - ia;
    if (extent == 0 || std::abs(extent) != std::abs(tb - ta)) {
        return false;
    }
    out.step = ((extent > 0) == (tb > ta)) ? 1 : -1;
    out.first = std::min(ia, ib);
    out.last = std::max(ia, ib);
    // Centre of the first pixel: texel ta + (first + 0.5 - ia) x step.
    out.texel = ta + (out.first - ia) * out.step + (out.step > 0 ? 0 : -1);
    return true;
}

bool fastPath(Surface& target, const Surface& texture, const Quad& q, BlendPreset preset) {
    const std::uint32_t colour = q[0].colour;
    for (const Vertex& v : q) {
        if (v.colour != colour || !isWhole(v.x) || !isWhole(v.y)) {
            return false;
        }
    }
    if (q[0].y != q[1].y || q[2].y != q[3].y || q[0].x != q[2].x || q[1].x != q[3].x ||
        q[0].u != q[2].u || q[1].u != q[3].u || q[0].v != q[1].v || q[2].v != q[3].v) {
        return false;
    }
    std::int32_t u0, u1, v0, v1;
    Axis ax, ay;
    if (!wholeTexel(q[0].u, texture.width(), u0) || !wholeTexel(q[1].u, texture.width(), u1) ||
        !wholeTexel(q[0].v, texture.height(), v0) || !wholeTexel(q[2].v, texture.height(), v1) ||
        !axisOf(q[0].x, q[1].x, u0, u1, ax) || !axisOf(q[0].y, q[2].y, v0, v1, ay)) {
        return false;
    }
    const std::int32_t x0 = std::max(ax.first, 0), x1 = std::min(ax.last, target.width());
    const std::int32_t y0 = std::max(ay.first, 0), y1 = std::min(ay.last, target.height());
    if (x0 >= x1 || y0 >= y1) {
        return true;
    }
    const std::int32_t n = x1 - x0;
    const std::int32_t sx = ax.texel + (x0 - ax.first) * ax.step;
    const std::int32_t sy = ay.texel + (y0 - ay.first) * ay.step;
    if (ax.step > 0) {
        const SpanRect rect{target.row(y0) + x0,
                            target.pitch(),
                            texture.row(sy) + sx,
                            static_cast<std::ptrdiff_t>(texture.pitch()) * ay.step,
                            n,
                            y1 - y0};
        blendRect(preset, rect, colour);
        return true;
    }
    // Mirrored: each row is read backwards into a scratch run first.
    std::array<std::uint32_t, 256> reversed;
    for (std::int32_t y = y0; y < y1; ++y) {
        const std::uint32_t* src = texture.row(sy + (y - y0) * ay.step);
        std::uint32_t* dst = target.row(y) + x0;
        for (std::int32_t done = 0; done < n;) {
            const auto chunk = std::min<std::int32_t>(n - done, reversed.size());
            for (std::int32_t i = 0; i < chunk; ++i) {
                reversed[i] = src[sx - done - i];
            }
            blendSpan(preset, dst + done, reversed.data(), chunk, colour);
            done += chunk;
        }
    }
    return true;
}

struct Sampler {
    const Surface* texture;
    Rect clamp;
    bool linear;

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
            out |= ((top * (256 - wy) + bottom * wy + 32768) >> 16) << shift;
        }
        return out;
    }
};

struct Point2 {
    double x, y;
};

double edge(Point2 a, Point2 b, Point2 p) {
    return (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
}

// Whether a pixel centre exactly on edge a -> b belongs to this triangle;
// the opposite direction answers the opposite, so shared edges draw once.
bool ownsEdge(Point2 a, Point2 b) {
    return b.y > a.y || (b.y == a.y && b.x < a.x);
}

bool inside(double w, bool owned) {
    return w > 0 || (w == 0 && owned);
}

std::uint32_t interpolateColour(const Vertex* v[3], const double l[3]) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double c = l[0] * blend::channel(v[0]->colour, shift) +
                         l[1] * blend::channel(v[1]->colour, shift) +
                         l[2] * blend::channel(v[2]->colour, shift);
        out |= static_cast<std::uint32_t>(std::clamp(std::lround(c), 0L, 255L)) << shift;
    }
    return out;
}

void triangle(Surface& target, const Sampler& sampler, const Vertex& a, const Vertex& b,
              const Vertex& c, BlendPreset preset, bool oneColour) {
    const Vertex* v[3] = {&a, &b, &c};
    Point2 p[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    double area = edge(p[0], p[1], p[2]);
    if (!(std::abs(area) > 0) || !std::isfinite(area)) {
        return;
    }
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }
    const double minX = std::min({p[0].x, p[1].x, p[2].x}),
                 maxX = std::max({p[0].x, p[1].x, p[2].x});
    const double minY = std::min({p[0].y, p[1].y, p[2].y}),
                 maxY = std::max({p[0].y, p[1].y, p[2].y});
    const auto x0 = static_cast<std::int32_t>(std::max(std::floor(minX - 0.5), 0.0));
    const auto x1 = static_cast<std::int32_t>(std::min(std::ceil(maxX), double(target.width())));
    const auto y0 = static_cast<std::int32_t>(std::max(std::floor(minY - 0.5), 0.0));
    const auto y1 = static_cast<std::int32_t>(std::min(std::ceil(maxY), double(target.height())));
    const bool owns[3] = {ownsEdge(p[1], p[2]), ownsEdge(p[2], p[0]), ownsEdge(p[0], p[1])};
    for (std::int32_t y = y0; y < y1; ++y) {
        std::uint32_t* row = target.row(y);
        for (std::int32_t x = x0; x < x1; ++x) {
            const Point2 centre{x + 0.5, y + 0.5};
            const double w[3] = {edge(p[1], p[2], centre), edge(p[2], p[0], centre),
                                 edge(p[0], p[1], centre)};
            if (!inside(w[0], owns[0]) || !inside(w[1], owns[1]) || !inside(w[2], owns[2])) {
                continue;
            }
            const double l[3] = {w[0] / area, w[1] / area, w[2] / area};
            const double u = l[0] * v[0]->u + l[1] * v[1]->u + l[2] * v[2]->u;
            const double t = l[0] * v[0]->v + l[1] * v[1]->v + l[2] * v[2]->v;
            const std::uint32_t colour = oneColour ? a.colour : interpolateColour(v, l);
            const std::uint32_t texel = blend::modulate(sampler.sample(u, t), colour);
            row[x] = blend::apply(preset, texel, row[x], colour >> 24);
        }
    }
}

} // namespace

void rasterizeQuad(Surface& target, const Surface* texture, const Quad& quad, BlendPreset preset) {
    if (texture != nullptr && (texture->width() <= 0 || texture->height() <= 0)) {
        return;
    }
    if (texture != nullptr && fastPath(target, *texture, quad, preset)) {
        return;
    }
    const bool linear = preset != BlendPreset::AlphaPoint;
    const Sampler sampler{texture, texture != nullptr ? texelClamp(*texture, quad) : Rect{},
                          linear};
    const bool oneColour = quad[0].colour == quad[1].colour && quad[0].colour == quad[2].colour &&
                           quad[0].colour == quad[3].colour;
    triangle(target, sampler, quad[0], quad[1], quad[2], preset, oneColour);
    triangle(target, sampler, quad[1], quad[3], quad[2], preset, oneColour);
}

} // namespace platform::gfx
