#include "platform/graphics/TexelTables.h"

#include "platform/graphics/BlendSpan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::gfx {
namespace {

using Taps = TexelSampler::Taps;

// Beyond this the lookups' integer conversions are not to be trusted.
constexpr double kLargestTexel = 1.0e9;
// Half the distance between doubles near 1 (the unit roundoff).
constexpr double kRoundoff = 0x1p-53;
// Below this a pixel's weights grow so large that underflow could matter.
constexpr double kSmallestArea = 1.0e-6;

// One axis of the lookup: the corners' coordinates along it, the texture's
// size and the texels the sampler clamps to.
struct Axis {
    float c[3];
    std::int32_t size;
    bool linear;
    std::int32_t lowest, highest;
    double inverseArea; // for the error bound alone, never for a weight
};

// The taps at `coordinate` as far as the sampled texel can tell: a point
// tap clamped (every coordinate off one side reads the same edge texel),
// and linear taps that put the whole weight on their second texel written
// as the next taps with none (weights of 256 and 0 on neighbouring texels
// read the same texel). Both stay monotonic in the coordinate, so every
// coordinate between two with equal such taps reads the same texels in the
// same shares. False where the lookup's integer conversions give out.
[[gnu::always_inline]] inline bool tapsAt(double coordinate, const Axis& a, Taps& out) {
    if (!(std::abs(coordinate * a.size) < kLargestTexel)) {
        return false;
    }
    const Taps t = TexelSampler::taps(coordinate, a.size, a.linear);
    if (!a.linear) {
        out = {std::clamp(t.first, a.lowest, a.highest), 0};
    } else {
        out = t.weight == 256 ? Taps{t.first + 1, 0} : t;
    }
    return true;
}

// One line of a triangle's box (a column, or a row) and what the shading
// computes along it.
struct Line {
    double start[3];   // each weight at the line's first pixel
    double end[3];     // and at its last
    double largest[3]; // bounds (|column product| + |row product|) / area along it
};

// The taps that every pixel of a line shares; false when they may not.
//
// Each coordinate the shading computes is the exact affine function of the
// pixel's centre, built from the same double constants (edge starts and
// deltas, area, corner coordinates), plus rounding: at most 6 roundoffs of
// |c_i| x largest_i per weight (the column and row products, their
// difference, the quotient, the product by c_i) and 2 more for the two
// sums, under 9 x sum |c_i| largest_i all told. Along a line the affine
// function moves monotonically, so every pixel's coordinate lies within
// that error of the span between the function's values at the two ends,
// themselves within it of the computed ones. The taps are monotonic in the
// coordinate: equal taps at the widened span's ends hold for every pixel.
[[gnu::always_inline]] inline bool commonTaps(const Line& line, const Axis& a, Taps& out) {
    const double first = interpolated(line.start, a.c), last = interpolated(line.end, a.c);
    double spread = 1.0e-290; // what underflow may add
    for (int i = 0; i < 3; ++i) {
        spread += std::abs(static_cast<double>(a.c[i])) * line.largest[i];
    }
    // Twice the bound, and as much again for the rounding of the bound and
    // of the span's ends themselves. Far above what lines need in practice
    // (about 3.3 at worst, the tests' constructed column), as the proof takes
    // every rounding at its extreme at once, which no input is known to do.
    spread *= TexelTables::kSpreadRoundoffs * kRoundoff;
    Taps high;
    return tapsAt(std::min(first, last) - spread, a, out) &&
           tapsAt(std::max(first, last) + spread, a, high) && high == out;
}

// A coordinate on a boundary between taps (a whole scale whose pixel
// centres fall on texel edges) defeats the bound, though the shading's
// doubles are often exact there: the taps of every pixel of the line, when
// they agree. Column x when `column`, else row `at`.
[[gnu::always_inline]] inline bool everyPixelTaps(const TriangleSpans& tri, const Axis& a,
                                                  bool column, std::int32_t at, Taps& out) {
    const std::int32_t from = column ? tri.top() : tri.left();
    const std::int32_t to = column ? tri.bottom() : tri.right();
    for (std::int32_t k = from; k < to; ++k) {
        const std::int32_t x = column ? at : k, y = column ? k : at;
        double l[3];
        for (int i = 0; i < 3; ++i) {
            l[i] = weightAt(tri, i, x, tri.rowTermAt(i, y));
        }
        Taps t;
        if (!tapsAt(interpolated(l, a.c), a, t) || (k > from && !(t == out))) {
            return false;
        }
        out = t;
    }
    return true;
}

[[gnu::always_inline]] inline bool columnTaps(const TriangleSpans& tri, const Axis& a,
                                              std::int32_t x, Taps& out) {
    const std::int32_t rows[2] = {tri.top(), tri.bottom() - 1};
    Line line;
    for (int i = 0; i < 3; ++i) {
        const double first = tri.rowTermAt(i, rows[0]), last = tri.rowTermAt(i, rows[1]);
        line.start[i] = weightAt(tri, i, x, first);
        line.end[i] = weightAt(tri, i, x, last);
        line.largest[i] =
            (std::abs(tri.columnTerm(i, x)) + std::max(std::abs(first), std::abs(last))) *
            a.inverseArea;
    }
    return commonTaps(line, a, out) || everyPixelTaps(tri, a, true, x, out);
}

[[gnu::always_inline]] inline bool rowTaps(const TriangleSpans& tri, const Axis& a, std::int32_t y,
                                           Taps& out) {
    const std::int32_t columns[2] = {tri.left(), tri.right() - 1};
    Line line;
    for (int i = 0; i < 3; ++i) {
        const double rowTerm = tri.rowTermAt(i, y);
        line.start[i] = weightAt(tri, i, columns[0], rowTerm);
        line.end[i] = weightAt(tri, i, columns[1], rowTerm);
        line.largest[i] = (std::max(std::abs(tri.columnTerm(i, columns[0])),
                                    std::abs(tri.columnTerm(i, columns[1]))) +
                           std::abs(rowTerm)) *
                          a.inverseArea;
    }
    return commonTaps(line, a, out) || everyPixelTaps(tri, a, false, y, out);
}

// Every column's and every row's taps; false at the first line without
// common ones.
[[gnu::always_inline]] inline bool allTaps(const TriangleSpans& tri, const Axis& across,
                                           const Axis& down, Taps* columns, Taps* rows) {
    for (std::int32_t x = tri.left(); x < tri.right(); ++x) {
        if (!columnTaps(tri, across, x, columns[x - tri.left()])) {
            return false;
        }
    }
    for (std::int32_t y = tri.top(); y < tri.bottom(); ++y) {
        if (!rowTaps(tri, down, y, rows[y - tri.top()])) {
            return false;
        }
    }
    return true;
}

#if defined(__x86_64__)
// The same where the processor floors doubles in one instruction (floor is
// exact either way, so both give the same taps).
__attribute__((target("sse4.1"))) bool allTapsSse41(const TriangleSpans& tri, const Axis& across,
                                                    const Axis& down, Taps* columns, Taps* rows) {
    return allTaps(tri, across, down, columns, rows);
}

const bool kHasSse41 = __builtin_cpu_supports("sse4.1");
#endif

bool anyTaps(const TriangleSpans& tri, const Axis& across, const Axis& down, Taps* columns,
             Taps* rows) {
#if defined(__x86_64__)
    if (kHasSse41) {
        return allTapsSse41(tri, across, down, columns, rows);
    }
#endif
    return allTaps(tri, across, down, columns, rows);
}

} // namespace

