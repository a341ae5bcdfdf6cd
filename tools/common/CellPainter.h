#pragma once

#include "platform/graphics/Surface.h"

#include <cstdint>
#include <initializer_list>

namespace tools {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Screen direction of an angle in degrees as the sample sprites use it: 0
// points left (the pictures' own facing), 90 up, 180 right, -90 down.
Point direction(double degrees);
Point along(Point from, double degrees, double length);

// Draws simple shapes into one cell of a sheet, in cell coordinates, and
// never outside the cell, so a sword or a trail cannot bleed into the
// neighbouring frame. Solid shapes replace pixels; `blend` and the swept
// band mix with what is there (straight alpha, source over).
class CellPainter {
public:
    CellPainter(platform::gfx::Surface& surface, std::int32_t left, std::int32_t top,
                std::int32_t width, std::int32_t height);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

    void dot(std::int32_t x, std::int32_t y, std::uint32_t argb);
    void blend(std::int32_t x, std::int32_t y, std::uint32_t argb);
    std::uint32_t at(std::int32_t x, std::int32_t y) const;

    void ellipse(Point centre, double rx, double ry, std::uint32_t argb);
    void polygon(std::initializer_list<Point> points, std::uint32_t argb);
    // A stroke with round ends.
    void line(Point a, Point b, double width, std::uint32_t argb);
    // A stroke through several points.
    void path(std::initializer_list<Point> points, double width, std::uint32_t argb);
    // The band between two radii swept from `fromDeg` to `toDeg` around the
    // centre (y squashed by `squash` for flat sweeps), its alpha rising
    // from 0 at `fromDeg` to `alpha` at `toDeg`. Only see-through pixels
    // are painted when `behind` is set, so the band passes behind a figure.
    void sweep(Point centre, double inner, double outer, double fromDeg, double toDeg,
               std::uint32_t rgb, std::int32_t alpha, double squash = 1.0, bool behind = false);
    // A ring between two radii in one see-through colour, behind a figure
    // when `behind` is set.
    void ring(Point centre, double inner, double outer, std::uint32_t argb, double squash = 1.0,
              bool behind = false);
    // Every see-through pixel that touches an opaque one (alpha 255) side
    // by side becomes `argb`: the dark edge that keeps a sprite readable on
    // any background.
    void outline(std::uint32_t argb);
    // Only rows above `row` keep what a later shape draws (a figure that
    // stands on its foot row never reaches below it).
    void clipBelow(std::int32_t row) { floor_ = row; }

private:
    bool inside(std::int32_t x, std::int32_t y) const;

    platform::gfx::Surface& surface_;
    std::int32_t left_;
    std::int32_t top_;
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t floor_;
};

} // namespace tools
