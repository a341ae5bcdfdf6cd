#pragma once

#include "platform/graphics/Surface.h"
#include "platform/graphics/Vertex.h"

#include <cstdint>
#include <vector>

namespace platform::gfx {

// One triangle's coverage of a target. Pixel (x, y) is covered when every
// edge a -> b gives its centre (cx, cy) = (x + 0.5, y + 0.5)
//   w = (cx - a.x) x (b.y - a.y) - (cy - a.y) x (b.x - a.x)
// above zero, or zero on an edge the triangle owns (top-left rule, so a
// shared edge draws once). The two rounded products depend on the column
// alone and on the row alone: they are tabulated once per column and once
// per row, and their difference is the same double the whole formula gives.
// Each product is monotonic in its coordinate, so the covered pixels of a
// row are one run, found by bisection instead of testing every pixel.
class TriangleSpans final {
public:
    struct Span {
        std::int32_t begin = 0;
        std::int32_t end = 0;
    };

    // Puts the corners in counter-clockwise order (screen y down) and
    // tabulates the columns of the bounding box clipped to the target.
    // False when the triangle is degenerate or not finite.
    bool setUp(const Surface& target, const Vertex& a, const Vertex& b, const Vertex& c);

    const Vertex& vertex(int i) const { return *v_[i]; }
    // Twice the triangle's area; weight i = edge(i) / area().
    double area() const { return area_; }
    std::int32_t left() const { return left_; }
    std::int32_t right() const { return right_; }
    std::int32_t top() const { return top_; }
    std::int32_t bottom() const { return bottom_; }

    // Moves to row y (top() <= y < bottom()) and answers its covered run.
    Span row(std::int32_t y);
    // The edge value opposite vertex i at column x of the current row.
    double edge(int i, std::int32_t x) const { return column_[i][x - left_] - rowTerm_[i]; }
    // Its column product (x in the box) and its row product (current row).
    double columnTerm(int i, std::int32_t x) const { return column_[i][x - left_]; }
    double rowTerm(int i) const { return rowTerm_[i]; }
    // The row product at any row y, without moving there: the same double
    // row(y) computes.
    double rowTermAt(int i, std::int32_t y) const {
        const double cy = y + 0.5;
        return (cy - ay_[i]) * kx_[i];
    }
    // The edge opposite vertex i is vertical: its row product is a zero, so
    // the edge value depends on the column alone. Horizontal: on the row alone.
    bool vertical(int i) const { return kx_[i] == 0; }
    bool horizontal(int i) const { return ky_[i] == 0; }

private:
    bool inside(int i, std::int32_t x) const {
        const double w = edge(i, x);
        return w > 0 || (w == 0 && owns_[i]);
    }

    const Vertex* v_[3] = {};
    double ax_[3] = {}, ay_[3] = {}; // each edge's start
    double kx_[3] = {}, ky_[3] = {}; // each edge's b - a
    bool owns_[3] = {};
    double area_ = 0;
    std::int32_t left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    std::vector<double> column_[3];
    double rowTerm_[3] = {};
    std::int32_t stop_[3] = {}; // a vertical edge's first column in or out
};

} // namespace platform::gfx
