#include "platform/graphics/Rasterizer.h"

#include "platform/graphics/BlendMath.h"
#include "platform/graphics/BlendSpan.h"
#include "platform/graphics/OpacityMasks.h"
#include "platform/graphics/QuadSpans.h"
#include "platform/graphics/TexelSampler.h"
#include "platform/graphics/TexelTables.h"
#include "platform/graphics/TriangleSpans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform::gfx {
namespace {

constexpr double kTexelTolerance = 1.0 / 1024.0;

// The checks below run for every draw, so they avoid the library's floor
// and round (calls on processors without SSE4.1): a whole float below 1e7
// survives the round trip through an integer unchanged.
bool isWhole(float f) {
    return f > -1.0e7f && f < 1.0e7f && f == static_cast<float>(static_cast<std::int32_t>(f));
}

// An integer texel position, when `coordinate x size` is one within
// tolerance. Rounding half away from zero by truncating s +- 0.5 differs
// from std::round only at distances of about 0.5, which fail the tolerance
// either way.
[[gnu::always_inline]] inline bool wholeTexel(float coordinate, std::int32_t size,
                                              std::int32_t& out) {
    const double s = static_cast<double>(coordinate) * size;
    if (!(s > -1.0 && s < static_cast<double>(size) + 1.0)) {
        return false;
    }
    const double r = static_cast<double>(static_cast<std::int32_t>(s + (s >= 0 ? 0.5 : -0.5)));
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

[[gnu::always_inline]] inline bool axisOf(float a, float b, std::int32_t ta, std::int32_t tb,
                                          Axis& out) {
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

} // namespace

CellDraw clippedCell(const Surface& target, const Surface& texture, const Rect& onScreen,
                     Point texel, std::int32_t stepX, std::int32_t stepY, BlendPreset preset,
                     std::uint32_t colour) {
    const std::int32_t x0 = std::max(onScreen.left, 0);
    const std::int32_t x1 = std::min(onScreen.right, target.width());
    const std::int32_t y0 = std::max(onScreen.top, 0);
    const std::int32_t y1 = std::min(onScreen.bottom, target.height());
    CellDraw cell;
    cell.texture = &texture;
    cell.area = {x0, y0, std::max(x0, x1), std::max(y0, y1)};
    cell.texelX = texel.x + (x0 - onScreen.left) * stepX;
    cell.texelY = texel.y + (y0 - onScreen.top) * stepY;
    cell.stepX = stepX;
    cell.stepY = stepY;
    cell.preset = preset;
    cell.colour = colour;
    return cell;
}

bool planCellDraw(const Surface& target, const Surface& texture, const Quad& q, BlendPreset preset,
                  CellDraw& out) {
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
    out = clippedCell(target, texture, {ax.first, ay.first, ax.last, ay.last}, {ax.texel, ay.texel},
                      ax.step, ay.step, preset, colour);
    return true;
}

void drawCell(Surface& target, const CellDraw& cell, std::int32_t top, std::int32_t bottom,
              const PixelMask* visible, bool opaqueTexels) {
    if (cell.spans != nullptr) {
        cell.spans->draw(target, top, bottom, visible);
        return;
    }
    const std::int32_t n = cell.area.width();
    if (n <= 0 || top >= bottom) {
        return;
    }
    const std::int32_t x0 = cell.area.left;
    if (cell.texture == nullptr) {
        const std::uint32_t value = cell.colour | 0xFF000000u;
        for (std::int32_t y = top; y < bottom; ++y) {
            std::uint32_t* dst = target.row(y) + x0;
            if (visible == nullptr) {
                std::fill_n(dst, n, value);
                continue;
            }
            bits::forEachRun(*visible, y - top, n, [&](std::int32_t a, std::int32_t b) {
                std::fill(dst + a, dst + b, value);
            });
        }
        return;
    }
    const Surface& texture = *cell.texture;
    const std::int32_t sy = cell.texelY + (top - cell.area.top) * cell.stepY;
    if (cell.stepX > 0) {
        const SpanRect rect{target.row(top) + x0,
                            target.pitch(),
                            texture.row(sy) + cell.texelX,
                            static_cast<std::ptrdiff_t>(texture.pitch()) * cell.stepY,
                            n,
                            bottom - top};
        if (visible == nullptr) {
            blendRect(cell.preset, rect, cell.colour);
        } else {
            blendRectMasked(cell.preset, rect, cell.colour, *visible, opaqueTexels);
        }
        return;
    }
    // Mirrored: each row is read backwards into a scratch run first.
    std::array<std::uint32_t, 256> reversed;
    for (std::int32_t y = top; y < bottom; ++y) {
        const std::uint32_t* src = texture.row(sy + (y - top) * cell.stepY);
        std::uint32_t* dst = target.row(y) + x0;
        for (std::int32_t done = 0; done < n;) {
            const auto chunk = std::min<std::int32_t>(n - done, reversed.size());
            for (std::int32_t i = 0; i < chunk; ++i) {
                reversed[i] = src[cell.texelX - done - i];
            }
            if (visible == nullptr) {
                blendSpan(cell.preset, dst + done, reversed.data(), chunk, cell.colour);
            } else {
                bits::forEachRun(*visible, y - top, n, [&](std::int32_t a, std::int32_t b) {
                    const std::int32_t from = std::max(a, done);
                    const std::int32_t to = std::min(b, done + chunk);
                    if (from < to) {
                        blendSpan(cell.preset, dst + from, reversed.data() + (from - done),
                                  to - from, cell.colour);
                    }
                });
            }
            done += chunk;
        }
    }
}

namespace {

// How one triangle is shaded.
struct Shading {
    const TexelSampler& sampler;
    BlendPreset preset;
    bool oneColour; // all four vertex colours equal: `colour`
    std::uint32_t colour;
    bool separable; // weights of level edges tabulated, constant texels filled
};

// Working rows, kept from one triangle to the next.
struct Scratch {
    std::vector<double> pixel[3];  // per-pixel weights of the current run
    std::vector<double> column[3]; // weights that depend on the column alone
    std::vector<std::uint32_t> texels;
    TexelTables tables;
    std::vector<std::uint64_t> blended; // the tables' working row
};

// Weight i of run pixel k is at[i][k x stride[i]].
struct Weights {
    const double* at[3];
    std::ptrdiff_t stride[3];
    double rowValue[3];
};

std::uint32_t interpolateColour(const Vertex* v[3], const double l[3]) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double c = l[0] * blend::channel(v[0]->colour, shift) +
                         l[1] * blend::channel(v[1]->colour, shift) +
                         l[2] * blend::channel(v[2]->colour, shift);
        out |= static_cast<std::uint32_t>(std::clamp(roundNonNegative(c), 0L, 255L)) << shift;
    }
    return out;
}

// The weights of a run: edge / area per pixel, or, for an edge that is
// vertical or horizontal, from the column table or once for the row. Those
// equal the per-pixel quotient up to the sign of a zero weight, which no
// sample or colour can tell apart (floor and round of +-0 agree).
void runWeights(const TriangleSpans& tri, TriangleSpans::Span run, bool separable, Scratch& s,
                Weights& w) {
    const double area = tri.area();
    for (int i = 0; i < 3; ++i) {
        if (separable && tri.vertical(i)) {
            w.at[i] = s.column[i].data() + (run.begin - tri.left());
            w.stride[i] = 1;
        } else if (separable && tri.horizontal(i)) {
            w.rowValue[i] = weightAt(tri, i, run.begin, tri.rowTerm(i));
            w.at[i] = &w.rowValue[i];
            w.stride[i] = 0;
        } else {
            double* out = s.pixel[i].data();
            for (std::int32_t x = run.begin; x < run.end; ++x) {
                out[x - run.begin] = tri.edge(i, x) / area;
            }
            w.at[i] = out;
            w.stride[i] = 1;
        }
    }
}

[[gnu::always_inline]] inline void shadeRunBody(const Shading& sh, const TriangleSpans& tri,
                                                const Weights& w, std::uint32_t* dst,
                                                std::int32_t n, std::uint32_t* texels) {
    const Vertex* v[3] = {&tri.vertex(0), &tri.vertex(1), &tri.vertex(2)};
    const float cu[3] = {v[0]->u, v[1]->u, v[2]->u}, cv[3] = {v[0]->v, v[1]->v, v[2]->v};
    for (std::int32_t k = 0; k < n; ++k) {
        const double l[3] = {w.at[0][k * w.stride[0]], w.at[1][k * w.stride[1]],
                             w.at[2][k * w.stride[2]]};
        const double u = interpolated(l, cu);
        const double t = interpolated(l, cv);
        const std::uint32_t texel = sh.sampler.sample(u, t);
        if (sh.oneColour) {
            texels[k] = texel;
            continue;
        }
        const std::uint32_t colour = interpolateColour(v, l);
        dst[k] = blend::apply(sh.preset, blend::modulate(texel, colour), dst[k], colour >> 24);
    }
    if (sh.oneColour) {
        blendSpan(sh.preset, dst, texels, n, sh.colour);
    }
}

#if defined(__x86_64__)
// The same run where the processor rounds doubles in one instruction
// (floor is exact either way, so both give the same pixels).
__attribute__((target("sse4.1"))) void shadeRunSse41(const Shading& sh, const TriangleSpans& tri,
                                                     const Weights& w, std::uint32_t* dst,
                                                     std::int32_t n, std::uint32_t* texels) {
    shadeRunBody(sh, tri, w, dst, n, texels);
}

const bool kHasSse41 = __builtin_cpu_supports("sse4.1");
#endif

void shadeRun(const Shading& sh, const TriangleSpans& tri, const Weights& w, std::uint32_t* dst,
              std::int32_t n, std::uint32_t* texels) {
#if defined(__x86_64__)
    if (kHasSse41) {
        shadeRunSse41(sh, tri, w, dst, n, texels);
        return;
    }
#endif
    shadeRunBody(sh, tri, w, dst, n, texels);
}

void triangle(Surface& target, const Shading& sh, TriangleSpans& tri, Scratch& s) {
    const auto width = static_cast<std::size_t>(tri.right() - tri.left());
    const bool constant = sh.separable && sh.oneColour && sh.sampler.constant();
    if (s.texels.size() < width) {
        s.texels.resize(width);
    }
    // Opaque and alpha blends see the colour only through the modulated
    // texel, so a constant one is modulated once and the runs take the
    // span code's unmodulated (fastest) form.
    const bool premodulate = sh.preset == BlendPreset::Opaque ||
                             sh.preset == BlendPreset::AlphaLinear ||
                             sh.preset == BlendPreset::AlphaPoint;
    const std::uint32_t runColour = constant && premodulate ? 0xFFFFFFFFu : sh.colour;
    if (constant) {
        const std::uint32_t texel = sh.sampler.constantTexel();
        std::fill_n(s.texels.begin(), width,
                    premodulate ? blend::modulate(texel, sh.colour) : texel);
    }
    // One colour and texels that stay put along each column and row: the
    // lookups come from tables, the blend as ever.
    const bool tabulated =
        !constant && sh.separable && sh.oneColour && s.tables.setUp(tri, sh.sampler);
    for (int i = 0; i < 3 && !tabulated; ++i) {
        s.pixel[i].resize(width);
        if (!constant && sh.separable && tri.vertical(i)) {
            s.column[i].resize(width);
            for (std::int32_t x = tri.left(); x < tri.right(); ++x) {
                s.column[i][x - tri.left()] = tri.columnTerm(i, x) / tri.area();
            }
        }
    }
    Weights w{};
    for (std::int32_t y = tri.top(); y < tri.bottom(); ++y) {
        const TriangleSpans::Span run = tri.row(y);
        const std::int32_t n = run.end - run.begin;
        if (n <= 0) {
            continue;
        }
        std::uint32_t* dst = target.row(y) + run.begin;
        if (constant) {
            blendSpan(sh.preset, dst, s.texels.data(), n, runColour);
            continue;
        }
        if (tabulated) {
            s.tables.sampleRun(y, run.begin, run.end, s.texels.data(), s.blended);
            blendSpan(sh.preset, dst, s.texels.data(), n, sh.colour);
            continue;
        }
        runWeights(tri, run, sh.separable, s, w);
        shadeRun(sh, tri, w, dst, n, s.texels.data());
    }
}

bool anyLevelEdge(const TriangleSpans& tri) {
    for (int i = 0; i < 3; ++i) {
        if (tri.vertical(i) || tri.horizontal(i)) {
            return true;
        }
    }
    return false;
}

RasterPath triangles(Surface& target, const Surface* texture, const Quad& quad, BlendPreset preset,
                     bool separable) {
    if (texture != nullptr && (texture->width() <= 0 || texture->height() <= 0)) {
        return RasterPath::Nothing;
    }
    const TexelSampler sampler{texture, texture != nullptr ? texelClamp(*texture, quad) : Rect{},
                               preset != BlendPreset::AlphaPoint};
    const bool oneColour = quad[0].colour == quad[1].colour && quad[0].colour == quad[2].colour &&
                           quad[0].colour == quad[3].colour;
    const Shading sh{sampler, preset, oneColour, quad[0].colour, separable};
    Scratch scratch;
    TriangleSpans tri;
    RasterPath path = RasterPath::Nothing;
    for (const auto& corners : {std::array{0, 1, 2}, std::array{1, 3, 2}}) {
        if (tri.setUp(target, quad[corners[0]], quad[corners[1]], quad[corners[2]])) {
            triangle(target, sh, tri, scratch);
            const RasterPath own =
                separable && anyLevelEdge(tri) ? RasterPath::Tabulated : RasterPath::PerPixel;
            path = std::max(path, own);
        }
    }
    return path;
}

} // namespace

bool drawIfCell(Surface& target, const Surface* texture, const Quad& quad, BlendPreset preset) {
    CellDraw cell;
    if (texture == nullptr || texture->width() <= 0 || texture->height() <= 0 ||
        !planCellDraw(target, *texture, quad, preset, cell)) {
        return false;
    }
    drawCell(target, cell, cell.area.top, cell.area.bottom);
    return true;
}

RasterPath rasterizeQuad(Surface& target, const Surface* texture, const Quad& quad,
                         BlendPreset preset) {
    if (drawIfCell(target, texture, quad, preset)) {
        return RasterPath::OneToOne;
    }
    return triangles(target, texture, quad, preset, true);
}

void rasterizeQuadGeneric(Surface& target, const Surface* texture, const Quad& quad,
                          BlendPreset preset) {
    static_cast<void>(triangles(target, texture, quad, preset, false));
}

} // namespace platform::gfx