bool TexelTables::setUp(const TriangleSpans& tri, const TexelSampler& sampler) {
    const Surface* texture = sampler.texture;
    const std::int32_t width = tri.right() - tri.left(), height = tri.bottom() - tri.top();
    if (texture == nullptr || width <= 0 || height <= 0 || !(tri.area() >= kSmallestArea)) {
        return false;
    }
    left_ = tri.left();
    top_ = tri.top();
    linear_ = sampler.linear;
    const double inverseArea = 1.0 / tri.area();
    Axis across{{},         texture->width(), linear_, sampler.clamp.left, sampler.clamp.right - 1,
                inverseArea};
    Axis down{{},         texture->height(), linear_, sampler.clamp.top, sampler.clamp.bottom - 1,
              inverseArea};
    for (int i = 0; i < 3; ++i) {
        across.c[i] = tri.vertex(i).u;
        down.c[i] = tri.vertex(i).v;
    }
    taps_.resize(static_cast<std::size_t>(width + height));
    if (!anyTaps(tri, across, down, taps_.data(), taps_.data() + width)) {
        return false;
    }
    fill(sampler, width, height, true);
    return true;
}

void TexelTables::setUpTaps(const TexelSampler& sampler, std::int32_t left, std::int32_t top,
                            std::int32_t width, std::int32_t height,
                            const TexelSampler::Taps* taps) {
    left_ = left;
    top_ = top;
    linear_ = sampler.linear;
    taps_.assign(taps, taps + width + height);
    fill(sampler, width, height, false);
}

