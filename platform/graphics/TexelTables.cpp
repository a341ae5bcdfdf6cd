#include "platform/graphics/TexelTables.h"

#include <algorithm>
#include <cmath>

namespace platform::gfx {
namespace {

using Taps = TexelSampler::Taps;

// Beyond this the lookups' integer conversions are not to be trusted.
constexpr double kLargestTexel = 1.0e9;
// Half the distance between doubles near 1 (the unit roundoff).
constexpr double kRoundoff = 0x1p-53;
// Below this a pixel's weights grow so large that underflow could matter.
constexpr double kSmallestArea = 1.0e-6;

// Two weights of 256 and 0 on neighbouring texels read the same texel, so
// taps that put the whole weight on their second texel are written as the
// next taps with none: every coordinate between two with equal such taps
// reads the same texels in the same shares.
Taps normalised(Taps t) {
    return t.weight == 256 ? Taps{t.first + 1, 0} : t;
}

// One line of a triangle's box (a column, or a row) and what the shading
// computes along it.
struct Line {
    double start[3];   // each weight at the line's first pixel
    double end[3];     // and at its last
    double largest[3]; // bounds (|column product| + |row product|) / area along it
};

// The taps that every pixel of a line shares, given the corners'
// coordinates c; false when they may not share them.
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
bool commonTaps(const Line& line, const float c[3], std::int32_t size, bool linear, Taps& out) {
    const double first = interpolated(line.start, c), last = interpolated(line.end, c);
    double spread = 1.0e-290; // what underflow may add
    for (int i = 0; i < 3; ++i) {
        spread += std::abs(static_cast<double>(c[i])) * line.largest[i];
    }
    // Twice the bound, and as much again for the rounding of the bound and
    // of the span's ends themselves.
    spread *= 48 * kRoundoff;
    const double least = std::min(first, last) - spread;
    const double greatest = std::max(first, last) + spread;
    if (!(std::abs(least * size) < kLargestTexel && std::abs(greatest * size) < kLargestTexel)) {
        return false;
    }
    out = normalised(TexelSampler::taps(least, size, linear));
    return normalised(TexelSampler::taps(greatest, size, linear)) == out;
}

} // namespace

bool TexelTables::setUp(const TriangleSpans& tri, const TexelSampler& sampler) {
    const Surface* texture = sampler.texture;
    const std::int32_t width = tri.right() - tri.left(), height = tri.bottom() - tri.top();
    if (texture == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    left_ = tri.left();
    top_ = tri.top();
    linear_ = sampler.linear;
    if (!(tri.area() >= kSmallestArea)) {
        return false;
    }
    float cu[3], cv[3];
    double rowEnds[2][3];
    for (int i = 0; i < 3; ++i) {
        cu[i] = tri.vertex(i).u;
        cv[i] = tri.vertex(i).v;
        rowEnds[0][i] = tri.rowTermAt(i, tri.top());
        rowEnds[1][i] = tri.rowTermAt(i, tri.bottom() - 1);
    }
    columns_.resize(static_cast<std::size_t>(width));
    for (std::int32_t x = tri.left(); x < tri.right(); ++x) {
        Line line;
        for (int i = 0; i < 3; ++i) {
            line.start[i] = weightAt(tri, i, x, rowEnds[0][i]);
            line.end[i] = weightAt(tri, i, x, rowEnds[1][i]);
            line.largest[i] = (std::abs(tri.columnTerm(i, x)) +
                               std::max(std::abs(rowEnds[0][i]), std::abs(rowEnds[1][i]))) /
                              tri.area();
        }
        Taps taps;
        if (!commonTaps(line, cu, texture->width(), linear_, taps)) {
            return false;
        }
        columns_[x - left_] = {sampler.clampX(taps.first), sampler.clampX(taps.first + 1),
                               taps.weight};
    }
    rows_.resize(static_cast<std::size_t>(height));
    const std::int32_t lastColumn = tri.right() - 1;
    for (std::int32_t y = tri.top(); y < tri.bottom(); ++y) {
        Line line;
        for (int i = 0; i < 3; ++i) {
            const double rowTerm = tri.rowTermAt(i, y);
            line.start[i] = weightAt(tri, i, tri.left(), rowTerm);
            line.end[i] = weightAt(tri, i, lastColumn, rowTerm);
            line.largest[i] = (std::max(std::abs(tri.columnTerm(i, tri.left())),
                                        std::abs(tri.columnTerm(i, lastColumn))) +
                               std::abs(rowTerm)) /
                              tri.area();
        }
        Taps taps;
        if (!commonTaps(line, cv, texture->height(), linear_, taps)) {
            return false;
        }
        rows_[y - top_] = {texture->row(sampler.clampY(taps.first)),
                           texture->row(sampler.clampY(taps.first + 1)), taps.weight};
    }
    return true;
}

void TexelTables::sampleRun(std::int32_t y, std::int32_t begin, std::int32_t end,
                            std::uint32_t* out) const {
    const Row& row = rows_[y - top_];
    const Column* column = columns_.data() + (begin - left_);
    const std::int32_t n = end - begin;
    if (!linear_) {
        for (std::int32_t k = 0; k < n; ++k) {
            out[k] = row.first[column[k].first];
        }
        return;
    }
    for (std::int32_t k = 0; k < n; ++k) {
        const Column& c = column[k];
        out[k] =
            TexelSampler::bilinear(row.first[c.first], row.first[c.second], row.second[c.first],
                                   row.second[c.second], c.weight, row.weight);
    }
}

} // namespace platform::gfx
