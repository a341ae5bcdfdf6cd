#include "platform/graphics/QuadSpans.h"

#include "platform/graphics/BlendSpan.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::gfx {
namespace {

// Texel positions of a turned quad are stepped in texels x 2^32: over a
// run of a thousand pixels the rounding of the step adds up to under
// 2^-22 texel, far below the 1/256 the weights resolve.
constexpr double kFixedOne = 4294967296.0;
// Positions stay within this many texels, so the fixed point cannot
// overflow and a tap always fits an int32.
constexpr double kLargestPosition = 1048576.0;
// Beyond this a corner's float is no pixel position worth drawing.
constexpr float kLargestCoordinate = 1.0e7f;

bool finite(const Quad& q) {
    for (const Vertex& v : q) {
        if (!(std::abs(v.x) < kLargestCoordinate && std::abs(v.y) < kLargestCoordinate &&
              std::abs(v.u) < kLargestCoordinate && std::abs(v.v) < kLargestCoordinate)) {
            return false;
        }
    }
    return true;
}

// Pixels [first, last) whose centres lie in [min(a, b), max(a, b)) along
// one axis, clipped to 0..size: the left and top edges of a rectangle
// own the centres on them, the right and bottom ones do not.
void coveredRange(float a, float b, std::int32_t size, std::int32_t& first, std::int32_t& last) {
    const double lo = std::min(a, b), hi = std::max(a, b);
    first = static_cast<std::int32_t>(std::clamp(std::ceil(lo - 0.5), 0.0, double(size)));
    last = static_cast<std::int32_t>(std::clamp(std::ceil(hi - 0.5), 0.0, double(size)));
    last = std::max(first, last);
}

// The linear taps of the pixels [first, last) along one axis of a scaled
// quad whose edge a carries coordinate ca and edge b coordinate cb.
[[gnu::always_inline]] inline bool axisTapsBody(float a, float b, float ca, float cb,
                                                std::int32_t size, std::int32_t first,
                                                std::int32_t last, TexelSampler::Taps* out) {
    const double perPixel = (static_cast<double>(cb) - ca) / (static_cast<double>(b) - a);
    for (std::int32_t p = first; p < last; ++p) {
        const double c = ca + (p + 0.5 - a) * perPixel;
        if (!(std::abs(c * size) < kLargestPosition)) {
            return false;
        }
        out[p - first] = TexelSampler::taps(c, size, true);
    }
    return true;
}

#if defined(__x86_64__)
// The same where the processor floors doubles in one instruction (floor is
// exact either way, so both give the same taps).
__attribute__((target("sse4.1"))) bool axisTapsSse41(float a, float b, float ca, float cb,
                                                     std::int32_t size, std::int32_t first,
                                                     std::int32_t last, TexelSampler::Taps* out) {
    return axisTapsBody(a, b, ca, cb, size, first, last, out);
}

const bool kHasSse41 = __builtin_cpu_supports("sse4.1");

// The same four pixels at a time: the very operations of axisTapsBody and
// TexelSampler::taps in the same order, so the same taps to the bit.
__attribute__((target("avx2"))) bool axisTapsAvx2(float a, float b, float ca, float cb,
                                                  std::int32_t size, std::int32_t first,
                                                  std::int32_t last, TexelSampler::Taps* out) {
    const double perPixel = (static_cast<double>(cb) - ca) / (static_cast<double>(b) - a);
    const __m256d from = _mm256_set1_pd(a), start = _mm256_set1_pd(ca);
    const __m256d step = _mm256_set1_pd(perPixel), texels = _mm256_set1_pd(size);
    const __m256d half = _mm256_set1_pd(0.5), whole = _mm256_set1_pd(256.0);
    const __m256d largest = _mm256_set1_pd(kLargestPosition), one = _mm256_set1_pd(1.0);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    std::int32_t p = first;
    for (; p + 4 <= last; p += 4) {
        const __m256d centre =
            _mm256_add_pd(_mm256_cvtepi32_pd(_mm_setr_epi32(p, p + 1, p + 2, p + 3)), half);
        const __m256d c = _mm256_add_pd(start, _mm256_mul_pd(_mm256_sub_pd(centre, from), step));
        const __m256d s = _mm256_mul_pd(c, texels);
        if (_mm256_movemask_pd(_mm256_cmp_pd(_mm256_and_pd(s, magnitude), largest, _CMP_LT_OQ)) !=
            0xF) {
            return false;
        }
        const __m256d shifted = _mm256_sub_pd(s, half);
        const __m256d fs = _mm256_floor_pd(shifted);
        const __m256d x = _mm256_mul_pd(_mm256_sub_pd(shifted, fs), whole);
        // roundNonNegative: x + 1/2 truncated, less one where that sum
        // itself rounded up.
        __m256d w = _mm256_floor_pd(_mm256_add_pd(x, half));
        w = _mm256_sub_pd(w,
                          _mm256_and_pd(_mm256_cmp_pd(x, _mm256_sub_pd(w, half), _CMP_LT_OQ), one));
        const __m128i firsts = _mm256_cvttpd_epi32(fs), weights = _mm256_cvttpd_epi32(w);
        auto* to = reinterpret_cast<__m128i*>(out + (p - first));
        _mm_storeu_si128(to, _mm_unpacklo_epi32(firsts, weights));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi32(firsts, weights));
    }
    return axisTapsBody(a, b, ca, cb, size, p, last, out + (p - first));
}
#endif