void TexelTables::fill(const TexelSampler& sampler, std::int32_t width, std::int32_t height,
                       bool runs) {
    const Surface* texture = sampler.texture;
    rows_.resize(static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y) {
        const Taps& t = taps_[width + y];
        const std::int32_t upper = sampler.clampY(t.first), lower = sampler.clampY(t.first + 1);
        rows_[y] = {texture->row(upper), texture->row(lower), t.weight, upper - sampler.clamp.top,
                    lower - sampler.clamp.top};
    }
    // Empty, and the union with any run that run alone.
    reach_.assign(static_cast<std::size_t>(sampler.clamp.height()),
                  {std::numeric_limits<std::int32_t>::max(), 0});
    fillAcross(sampler, width);
    if (!runs) {
        return;
    }
    columns_.resize(static_cast<std::size_t>(width));
    for (std::int32_t x = 0; x < width; ++x) {
        const Taps& t = taps_[x];
        Column& c = columns_[x];
        c = {sampler.clampX(t.first), sampler.clampX(t.first + 1), t.weight, {}};
        for (int k = 0; k < 4; ++k) {
            c.shares[k] = static_cast<std::uint16_t>(256 - t.weight);
            c.shares[k + 4] = static_cast<std::uint16_t>(t.weight);
        }
    }
    // Columns whose taps move one way let a run's ends bound the texels it
    // reads; otherwise every run blends all the columns any entry reads.
    bool rising = true, falling = true;
    lowest_ = columns_[0].first;
    highest_ = columns_[0].second;
    for (std::int32_t x = 1; x < width; ++x) {
        rising = rising && columns_[x].first >= columns_[x - 1].first;
        falling = falling && columns_[x].first <= columns_[x - 1].first;
        lowest_ = std::min(lowest_, columns_[x].first);
        highest_ = std::max(highest_, columns_[x].second);
    }
    oneWay_ = rising || falling;
    clampRight_ = sampler.clamp.right;
}

void TexelTables::fillAcross(const TexelSampler& sampler, std::int32_t width) {
    // Enough groups of eight that a run's last group, reaching up to seven
    // columns past its end, stays inside.
    const std::int32_t padded = (width + 14) / 8 * 8;
    firstTexels_.resize(static_cast<std::size_t>(padded));
    secondTexels_.resize(static_cast<std::size_t>(padded));
    weights_.resize(static_cast<std::size_t>(padded));
    for (std::int32_t x = 0; x < padded; ++x) {
        const Taps& t = taps_[std::min(x, width - 1)];
        const std::uint64_t w = x < width ? t.weight : 0;
        firstTexels_[x] = sampler.clampX(t.first);
        secondTexels_[x] = sampler.clampX(t.first + 1);
        weights_[x] = w | w << 16 | w << 32 | w << 48;
    }
    acrossTaps_ = {firstTexels_.data(), secondTexels_.data(), weights_.data()};
    // Groups that read eight neighbouring texels or fewer (as far as the
    // texture is wide) read them in one go.
    const std::int32_t textureWidth = sampler.texture->width();
    if (textureWidth < 8) {
        return;
    }
    groupFirst_.resize(static_cast<std::size_t>(padded / 8));
    placeFirst_.resize(static_cast<std::size_t>(padded));
    placeSecond_.resize(static_cast<std::size_t>(padded));
    for (std::int32_t g = 0; g < padded; g += 8) {
        std::int32_t lo = firstTexels_[g], hi = lo;
        for (std::int32_t x = g; x < g + 8; ++x) {
            lo = std::min({lo, firstTexels_[x], secondTexels_[x]});
            hi = std::max({hi, firstTexels_[x], secondTexels_[x]});
        }
        if (hi - lo >= 8) {
            return;
        }
        const std::int32_t start = std::min(lo, textureWidth - 8);
        groupFirst_[g / 8] = start;
        for (std::int32_t x = g; x < g + 8; ++x) {
            placeFirst_[x] = firstTexels_[x] - start;
            placeSecond_[x] = secondTexels_[x] - start;
        }
    }
    acrossTaps_.groupFirst = groupFirst_.data();
    acrossTaps_.placeFirst = placeFirst_.data();
    acrossTaps_.placeSecond = placeSecond_.data();
}

