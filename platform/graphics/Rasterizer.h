#pragma once

#include "platform/graphics/Blend.h"
#include "platform/graphics/OpacityMasks.h"
#include "platform/graphics/Surface.h"
#include "platform/graphics/Vertex.h"

namespace platform::gfx {

class QuadSpans;

// How a quad was drawn, from the cheapest path to the dearest: not at all
// (nothing of it covers a pixel, or an empty texture); rows copied or
// blended straight from the texture (1:1 on whole pixels); a scaled,
// unturned one-colour quad through per-column and per-row texel tables
// (QuadSpans); a turned one-colour quad stepping its texels along each run
// (QuadSpans); triangles whose level edges are tabulated (any axis-aligned
// quad); triangles with every weight computed per pixel.
enum class RasterPath { Nothing, OneToOne, ScaledCell, Turned, Tabulated, PerPixel };
constexpr int kRasterPathCount = 6;

// Draws a quad (triangles 0-1-2 and 1-3-2, either winding) onto `target`.
// Pixel (i, j) is covered when its centre (i + 0.5, j + 0.5) lies inside a
// triangle (top-left rule on shared edges, so no pixel is drawn twice).
// Texture coordinates and colours are interpolated linearly; texel (s, t) has
// its centre at ((s + 0.5) / width, (t + 0.5) / height). Point presets take
// the nearest texel, linear presets blend the four nearest, both clamped to
// the texels that the quad's coordinates span (so a cell never bleeds into
// its neighbour). A quad that maps texels 1:1 onto whole pixels with one
// colour takes a row-copying fast path with the same result; every other
// quad is drawn a run of pixels per row, with the weights that a vertical
// or horizontal edge (any axis-aligned quad) makes constant per column or
// per row computed once, a texel that cannot vary (no texture, or a single
// texel) blended as a span, and a one-colour quad whose texels stay put
// along each column and row (a scaled, unturned sprite) sampled from
// per-column and per-row tables: all bit for bit as the per-pixel formulas.
// The target's pixels are opaque (alpha 0xFF), as the back buffer's always are.
// Answers the path the quad took.
RasterPath rasterizeQuad(Surface& target, const Surface* texture, const Quad& quad,
                         BlendPreset preset);

// A draw that maps texels 1:1 onto whole pixels with one colour: the rows
// it blends come straight from the texture. `area` is clipped to the target
// (it may be empty); texel (texelX, texelY) lands on its top-left pixel and
// the texel moves by stepX / stepY (+1 or -1) per pixel. A null texture
// fills the area with `colour` (made opaque). With `spans`, the draw is that
// scaled or turned quad instead (`area` is its area, `texture` the one it
// reads), and the texel fields are unused.
struct CellDraw {
    const Surface* texture = nullptr;
    Rect area;
    std::int32_t texelX = 0;
    std::int32_t texelY = 0;
    std::int32_t stepX = 1;
    std::int32_t stepY = 1;
    BlendPreset preset = BlendPreset::Opaque;
    std::uint32_t colour = 0xFFFFFFFFu;
    const QuadSpans* spans = nullptr;
};

// The cell draw of `texture` whose texel `texel` lands on pixel (left, top)
// of `onScreen`, clipped to the target.
CellDraw clippedCell(const Surface& target, const Surface& texture, const Rect& onScreen,
                     Point texel, std::int32_t stepX, std::int32_t stepY, BlendPreset preset,
                     std::uint32_t colour);

// True, with `out` set, when the quad takes the 1:1 path onto `target`.
bool planCellDraw(const Surface& target, const Surface& texture, const Quad& quad,
                  BlendPreset preset, CellDraw& out);

// Draws the quad at once when it maps texels 1:1 onto whole pixels of
// `target` (planCellDraw); false, drawing nothing, when it does not.
bool drawIfCell(Surface& target, const Surface* texture, const Quad& quad, BlendPreset preset);

// Draws rows [top, bottom) of the cell's area. With `visible`, only the
// pixels whose bit is set there (its row 0 is row `top`, its bit 0 the
// area's left column). `opaqueTexels` promises alpha 255 under every set
// bit (blendRectMasked).
void drawCell(Surface& target, const CellDraw& cell, std::int32_t top, std::int32_t bottom,
              const PixelMask* visible = nullptr, bool opaqueTexels = false);

// The same drawing through the plain triangle path alone: every pixel's
// weights from its own edge values, no shortcuts. The tests hold the faster
// paths to it pixel for pixel.
void rasterizeQuadGeneric(Surface& target, const Surface* texture, const Quad& quad,
                          BlendPreset preset);

} // namespace platform::gfx