bool axisTaps(float a, float b, float ca, float cb, std::int32_t size, std::int32_t first,
              std::int32_t last, TexelSampler::Taps* out) {
#if defined(__x86_64__)
    if (simdLevel() >= SimdLevel::Avx2) {
        return axisTapsAvx2(a, b, ca, cb, size, first, last, out);
    }
    if (kHasSse41) {
        return axisTapsSse41(a, b, ca, cb, size, first, last, out);
    }
#endif
    return axisTapsBody(a, b, ca, cb, size, first, last, out);
}

bool black(std::uint32_t texel) {
    return (texel & 0x00FFFFFFu) == 0;
}

#if defined(__x86_64__)
// litExtent for the processors that look at eight texels at once: a word of
// bits for every 64 texels, gathered with no early way out (no branch to
// guess wrong), then its lowest and highest bit.
__attribute__((target("avx2"))) QuadSpans::Extent litExtentAvx2(const std::uint32_t* texels,
                                                                std::int32_t n) {
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF), zero = _mm256_setzero_si256();
    std::int32_t first = n, last = -1;
    for (std::int32_t from = 0; from < n; from += 64) {
        const std::int32_t to = std::min(n, from + 64);
        std::uint64_t word = 0;
        std::int32_t k = from;
        for (; k + 8 <= to; k += 8) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + k));
            const auto black = static_cast<std::uint32_t>(_mm256_movemask_ps(
                _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(v, colour), zero))));
            word |= std::uint64_t{~black & 0xFFu} << (k - from);
        }
        for (; k < to; ++k) {
            word |= std::uint64_t{(texels[k] & 0x00FFFFFFu) != 0} << (k - from);
        }
        if (word != 0) {
            first = std::min(first, from + __builtin_ctzll(word));
            last = from + 63 - __builtin_clzll(word);
        }
    }
    return {first, last};
}
#endif

// The first and the last of n texels whose colour is not black; an empty
// extent (last < first) when all are.
QuadSpans::Extent litExtent(const std::uint32_t* texels, std::int32_t n) {
    std::int32_t first = 0;
#if defined(__x86_64__)
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF), zero = _mm_setzero_si128();
    const auto lit = [&](std::int32_t k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + k));
        return ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(v, colour), zero))) &
               0xF;
    };
    for (; first + 4 <= n && lit(first) == 0; first += 4) {
    }
#endif
    for (; first < n && black(texels[first]); ++first) {
    }
    if (first == n) {
        return {n, -1};
    }
    std::int32_t last = n - 1;
#if defined(__x86_64__)
    for (; last - 3 > first && lit(last - 3) == 0; last -= 4) {
    }
#endif
    for (; black(texels[last]); --last) {
    }
    return {first, last};
}

} // namespace

bool QuadSpans::plan(const Surface& target, const Surface* texture, const Quad& q,
                     BlendPreset preset) {
    if (preset == BlendPreset::AlphaPoint || !finite(q) ||
        (texture != nullptr && (texture->width() <= 0 || texture->height() <= 0))) {
        return false;
    }
    for (const Vertex& v : q) {
        if (v.colour != q[0].colour) {
            return false;
        }
    }
    preset_ = preset;
    colour_ = q[0].colour;
    sampler_ = {texture, texture != nullptr ? texelClamp(*texture, q) : Rect{}, true};
    const bool rectangle = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x &&
                           q[1].x == q[3].x && q[0].u == q[2].u && q[1].u == q[3].u &&
                           q[0].v == q[1].v && q[2].v == q[3].v;
    if (rectangle) {
        kind_ = Kind::Scaled;
        return planScaled(target, q);
    }
    kind_ = Kind::Turned;
    return planTurned(target, q);
}

