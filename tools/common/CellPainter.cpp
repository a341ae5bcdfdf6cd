/*
 * Rasterises simple shapes into one rectangular cell of a larger surface. The shape methods test
 * pixel centres, at x + 0.5 and y + 0.5, and send each hit to dot, which replaces the pixel, or to
 * blend, which mixes with it. Both go through inside, so the cell bounds and the floor row hold
 * for every shape. The painter keeps no shape list: sweep, ring and outline read back what is
 * already on the surface, which makes the order of calls part of the picture.
 */
#include "tools/common/CellPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::uint32_t alphaOf(std::uint32_t argb) {
    return argb >> 24;
}

// Source over destination, both with straight alpha.
std::uint32_t over(std::uint32_t dst, std::uint32_t src) {
    // Half-transparent white (alpha 0x80) over opaque black gives oa = 1 and c = 0.502, so
    // 0xFF808080. Over an empty pixel da is 0 and the source comes through with its own colour and
    // alpha.
    const double sa = alphaOf(src) / 255.0;
    const double da = alphaOf(dst) / 255.0;
    const double oa = sa + da * (1.0 - sa);
    // Two fully transparent pixels would otherwise divide by zero below.
    if (oa <= 0.0) {
        return 0u;
    }
    std::uint32_t out = static_cast<std::uint32_t>(std::lround(oa * 255.0)) << 24;
    for (const int shift : {16, 8, 0}) {
        const double sc = (src >> shift & 0xFFu) / 255.0;
        const double dc = (dst >> shift & 0xFFu) / 255.0;
        // Dividing by oa turns the weighted sum back into straight alpha; the clamp catches
        // rounding just past 1.
        const double c = (sc * sa + dc * da * (1.0 - sa)) / oa;
        out |= static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0)) << shift;
    }
    return out;
}

} // namespace

Point direction(double degrees) {
    const double r = degrees * kPi / 180.0;
    // Both parts are negated because 0 degrees points left and rows grow downward: 0 gives (-1, 0)
    // and 90 gives (0, -1).
    return {-std::cos(r), -std::sin(r)};
}

// A negative length steps the opposite way along the same line.
Point along(Point from, double degrees, double length) {
    const Point d = direction(degrees);
    return {from.x + d.x * length, from.y + d.y * length};
}

// The surface is held by reference and must outlive the painter. The floor starts at the cell's
// height, which clips nothing until clipBelow is called.
CellPainter::CellPainter(platform::gfx::Surface& surface, std::int32_t left, std::int32_t top,
                         std::int32_t width, std::int32_t height)
    : surface_(surface), left_(left), top_(top), width_(width), height_(height), floor_(height) {}

bool CellPainter::inside(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && y < floor_ &&
           left_ + x < surface_.width() && top_ + y < surface_.height();
}

void CellPainter::dot(std::int32_t x, std::int32_t y, std::uint32_t argb) {
    if (inside(x, y)) {
        surface_.setPixel(left_ + x, top_ + y, argb);
    }
}

void CellPainter::blend(std::int32_t x, std::int32_t y, std::uint32_t argb) {
    if (inside(x, y)) {
        surface_.setPixel(left_ + x, top_ + y, over(surface_.pixel(left_ + x, top_ + y), argb));
    }
}

// Outside the cell this reads as transparent, so neighbour tests at the border need no special
// case and never see the next cell. The floor does not limit reading.
std::uint32_t CellPainter::at(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0u;
    }
    return surface_.pixel(left_ + x, top_ + y);
}

void CellPainter::ellipse(Point c, double rx, double ry, std::uint32_t argb) {
    if (rx <= 0.0 || ry <= 0.0) {
        return;
    }
    for (auto y = static_cast<std::int32_t>(std::floor(c.y - ry));
         y <= static_cast<std::int32_t>(std::ceil(c.y + ry)); ++y) {
        for (auto x = static_cast<std::int32_t>(std::floor(c.x - rx));
             x <= static_cast<std::int32_t>(std::ceil(c.x + rx)); ++x) {
            // Distances are scaled to a unit circle. With centre (5, 5) and both radii 1, only the
            // four pixels whose centres are at 4.5 and 5.5 pass.
            const double dx = (x + 0.5 - c.x) / rx;
            const double dy = (y + 0.5 - c.y) / ry;
            if (dx * dx + dy * dy <= 1.0) {
                dot(x, y, argb);
            }
        }
    }
}

// Even-odd scan conversion through pixel centres.
void CellPainter::polygon(std::initializer_list<Point> points, std::uint32_t argb) {
    const std::vector<Point> p(points);
    if (p.size() < 3) {
        return;
    }
    double top = p[0].y;
    double bottom = p[0].y;
    for (const Point& q : p) {
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    for (auto y = static_cast<std::int32_t>(std::floor(top));
         y <= static_cast<std::int32_t>(std::ceil(bottom)); ++y) {
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Point& a = p[i];
            const Point& b = p[(i + 1) % p.size()];
            // One end of each edge is inclusive and the other exclusive, so a vertex shared by two
            // edges is not counted twice where the outline passes through the row. Horizontal
            // edges never match, which keeps b.y - a.y from being 0 in the division.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Starts at the first pixel centre on or after the left crossing. Crossings at 2.2 and
            // 5.0 fill pixels 2, 3 and 4.
            for (auto x = static_cast<std::int32_t>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1];
                 ++x) {
                dot(x, y, argb);
            }
        }
    }
}

