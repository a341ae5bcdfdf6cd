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
    // How far beyond the span of a line's two computed ends a pixel's
    // computed coordinate may lie, in roundoffs of the line's scale
    // sum |c_i| x largest_i (the proof stands at its use in TexelTables.cpp).
    // The worst lines that searches find need about 3.3 of them.
    static constexpr double kSpreadRoundoffs = 48;

    // False when the tables cannot stand for the per-pixel lookups: no
    // texture, or some column or row whose pixels may sample differently.
    [[nodiscard]] bool setUp(const TriangleSpans& tri, const TexelSampler& sampler);

    // Tables from taps the caller has worked out (`sampler` has a texture):
    // taps[0 .. width) for the columns from `left` on, then taps[width ..
    // width + height) for the rows from `top` on, before the clamp. These
    // sample through sampleRow and addRow alone.
    void setUpTaps(const TexelSampler& sampler, std::int32_t left, std::int32_t top,
                   std::int32_t width, std::int32_t height, const TexelSampler::Taps* taps);

    // The texels of pixels [begin, end) of row y, inside the tables' box.
    // `scratch` is the caller's working row, so that threads can share one
    // set of tables. Below 255, `alpha` scales every channel of every texel
    // by alpha / 255, rounded as the blends round (blend::mul): what an
    // additive blend does to them, done while they are at hand.
    void sampleRun(std::int32_t y, std::int32_t begin, std::int32_t end, std::uint32_t* out,
                   std::vector<std::uint64_t>& scratch, std::uint32_t alpha = 255) const;

    // Once set up: the pixels that rows will be asked for at most,
    // runs[y - top] for row y. Without them, sampleRow and addRow blend texel rows across a run
    // at a time. With them, each texel row is blended, when first needed,
    // across every run that reads it.
    void reachRuns(const TriangleSpans::Span* runs);

    // One thread's texel rows blended across (texelRows::across), kept while
    // the pixel rows that follow read them: magnified, each serves several.
    class Across final {
    public:
        // Before the first row of every landing: the rows kept belong to
        // whatever tables and texels were drawn last.
        void forget() {
            for (Kept& k : kept_) {
                k.texels = nullptr;
            }
        }

    private:
        friend class TexelTables;
        struct Kept {
            const std::uint32_t* texels = nullptr; // the texel row, or none
            std::int32_t from = 0, to = 0;         // the columns blended
            std::vector<std::uint64_t> blended;
        };
        Kept kept_[2];
    };

    // sampleRun's texels through texel rows blended across once and kept in
    // `across`, the same values.
    void sampleRow(std::int32_t y, std::int32_t begin, std::int32_t end, std::uint32_t* out,
                   Across& across, std::uint32_t alpha = 255) const;
    // Those texels added onto dst[begin, end), as an additive blend with a
    // white colour does (texelRows::addDown).
    void addRow(std::int32_t y, std::int32_t begin, std::int32_t end, std::uint32_t* dst,
                Across& across, std::uint32_t alpha) const;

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
        std::int32_t upper, lower; // those texel rows counted from the clamp's top
    };
    // Columns [from, to), counted from the tables' left edge.
    struct Columns {
        std::int32_t from = 0, to = 0;
    };

    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    bool linear_ = false;
    bool oneWay_ = true;       // the columns' taps never turn back
    std::int32_t lowest_ = 0;  // the least texel column any entry reads
    std::int32_t highest_ = 0; // and the greatest
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    std::int32_t clampRight_ = 0;          // one past the last texel column any entry reads
    std::vector<TexelSampler::Taps> taps_; // the columns' and then the rows'
    // texelRows::across's taps per column, padded past the last column by
    // whole groups of eight that read the last column's texels.
    std::vector<std::int32_t> firstTexels_;
    std::vector<std::int32_t> secondTexels_;
    std::vector<std::uint64_t> weights_;
    std::vector<std::int32_t> groupFirst_; // not used when some group spans more than eight
    std::vector<std::int32_t> placeFirst_;
    std::vector<std::int32_t> placeSecond_;
    texelRows::AcrossTaps acrossTaps_{};
    std::vector<Columns> reach_; // per texel row of the clamp, from reachRuns

    // `runs`: the columns' entries for sampleRun too.
    void fill(const TexelSampler& sampler, std::int32_t width, std::int32_t height, bool runs);
    void fillAcross(const TexelSampler& sampler, std::int32_t width);
    // sampleRun's texels; answers how many of the first ones it has scaled.
    std::int32_t sampleTexels(std::int32_t y, std::int32_t begin, std::int32_t end,
                              std::uint32_t* out, std::vector<std::uint64_t>& scratch,
                              std::uint32_t alpha) const;
    // Row `texels` blended across columns [from, to) (whole groups of eight)
    // in one of across's rows, not the one kept for `other`.
    const std::uint64_t* keptAcross(const std::uint32_t* texels, Columns columns,
                                    const Columns& reach, const std::uint32_t* other,
                                    Across& across) const;
    // The pixel row's two rows blended across, for columns [begin, end).
    void rowsAcross(std::int32_t y, std::int32_t begin, std::int32_t end, Across& across,
                    const std::uint64_t*& upper, const std::uint64_t*& lower) const;
    void pointRow(std::int32_t y, std::int32_t begin, std::int32_t end, std::uint32_t* out,
                  std::uint32_t alpha) const;
    static std::int32_t acrossFour(const Column* column, const std::uint64_t* v, std::int32_t n,
                                   std::uint32_t* out, std::uint32_t alpha);
};

} // namespace platform::gfx