namespace {

// The whole groups of eight columns that a run of n pixels from column
// `first` reads when blended down: up to seven past its end.
[[gnu::always_inline]] inline void groupsOf(std::int32_t first, std::int32_t n, std::int32_t& from,
                                            std::int32_t& to) {
    from = first / 8 * 8;
    to = (first + (n + 7) / 8 * 8 + 7) / 8 * 8;
}

} // namespace

void TexelTables::reachRuns(const TriangleSpans::Span* runs) {
    for (std::size_t y = 0; y < rows_.size(); ++y) {
        const TriangleSpans::Span& run = runs[y];
        if (run.begin >= run.end) {
            continue;
        }
        Columns c;
        groupsOf(run.begin - left_, run.end - run.begin, c.from, c.to);
        for (const std::int32_t texelRow : {rows_[y].upper, rows_[y].lower}) {
            Columns& r = reach_[static_cast<std::size_t>(texelRow)];
            r = {std::min(r.from, c.from), std::max(r.to, c.to)};
        }
    }
}

const std::uint64_t* TexelTables::keptAcross(const std::uint32_t* texels, Columns columns,
                                             const Columns& reach, const std::uint32_t* other,
                                             Across& across) const {
    Across::Kept* kept = nullptr;
    for (Across::Kept& k : across.kept_) {
        kept = k.texels == texels ? &k : kept;
    }
    if (kept == nullptr) {
        kept = &across.kept_[across.kept_[0].texels == other && other != nullptr ? 1 : 0];
        kept->texels = texels;
        if (kept->blended.size() < weights_.size()) {
            kept->blended.resize(weights_.size());
        }
        if (reach.from < reach.to) {
            columns = {std::min(columns.from, reach.from), std::max(columns.to, reach.to)};
        }
        kept->from = kept->to = columns.from;
    }
    // The columns kept stay one run: what this row needs beyond it on
    // either side is blended onto it.
    std::uint64_t* blended = kept->blended.data();
    if (columns.from < kept->from) {
        texelRows::across(texels, acrossTaps_, columns.from, kept->from, blended);
        kept->from = columns.from;
    }
    if (columns.to > kept->to) {
        texelRows::across(texels, acrossTaps_, kept->to, columns.to, blended);
        kept->to = columns.to;
    }
    return blended;
}

void TexelTables::rowsAcross(std::int32_t y, std::int32_t begin, std::int32_t end, Across& across,
                             const std::uint64_t*& upper, const std::uint64_t*& lower) const {
    const Row& row = rows_[y - top_];
    Columns columns;
    groupsOf(begin - left_, end - begin, columns.from, columns.to);
    // A lower row of weight 0, or the upper row again, adds nothing the
    // upper row alone does not give: (h (256 - w) + h w) = 256 h.
    const bool alone = row.weight == 0 || row.first == row.second;
    upper = keptAcross(row.first, columns, reach_[static_cast<std::size_t>(row.upper)],
                       alone ? nullptr : row.second, across);
    lower = alone ? upper
                  : keptAcross(row.second, columns, reach_[static_cast<std::size_t>(row.lower)],
                               row.first, across);
}

void TexelTables::pointRow(std::int32_t y, std::int32_t begin, std::int32_t end, std::uint32_t* out,
                           std::uint32_t alpha) const {
    const Row& row = rows_[y - top_];
    const std::int32_t* column = firstTexels_.data() + (begin - left_);
    for (std::int32_t k = 0; k < end - begin; ++k) {
        const std::uint32_t t = row.first[column[k]];
        out[k] = alpha < 255 ? blend::pack(blend::mul(blend::channel(t, 24), alpha),
                                           blend::mul(blend::channel(t, 16), alpha),
                                           blend::mul(blend::channel(t, 8), alpha),
                                           blend::mul(blend::channel(t, 0), alpha))
                             : t;
    }
}