bool QuadSpans::planScaled(const Surface& target, const Quad& q) {
    coveredRange(q[0].x, q[1].x, target.width(), area_.left, area_.right);
    coveredRange(q[0].y, q[2].y, target.height(), area_.top, area_.bottom);
    const std::int32_t width = area_.width(), height = area_.height();
    if (width <= 0 || height <= 0 || sampler_.constant()) {
        return true;
    }
    taps_.resize(static_cast<std::size_t>(width + height));
    const Surface& texture = *sampler_.texture;
    if (!axisTaps(q[0].x, q[1].x, q[0].u, q[1].u, texture.width(), area_.left, area_.right,
                  taps_.data()) ||
        !axisTaps(q[0].y, q[2].y, q[0].v, q[2].v, texture.height(), area_.top, area_.bottom,
                  taps_.data() + width)) {
        return false;
    }
    tables_.setUpTaps(sampler_, area_.left, area_.top, width, height, taps_.data());
    findLitRuns(width, height);
    tables_.reachRuns(lit_.data());
    return true;
}

// Per texel column c, the first pixel whose taps reach c (litBegin_) and
// the first beyond them (litEnd_), by one sweep each: as c grows (rising
// taps) or shrinks (falling) each answer only moves right.
void QuadSpans::tabulateLitEnds(std::int32_t width, bool rising) {
    const TexelSampler::Taps* columns = taps_.data();
    const auto first = [&](std::int32_t x) { return sampler_.clampX(columns[x].first); };
    const auto second = [&](std::int32_t x) { return sampler_.clampX(columns[x].first + 1); };
    const Rect& clamp = sampler_.clamp;
    const std::int32_t texels = clamp.width();
    litBegin_.resize(static_cast<std::size_t>(texels));
    litEnd_.resize(static_cast<std::size_t>(texels));
    std::int32_t x = 0;
    for (std::int32_t k = 0; k < texels; ++k) {
        const std::int32_t c = rising ? clamp.left + k : clamp.right - 1 - k;
        while (x < width && (rising ? second(x) < c : first(x) > c)) {
            ++x;
        }
        litBegin_[static_cast<std::size_t>(c - clamp.left)] = x;
    }
    x = 0;
    for (std::int32_t k = 0; k < texels; ++k) {
        const std::int32_t c = rising ? clamp.left + k : clamp.right - 1 - k;
        while (x < width && (rising ? first(x) <= c : second(x) >= c)) {
            ++x;
        }
        litEnd_[static_cast<std::size_t>(c - clamp.left)] = x;
    }
}

void QuadSpans::findLitRuns(std::int32_t width, std::int32_t height) {
    lit_.assign(static_cast<std::size_t>(height), {area_.left, area_.right});
    if (preset_ != BlendPreset::Add && preset_ != BlendPreset::Subtract) {
        return;
    }
    const Rect& clamp = sampler_.clamp;
    litTexels_.resize(static_cast<std::size_t>(clamp.height()));
    const bool wide = simdLevel() >= SimdLevel::Avx2;
    for (std::int32_t ty = clamp.top; ty < clamp.bottom; ++ty) {
        const std::uint32_t* texels = sampler_.texture->row(ty) + clamp.left;
#if defined(__x86_64__)
        if (wide) {
            litTexels_[static_cast<std::size_t>(ty - clamp.top)] =
                litExtentAvx2(texels, clamp.width());
            continue;
        }
#endif
        litTexels_[static_cast<std::size_t>(ty - clamp.top)] = litExtent(texels, clamp.width());
    }
    // The column taps move one way across the area (they follow one affine
    // coordinate), so the pixels whose taps [first, second] meet the lit
    // texels' span [lowest, highest] of a row are one run.
    const TexelSampler::Taps* columns = taps_.data();
    const bool rising = width < 2 || columns[width - 1].first >= columns[0].first;
    tabulateLitEnds(width, rising);
    for (std::int32_t r = 0; r < height; ++r) {
        const TexelSampler::Taps& t = taps_[static_cast<std::size_t>(width + r)];
        const Extent& upper =
            litTexels_[static_cast<std::size_t>(sampler_.clampY(t.first) - clamp.top)];
        const Extent& lower =
            litTexels_[static_cast<std::size_t>(sampler_.clampY(t.first + 1) - clamp.top)];
        const std::int32_t lowest = std::min(upper.first, lower.first);
        const std::int32_t highest = std::max(upper.last, lower.last);
        TriangleSpans::Span& run = lit_[static_cast<std::size_t>(r)];
        if (highest < 0) {
            run = {area_.left, area_.left};
            continue;
        }
        const std::int32_t begin = litBegin_[static_cast<std::size_t>(rising ? lowest : highest)];
        const std::int32_t end = litEnd_[static_cast<std::size_t>(rising ? highest : lowest)];
        run = {area_.left + begin, area_.left + std::max(begin, end)};
    }
}