void CellPainter::line(Point a, Point b, double width, std::uint32_t argb) {
    const double r = width / 2.0;
    const double lx = b.x - a.x;
    const double ly = b.y - a.y;
    const double len2 = lx * lx + ly * ly;
    const auto x0 = static_cast<std::int32_t>(std::floor(std::min(a.x, b.x) - r));
    const auto x1 = static_cast<std::int32_t>(std::ceil(std::max(a.x, b.x) + r));
    const auto y0 = static_cast<std::int32_t>(std::floor(std::min(a.y, b.y) - r));
    const auto y1 = static_cast<std::int32_t>(std::ceil(std::max(a.y, b.y) + r));
    for (std::int32_t y = y0; y <= y1; ++y) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            const double px = x + 0.5 - a.x;
            const double py = y + 0.5 - a.y;
            // t is the nearest point of the segment, 0 at a and 1 at b. Clamping it makes the ends
            // round, and when both points coincide t stays 0 and a disc is drawn.
            const double t = len2 > 0.0 ? std::clamp((px * lx + py * ly) / len2, 0.0, 1.0) : 0.0;
            const double dx = px - t * lx;
            const double dy = py - t * ly;
            if (dx * dx + dy * dy <= r * r) {
                dot(x, y, argb);
            }
        }
    }
}

// Each segment has round ends, so the joints close without gaps. Fewer than two points draw
// nothing.
void CellPainter::path(std::initializer_list<Point> points, double width, std::uint32_t argb) {
    const std::vector<Point> p(points);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        line(p[i], p[i + 1], width, argb);
    }
}

void CellPainter::sweep(Point c, double inner, double outer, double fromDeg, double toDeg,
                        std::uint32_t rgb, std::int32_t alpha, double squash, bool behind) {
    const double span = toDeg - fromDeg;
    // An empty sweep has no direction, and the span divides below.
    if (span == 0.0) {
        return;
    }
    for (std::int32_t y = 0; y < height_; ++y) {
        for (std::int32_t x = 0; x < width_; ++x) {
            const double dx = x + 0.5 - c.x;
            // Dividing by the squash flattens the circle: at 0.3, a pixel 15 rows from the centre
            // counts as 50 away. It must not be 0.
            const double dy = (y + 0.5 - c.y) / squash;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r < inner || r > outer) {
                continue;
            }
            // The angle in the sprites' convention, unwound toward the sweep.
            double a = std::atan2(-dy, -dx) * 180.0 / kPi;
            double t = (a - fromDeg) / span;
            // atan2 gives -180 to 180, but a sweep may lie beyond that, so the angle is turned in
            // the sweep's own direction, twice at most. For a sweep from -480 to -540, a pixel at
            // 180 goes to -180 and then -540, where t is 1.
            for (int turn = 0; turn < 2 && (t < 0.0 || t > 1.0); ++turn) {
                a += span > 0 ? 360.0 : -360.0;
                t = (a - fromDeg) / span;
            }
            if (t < 0.0 || t > 1.0) {
                continue;
            }
            // Brightest at the blade's edge of the band, fading inward.
            const double edge = 0.55 + 0.45 * (r - inner) / std::max(1.0, outer - inner);
            // Squaring t keeps the start of the band faint: with alpha 235, halfway along the
            // outer edge gives 235 * 0.25 = 58.
            const auto level = static_cast<std::int32_t>(alpha * t * t * edge);
            // Each pixel is visited once, so the `behind` test sees only what earlier calls drew,
            // not this band.
            if (level <= 0 || (behind && alphaOf(at(x, y)) != 0)) {
                continue;
            }
            blend(x, y, static_cast<std::uint32_t>(std::min(level, 255)) << 24 | (rgb & 0xFFFFFFu));
        }
    }
}

void CellPainter::ring(Point c, double inner, double outer, std::uint32_t argb, double squash,
                       bool behind) {
    for (std::int32_t y = 0; y < height_; ++y) {
        for (std::int32_t x = 0; x < width_; ++x) {
            const double dx = x + 0.5 - c.x;
            const double dy = (y + 0.5 - c.y) / squash;
            const double r = std::sqrt(dx * dx + dy * dy);
            // Both radii are inclusive, so an inner radius of 0 gives a filled disc.
            if (r >= inner && r <= outer && !(behind && alphaOf(at(x, y)) != 0)) {
                blend(x, y, argb);
            }
        }
    }
}

void CellPainter::outline(std::uint32_t argb) {
    // Edge pixels are collected first and painted afterwards. Painting an opaque colour during the
    // scan would make the new pixels count as part of the shape, and the edge would spread to the
    // right and down.
    std::vector<std::uint8_t> edge(static_cast<std::size_t>(width_) * height_, 0);
    for (std::int32_t y = 0; y < height_; ++y) {
        for (std::int32_t x = 0; x < width_; ++x) {
            if (alphaOf(at(x, y)) != 0) {
                continue;
            }
            for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                // Only the four side neighbours count, so a lone opaque pixel gets four edge
                // pixels and its corners stay empty. Half-transparent neighbours do not cause an
                // edge.
                if (alphaOf(at(nx, ny)) == 255) {
                    edge[static_cast<std::size_t>(y) * width_ + x] = 1;
                }
            }
        }
    }
    for (std::int32_t y = 0; y < height_; ++y) {
        for (std::int32_t x = 0; x < width_; ++x) {
            if (edge[static_cast<std::size_t>(y) * width_ + x]) {
                dot(x, y, argb);
            }
        }
    }
}

} // namespace tools