void TexelTables::sampleRow(std::int32_t y, std::int32_t begin, std::int32_t end,
                            std::uint32_t* out, Across& across, std::uint32_t alpha) const {
    if (!linear_) {
        pointRow(y, begin, end, out, alpha);
        return;
    }
    const std::uint64_t *upper, *lower;
    rowsAcross(y, begin, end, across, upper, lower);
    const std::int32_t at = begin - left_;
    texelRows::down(upper + at, lower + at, rows_[y - top_].weight, end - begin, alpha, out);
}

void TexelTables::addRow(std::int32_t y, std::int32_t begin, std::int32_t end, std::uint32_t* dst,
                         Across& across, std::uint32_t alpha) const {
    if (!linear_) {
        for (std::int32_t x = begin; x < end; ++x) {
            std::uint32_t t;
            pointRow(y, x, x + 1, &t, alpha);
            dst[x] = blend::add(t, dst[x], 255);
        }
        return;
    }
    const std::uint64_t *upper, *lower;
    rowsAcross(y, begin, end, across, upper, lower);
    const std::int32_t at = begin - left_;
    texelRows::addDown(upper + at, lower + at, rows_[y - top_].weight, end - begin, alpha,
                       dst + begin);
}

#if defined(__x86_64__)
namespace {

// Texels a .. b of two texel rows blended vertically, each channel
// top x (256 - w) + bottom x w (at most 255 x 256, so 16 bits hold it).
void blendRows(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t w,
               std::int32_t a, std::int32_t b, std::uint64_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i upper = _mm_set1_epi16(static_cast<short>(256 - w));
    const __m128i lower = _mm_set1_epi16(static_cast<short>(w));
    std::int32_t c = a;
    for (; c + 2 <= b; c += 2) {
        const __m128i t =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + c)), zero);
        const __m128i d =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + c)), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c),
                         _mm_add_epi16(_mm_mullo_epi16(t, upper), _mm_mullo_epi16(d, lower)));
    }
    for (; c < b; ++c) {
        const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(top[c])), zero);
        const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bottom[c])), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + c),
                         _mm_add_epi16(_mm_mullo_epi16(t, upper), _mm_mullo_epi16(d, lower)));
    }
}

} // namespace
#endif

#if defined(__x86_64__)
// The horizontal blend of sampleRun four pixels at a time, the same sums;
// answers how many pixels it did (a multiple of four).
__attribute__((target("avx2"))) std::int32_t
TexelTables::acrossFour(const Column* column, const std::uint64_t* v, std::int32_t n,
                        std::uint32_t* out, std::uint32_t alpha) {
    const __m256i half = _mm256_set1_epi32(32768);
    const __m256i alpha16 = _mm256_set1_epi16(static_cast<short>(alpha));
    const __m256i round = _mm256_set1_epi16(128);
    const auto at = [&](std::int32_t texel) { return static_cast<long long>(v[texel]); };
    const auto shares = [&](std::int32_t k) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(column[k].shares));
    };
    std::int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const Column* p = column + k;
        const __m256i left =
            _mm256_set_epi64x(at(p[3].first), at(p[2].first), at(p[1].first), at(p[0].first));
        const __m256i right =
            _mm256_set_epi64x(at(p[3].second), at(p[2].second), at(p[1].second), at(p[0].second));
        const __m128i s0 = shares(k), s1 = shares(k + 1), s2 = shares(k + 2), s3 = shares(k + 3);
        const __m256i leftShares =
            _mm256_set_m128i(_mm_unpacklo_epi64(s2, s3), _mm_unpacklo_epi64(s0, s1));
        const __m256i rightShares =
            _mm256_set_m128i(_mm_unpackhi_epi64(s2, s3), _mm_unpackhi_epi64(s0, s1));
        const __m256i lo1 = _mm256_mullo_epi16(left, leftShares),
                      hi1 = _mm256_mulhi_epu16(left, leftShares);
        const __m256i lo2 = _mm256_mullo_epi16(right, rightShares),
                      hi2 = _mm256_mulhi_epu16(right, rightShares);
        // Per half: its first pixel's channels, then its second's.
        const __m256i first = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_unpacklo_epi16(lo1, hi1), _mm256_unpacklo_epi16(lo2, hi2)),
            half);
        const __m256i second = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_unpackhi_epi16(lo1, hi1), _mm256_unpackhi_epi16(lo2, hi2)),
            half);
        __m256i words =
            _mm256_packs_epi32(_mm256_srli_epi32(first, 16), _mm256_srli_epi32(second, 16));
        if (alpha != 255) {
            const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(words, alpha16), round);
            words = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
        }
        const __m256i bytes = _mm256_packus_epi16(words, words);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                         _mm256_castsi256_si128(_mm256_permute4x64_epi64(bytes, 0x08)));
    }
    return k;
}
#endif

