#pragma once

#include "adventure/cmp/GlyphCell.h"
#include "adventure/port/GlyphSource.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lae::adv::cmp {

// Straight ARGB pixels in rows of `width`.
struct PixelBlock {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

// Renders the text box's page from its glyph cells: white glyphs whose grey
// levels give each pixel's alpha, scaled by the cell's own alpha.
class PageRenderer {
public:
    PageRenderer(port::GlyphSource& glyphs, llib::LString faceName);

    // One line: cells in order up to the first unrevealed one, each
    // advance x line-height wide. The height is that of the first cell's font
    // (also for a line with nothing revealed).
    PixelBlock renderLine(const std::vector<const GlyphCell*>& cells);
    // The name line (none when empty) and up to three text lines from the
    // layout, 5 rows apart. Nothing while the first glyph is unrevealed or
    // when there are no glyphs.
    std::optional<PixelBlock> renderPage(const llib::LString& name,
                                         const std::vector<std::unique_ptr<GlyphCell>>& glyphs,
                                         const LineInfo (&lines)[3]);
    // The height of "＠" in the box's 23-pixel font.
    std::int32_t atHeight();
    std::int32_t atWidth();

private:
    // Name cells carry the bare default font (empty face): they are drawn in
    // the box's face at 23 pixels.
    port::FontSpec effective(const port::FontSpec& font) const;
    void rasterize(const GlyphCell& cell, const port::LineMetrics& metrics, std::int32_t lineHeight,
                   PixelBlock& cellBlock);

    port::GlyphSource& glyphs;
    llib::LString faceName;
};

} // namespace lae::adv::cmp