// The texel position over triangle a, b, d as an affine function of the
// pixel centre; false where it leaves the range the steps can follow.
bool QuadSpans::mapTexels(const TriangleSpans& tri, const Vertex& a, const Vertex& b,
                          const Vertex& d, Triangle& t) const {
    const double size[2] = {sampler_.texture != nullptr ? double(sampler_.texture->width()) : 1.0,
                            sampler_.texture != nullptr ? double(sampler_.texture->height()) : 1.0};
    const double bx = double(b.x) - a.x, by = double(b.y) - a.y;
    const double dx = double(d.x) - a.x, dy = double(d.y) - a.y;
    const double det = bx * dy - dx * by;
    const double ca[2] = {a.u, a.v}, cb[2] = {b.u, b.v}, cd[2] = {d.u, d.v};
    for (int k = 0; k < 2; ++k) {
        const double eb = cb[k] - ca[k], ed = cd[k] - ca[k];
        const double perX = (eb * dy - ed * by) / det, perY = (ed * bx - eb * dx) / det;
        t.origin[k] = size[k] * (ca[k] + perX * (0.5 - a.x) + perY * (0.5 - a.y)) - 0.5;
        t.perColumn[k] = size[k] * perX;
        t.perRow[k] = size[k] * perY;
        t.step[k] = static_cast<std::int64_t>(std::nearbyint(t.perColumn[k] * kFixedOne));
        // Affine, so the box's corners bound every position in it.
        for (const std::int32_t x : {tri.left(), tri.right() - 1}) {
            for (const std::int32_t y : {tri.top(), tri.bottom() - 1}) {
                if (!(std::abs(t.origin[k] + x * t.perColumn[k] + y * t.perRow[k]) <
                      kLargestPosition)) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool QuadSpans::planTurned(const Surface& target, const Quad& q) {
    TriangleSpans spans[2];
    triangleCount_ = 0;
    Rect box{target.width(), target.height(), 0, 0};
    const std::array<std::array<int, 3>, 2> corners{{{0, 1, 2}, {1, 3, 2}}};
    for (const auto& c : corners) {
        TriangleSpans& tri = spans[triangleCount_];
        if (!tri.setUp(target, q[c[0]], q[c[1]], q[c[2]]) || tri.left() >= tri.right() ||
            tri.top() >= tri.bottom()) {
            continue;
        }
        if (!mapTexels(tri, q[c[0]], q[c[1]], q[c[2]], triangles_[triangleCount_])) {
            return false;
        }
        box = {std::min(box.left, tri.left()), std::min(box.top, tri.top()),
               std::max(box.right, tri.right()), std::max(box.bottom, tri.bottom())};
        ++triangleCount_;
    }
    if (triangleCount_ == 0) {
        area_ = {};
        return true;
    }
    // The runs, and the area narrowed to the pixels they cover.
    area_ = {box.right, box.top, box.left, box.bottom};
    for (int i = 0; i < triangleCount_; ++i) {
        TriangleSpans& tri = spans[i];
        std::vector<TriangleSpans::Span>& runs = triangles_[i].runs;
        runs.assign(static_cast<std::size_t>(box.height()), {});
        for (std::int32_t y = tri.top(); y < tri.bottom(); ++y) {
            const TriangleSpans::Span run = tri.row(y);
            if (run.begin < run.end) {
                runs[static_cast<std::size_t>(y - box.top)] = run;
                area_.left = std::min(area_.left, run.begin);
                area_.right = std::max(area_.right, run.end);
            }
        }
    }
    if (area_.left >= area_.right) {
        area_ = {};
    }
    return true;
}

void QuadSpans::sampleTurned(const Triangle& t, std::int32_t y, std::int32_t begin,
                             std::int32_t end, std::uint32_t* out) const {
    const Surface& texture = *sampler_.texture;
    std::int64_t u = static_cast<std::int64_t>(
        std::nearbyint((t.origin[0] + begin * t.perColumn[0] + y * t.perRow[0]) * kFixedOne));
    std::int64_t v = static_cast<std::int64_t>(
        std::nearbyint((t.origin[1] + begin * t.perColumn[1] + y * t.perRow[1]) * kFixedOne));
    // Rounded to 1/256 texel: the whole texels are the first tap, the rest
    // the second tap's weight.
    constexpr std::int64_t kHalf = std::int64_t{1} << 23;
    for (std::int32_t k = 0; k < end - begin; ++k) {
        const std::int64_t su = (u + kHalf) >> 24, sv = (v + kHalf) >> 24;
        const auto fu = static_cast<std::int32_t>(su >> 8), fv = static_cast<std::int32_t>(sv >> 8);
        const std::int32_t x0 = sampler_.clampX(fu), x1 = sampler_.clampX(fu + 1);
        const std::uint32_t* top = texture.row(sampler_.clampY(fv));
        const std::uint32_t* bottom = texture.row(sampler_.clampY(fv + 1));
        out[k] = TexelSampler::bilinear(top[x0], top[x1], bottom[x0], bottom[x1],
                                        static_cast<std::uint32_t>(su & 255),
                                        static_cast<std::uint32_t>(sv & 255));
        u += t.step[0];
        v += t.step[1];
    }
}

void QuadSpans::drawRun(std::uint32_t* row, std::int32_t y, std::int32_t begin, std::int32_t end,
                        const Triangle* triangle, Working& working) const {
    const std::int32_t n = end - begin;
    std::uint32_t colour = colour_;
    std::uint32_t* texels = working.texels.data();
    if (sampler_.constant()) {
        std::fill_n(texels, n, sampler_.constantTexel());
    } else if (triangle == nullptr) {
        // Adding with a white colour of alpha a adds mul(texel, a): the
        // texels are scaled as they are made and added as they are made.
        if (preset_ == BlendPreset::Add && (colour_ | 0xFF000000u) == 0xFFFFFFFFu) {
            tables_.addRow(y, begin, end, row, working.across, colour_ >> 24);
            return;
        }
        tables_.sampleRow(y, begin, end, texels, working.across);
    } else {
        sampleTurned(*triangle, y, begin, end, texels);
    }
    blendSpan(preset_, row + begin, texels, n, colour);
}

void QuadSpans::draw(Surface& target, std::int32_t top, std::int32_t bottom,
                     const PixelMask* visible) const {
    const std::int32_t width = area_.width();
    if (width <= 0) {
        return;
    }
    // Each thread that lands bands keeps its own working rows.
    thread_local Working working;
    if (working.texels.size() < static_cast<std::size_t>(width)) {
        working.texels.resize(static_cast<std::size_t>(width));
    }
    working.across.forget();
    for (std::int32_t y = std::max(top, area_.top); y < std::min(bottom, area_.bottom); ++y) {
        std::uint32_t* row = target.row(y);
        const auto runOf = [&](const Triangle* triangle, std::int32_t begin, std::int32_t end) {
            begin = std::max(begin, area_.left);
            end = std::min(end, area_.right);
            if (begin >= end) {
                return;
            }
            if (visible == nullptr) {
                drawRun(row, y, begin, end, triangle, working);
                return;
            }
            bits::forEachRun(*visible, y - top, width, [&](std::int32_t a, std::int32_t b) {
                const std::int32_t from = std::max(begin, area_.left + a);
                const std::int32_t to = std::min(end, area_.left + b);
                if (from < to) {
                    drawRun(row, y, from, to, triangle, working);
                }
            });
        };
        if (kind_ == Kind::Scaled) {
            const TriangleSpans::Span run = sampler_.constant()
                                                ? TriangleSpans::Span{area_.left, area_.right}
                                                : lit_[static_cast<std::size_t>(y - area_.top)];
            runOf(nullptr, run.begin, run.end);
            continue;
        }
        for (int i = 0; i < triangleCount_; ++i) {
            const TriangleSpans::Span run =
                triangles_[i].runs[static_cast<std::size_t>(y - area_.top)];
            runOf(&triangles_[i], run.begin, run.end);
        }
    }
}

RasterPath rasterizeQuadSpans(Surface& target, const Surface* texture, const Quad& quad,
                              BlendPreset preset) {
    if (drawIfCell(target, texture, quad, preset)) {
        return RasterPath::OneToOne;
    }
    QuadSpans spans;
    if (spans.plan(target, texture, quad, preset)) {
        spans.draw(target, spans.area().top, spans.area().bottom, nullptr);
        return spans.kind() == QuadSpans::Kind::Scaled ? RasterPath::ScaledCell
                                                       : RasterPath::Turned;
    }
    return rasterizeQuad(target, texture, quad, preset);
}

} // namespace platform::gfx
