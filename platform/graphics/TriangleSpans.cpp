#include "platform/graphics/TriangleSpans.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::gfx {
namespace {

struct Point2 {
    double x, y;
};

double edgeAt(Point2 a, Point2 b, Point2 p) {
    return (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
}

// Whether a pixel centre exactly on edge a -> b belongs to this triangle;
// the opposite direction answers the opposite, so shared edges draw once.
bool ownsEdge(Point2 a, Point2 b) {
    return b.y > a.y || (b.y == a.y && b.x < a.x);
}

// The first index in [lo, hi) where `pred` holds, for a predicate that once
// true stays true; hi when it never holds.
template <typename Pred> std::int32_t firstWhere(std::int32_t lo, std::int32_t hi, Pred pred) {
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (pred(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// floor/ceil of a box edge, clamped to 0..size before it becomes an integer.
std::int32_t boxEdge(double v, std::int32_t size) {
    return static_cast<std::int32_t>(std::clamp(v, 0.0, static_cast<double>(size)));
}

} // namespace

bool TriangleSpans::setUp(const Surface& target, const Vertex& a, const Vertex& b,
                          const Vertex& c) {
    v_[0] = &a;
    v_[1] = &b;
    v_[2] = &c;
    Point2 p[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    area_ = edgeAt(p[0], p[1], p[2]);
    if (!(std::abs(area_) > 0) || !std::isfinite(area_)) {
        return false;
    }
    if (area_ < 0) {
        std::swap(p[1], p[2]);
        std::swap(v_[1], v_[2]);
        area_ = -area_;
    }
    const double minX = std::min({p[0].x, p[1].x, p[2].x}),
                 maxX = std::max({p[0].x, p[1].x, p[2].x});
    const double minY = std::min({p[0].y, p[1].y, p[2].y}),
                 maxY = std::max({p[0].y, p[1].y, p[2].y});
    left_ = boxEdge(std::floor(minX - 0.5), target.width());
    right_ = std::max(left_, boxEdge(std::ceil(maxX), target.width()));
    top_ = boxEdge(std::floor(minY - 0.5), target.height());
    bottom_ = std::max(top_, boxEdge(std::ceil(maxY), target.height()));
    for (int i = 0; i < 3; ++i) {
        const Point2 from = p[(i + 1) % 3], to = p[(i + 2) % 3];
        ax_[i] = from.x;
        ay_[i] = from.y;
        kx_[i] = to.x - from.x;
        ky_[i] = to.y - from.y;
        owns_[i] = ownsEdge(from, to);
        column_[i].resize(static_cast<std::size_t>(right_ - left_));
        for (std::int32_t x = left_; x < right_; ++x) {
            column_[i][x - left_] = (x + 0.5 - ax_[i]) * ky_[i];
        }
        // A vertical edge's row product is a zero, whose sign no inside test
        // can tell, so where it starts or stops covering is one column for
        // every row: found once here for the whole box.
        if (kx_[i] == 0 && ky_[i] != 0) {
            const bool rightward = ky_[i] > 0;
            rowTerm_[i] = 0.0;
            stop_[i] = firstWhere(left_, right_,
                                  [&](std::int32_t x) { return inside(i, x) == rightward; });
        }
    }
    return true;
}

TriangleSpans::Span TriangleSpans::row(std::int32_t y) {
    for (int i = 0; i < 3; ++i) {
        rowTerm_[i] = rowTermAt(i, y);
    }
    std::int32_t lo = left_, hi = right_;
    for (int i = 0; i < 3 && lo < hi; ++i) {
        // An edge going down has its inside to the right (w grows with x),
        // one going up to the left; a level edge is the same for the row.
        // The first column of [lo, hi) where a monotonic test holds is the
        // box's first one clamped to it.
        if (ky_[i] > 0) {
            lo = kx_[i] == 0 ? std::clamp(stop_[i], lo, hi)
                             : firstWhere(lo, hi, [&](std::int32_t x) { return inside(i, x); });
        } else if (ky_[i] < 0) {
            hi = kx_[i] == 0 ? std::clamp(stop_[i], lo, hi)
                             : firstWhere(lo, hi, [&](std::int32_t x) { return !inside(i, x); });
        } else if (!inside(i, lo)) {
            hi = lo;
        }
    }
    return {lo, std::max(lo, hi)};
}

} // namespace platform::gfx
