#pragma once

#include "platform/graphics/TexelSampler.h"
#include "platform/graphics/TriangleSpans.h"

#include <cstdint>
#include <vector>

namespace platform::gfx {

// Weight i of a triangle at column x of a row whose row product is
// `rowTerm`: edge / area, or for a vertical or horizontal edge the column
// or row product alone over the area. The triangle path shades with these
// very doubles, so a table built from them agrees with it.
[[gnu::always_inline]] inline double weightAt(const TriangleSpans& tri, int i, std::int32_t x,
                                              double rowTerm) {
    if (tri.vertical(i)) {
        return tri.columnTerm(i, x) / tri.area();
    }
    if (tri.horizontal(i)) {
        return (0.0 - rowTerm) / tri.area();
    }
    return (tri.columnTerm(i, x) - rowTerm) / tri.area();
}

// A texture coordinate interpolated from the weights `l` of the corners
// whose coordinates are c[0..2].
[[gnu::always_inline]] inline double interpolated(const double l[3], const float c[3]) {
    return l[0] * c[0] + l[1] * c[1] + l[2] * c[2];
}

// The texture lookups of one triangle, one colour, tabulated: per column of
// its box the texel columns and horizontal weight, per row the texel rows
// and vertical weight. Mathematically u depends on the column alone and v on
// the row alone whenever the quad is axis-aligned and its texture unturned,
// but the doubles the per-pixel shading computes carry rounding that varies
// along a column (row). So an entry is used only when every pixel of its
// column (row) provably lands on the same texels with the same weight; then
// each run samples exactly what TexelSampler::sample gives per pixel.
class TexelTables final {
public:
    // False when the tables cannot stand for the per-pixel lookups: no
    // texture, or some column or row whose pixels may sample differently.
    [[nodiscard]] bool setUp(const TriangleSpans& tri, const TexelSampler& sampler);

    // The texels of pixels [begin, end) of row y, inside the triangle's box.
    // Uses a scratch row of its own, so one TexelTables serves one thread.
    void sampleRun(std::int32_t y, std::int32_t begin, std::int32_t end, std::uint32_t* out);

private:
    struct Column {
        std::int32_t first;  // clamped texel column of the left tap
        std::int32_t second; // and of the right one
        std::uint32_t weight;
        std::uint16_t shares[8]; // 256 - weight four times, then weight four times
    };
    struct Row {
        const std::uint32_t* first; // clamped texel row of the upper tap
        const std::uint32_t* second;
        std::uint32_t weight;
    };

    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    bool linear_ = false;
    bool oneWay_ = true;       // the columns' taps never turn back
    std::int32_t lowest_ = 0;  // the least texel column any entry reads
    std::int32_t highest_ = 0; // and the greatest
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    std::vector<TexelSampler::Taps> taps_; // the columns' and then the rows'
    // One row's texels blended vertically, four 16-bit channels a column.
    std::vector<std::uint64_t> blended_;
};

} // namespace platform::gfx