void TexelTables::sampleRun(std::int32_t y, std::int32_t begin, std::int32_t end,
                            std::uint32_t* out, std::vector<std::uint64_t>& scratch,
                            std::uint32_t alpha) const {
    const std::int32_t scaled = sampleTexels(y, begin, end, out, scratch, alpha);
    if (alpha < 255) {
        for (std::int32_t k = scaled; k < end - begin; ++k) {
            out[k] = blend::pack(blend::mul(blend::channel(out[k], 24), alpha),
                                 blend::mul(blend::channel(out[k], 16), alpha),
                                 blend::mul(blend::channel(out[k], 8), alpha),
                                 blend::mul(blend::channel(out[k], 0), alpha));
        }
    }
}

std::int32_t TexelTables::sampleTexels(std::int32_t y, std::int32_t begin, std::int32_t end,
                                       std::uint32_t* out, std::vector<std::uint64_t>& scratch,
                                       std::uint32_t alpha) const {
    const Row& row = rows_[y - top_];
    const Column* column = columns_.data() + (begin - left_);
    const std::int32_t n = end - begin;
    if (!linear_) {
        for (std::int32_t k = 0; k < n; ++k) {
            out[k] = row.first[column[k].first];
        }
        return 0;
    }
#if defined(__x86_64__)
    // The same sums in the other order, exact either way: each texel column
    // the run reads blended down once, then the columns across per pixel.
    const std::int32_t a = oneWay_ ? std::min(column[0].first, column[n - 1].first) : lowest_;
    const std::int32_t b =
        (oneWay_ ? std::max(column[0].second, column[n - 1].second) : highest_) + 1;
    if (scratch.size() <= static_cast<std::size_t>(clampRight_)) {
        scratch.resize(static_cast<std::size_t>(clampRight_) + 1);
    }
    std::uint64_t* v = scratch.data();
    blendRows(row.first, row.second, row.weight, a, b, v);
    const std::int32_t wide =
        simdLevel() >= SimdLevel::Avx2 ? acrossFour(column, v, n, out, alpha) : 0;
    std::int32_t k = wide;
    for (; k + 2 <= n; k += 2) {
        const Column& p = column[k];
        const Column& q = column[k + 1];
        const __m128i left =
            _mm_set_epi64x(static_cast<long long>(v[q.first]), static_cast<long long>(v[p.first]));
        const __m128i right = _mm_set_epi64x(static_cast<long long>(v[q.second]),
                                             static_cast<long long>(v[p.second]));
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.shares));
        const __m128i sq = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q.shares));
        const __m128i leftShares = _mm_unpacklo_epi64(sp, sq);
        const __m128i rightShares = _mm_unpackhi_epi64(sp, sq);
        const __m128i words = texelRows::downTwo(left, right, leftShares, rightShares);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(words, words));
    }
    for (; k < n; ++k) {
        const Column& c = column[k];
        out[k] =
            TexelSampler::bilinear(row.first[c.first], row.first[c.second], row.second[c.first],
                                   row.second[c.second], c.weight, row.weight);
    }
    return wide;
#else
    for (std::int32_t k = 0; k < n; ++k) {
        const Column& c = column[k];
        out[k] =
            TexelSampler::bilinear(row.first[c.first], row.first[c.second], row.second[c.first],
                                   row.second[c.second], c.weight, row.weight);
    }
    return 0;
#endif
}

} // namespace platform::gfx
