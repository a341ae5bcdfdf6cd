/*
 * Builds the text box's page as a block of pixels from laid-out cells. rasterize turns one cell
 * into a block, renderLine sets such blocks side by side, and renderPage stacks the name line and
 * the text lines. Every block keeps its rows packed at its own width, so each copy steps source
 * and target by their own widths.
 */
#include "adventure/cmp/PageRenderer.h"

#include <algorithm>

namespace lae::adv::cmp {

namespace {

constexpr std::int32_t kLineGap = 5;
// Rows left blank in place of an empty name line.
constexpr std::int32_t kBlankNameRows = 25;

// Copies source to the left edge of target from row top on, overwriting what is there. Rows
// outside the target are skipped and longer rows are cut at its width.
void blit(const PixelBlock& source, PixelBlock& target, std::int32_t top) {
    for (std::int32_t row = 0; row < source.height; ++row) {
        const std::int32_t y = top + row;
        if (y < 0 || y >= target.height) {
            continue;
        }
        const std::int32_t count = std::min(source.width, target.width);
        std::copy_n(source.pixels.begin() + row * source.width, count,
                    target.pixels.begin() + y * target.width);
    }
}

} // namespace

// The glyph source is held by reference and must outlive the renderer; the face name is the
// renderer's own copy.
PageRenderer::PageRenderer(port::GlyphSource& glyphs, llib::LString faceName)
    : glyphs(glyphs), faceName(std::move(faceName)) {}

port::FontSpec PageRenderer::effective(const port::FontSpec& font) const {
    if (font.face.empty()) {
        return port::FontSpec{23, 0, faceName};
    }
    return font;
}

std::int32_t PageRenderer::atHeight() {
    return glyphs.metrics(port::FontSpec{23, 0, faceName}).height;
}

std::int32_t PageRenderer::atWidth() {
    return glyphs.glyph(port::FontSpec{23, 0, faceName}, u'＠').advance;
}

// Draws one cell into a block as wide as the glyph's advance and as high as the line. The metrics
// are those of the cell's own font, while lineHeight comes from the line's first cell, so parts of
// a larger glyph that fall outside the line are cut off.
void PageRenderer::rasterize(const GlyphCell& cell, const port::LineMetrics& metrics,
                             std::int32_t lineHeight, PixelBlock& block) {
    const port::Glyph g = glyphs.glyph(effective(cell.font), cell.character);
    block.width = std::max(0, g.advance);
    block.height = lineHeight;
    block.pixels.assign(
        static_cast<std::size_t>(block.width) * static_cast<std::size_t>(lineHeight), 0);
    // A space keeps its cleared block, so it still takes up its advance in the line.
    if (cell.character == u' ' || cell.character == u'　') {
        return;
    }
    const std::int32_t alpha = std::clamp(cell.alpha, 0, 255);
    const double f = alpha / 255.0;
    for (std::int32_t r = 0; r < g.boxH; ++r) {
        // The ascent gives the baseline's row and originY the box's height above it: ascent 20 and
        // originY 18 put the box's first row at row 2.
        const std::int32_t y = metrics.ascent - g.originY + r;
        for (std::int32_t c = 0; c < g.boxW; ++c) {
            const std::int32_t x = g.originX + c;
            const auto index = static_cast<std::size_t>(r) * static_cast<std::size_t>(g.pitch) +
                               static_cast<std::size_t>(c);
            // Never read past the bitmap, whatever the box claims.
            if (y < 0 || y >= block.height || x < 0 || x >= block.width ||
                index >= g.levels.size()) {
                continue;
            }
            const std::int32_t level = std::min<std::int32_t>(g.levels[index], 16);
            if (level == 0) {
                continue;
            }
            // Levels run from 0 to 16 and are scaled to 255: level 8 gives 2040 >> 4 = 127, which
            // a cell alpha of 100 reduces to 49. Level 16 takes the cell's alpha directly, with no
            // rounding.
            const std::int32_t m = (level * 255) >> 4;
            const std::int32_t a = level == 16 ? alpha : static_cast<std::int32_t>(f * m);
            block.pixels[static_cast<std::size_t>(y * block.width + x)] =
                static_cast<std::uint32_t>(a) << 24 | 0x00FFFFFFu;
        }
    }
}

PixelBlock PageRenderer::renderLine(const std::vector<const GlyphCell*>& cells) {
    PixelBlock line;
    if (cells.empty()) {
        return line;
    }
    // The height is set before any cell is looked at, so a line with nothing revealed still holds
    // its place and the lines below it do not shift.
    line.height = glyphs.metrics(effective(cells.front()->font)).height;
    std::vector<PixelBlock> blocks;
    for (const GlyphCell* cell : cells) {
        if (cell->alpha == 0) {
            break; // an unrevealed cell ends the line
        }
        PixelBlock block;
        rasterize(*cell, glyphs.metrics(effective(cell->font)), line.height, block);
        line.width += block.width;
        blocks.push_back(std::move(block));
    }
    line.pixels.assign(static_cast<std::size_t>(line.width) * static_cast<std::size_t>(line.height),
                       0);
    std::int32_t left = 0;
    for (const PixelBlock& block : blocks) {
        for (std::int32_t y = 0; y < line.height; ++y) {
            std::copy_n(block.pixels.begin() + y * block.width, block.width,
                        line.pixels.begin() + y * line.width + left);
        }
        left += block.width;
    }
    return line;
}

std::optional<PixelBlock>
PageRenderer::renderPage(const llib::LString& name,
                         const std::vector<std::unique_ptr<GlyphCell>>& glyphCells,
                         const LineInfo (&lines)[3]) {
    // No glyphs, no page (an empty text shows nothing).
    if (glyphCells.empty() || glyphCells.front()->alpha == 0) {
        return std::nullopt;
    }
    std::vector<GlyphCell> nameCells;
    for (char16_t c : name) {
        nameCells.emplace_back(llib::LString(std::u16string(1, c)));
    }
    // The pointers are taken in a second loop because nameCells may move its cells while it grows.
    std::vector<const GlyphCell*> namePointers;
    for (const GlyphCell& cell : nameCells) {
        namePointers.push_back(&cell);
    }
    std::vector<PixelBlock> rendered;
    // The cells form one flat list; next runs on from line to line, and each record's count says
    // how many cells belong to that line.
    std::size_t next = 0;
    for (const LineInfo& info : lines) {
        if (info.count <= 0) {
            break;
        }
        std::vector<const GlyphCell*> cells;
        for (std::int32_t k = 0; k < info.count && next < glyphCells.size(); ++k, ++next) {
            cells.push_back(glyphCells[next].get());
        }
        rendered.push_back(renderLine(cells));
    }
    const PixelBlock nameLine = renderLine(namePointers);
    // The stated height: four line heights (an empty name counting as "＠")
    // and 15. Placement may need more (an empty name leaves 25 blank rows),
    // so the page is as high as whichever is larger: no row falls outside.
    std::int32_t stated = (name.empty() ? atHeight() : nameLine.height) + 15;
    std::int32_t width = nameLine.width;
    std::vector<std::int32_t> tops;
    std::int32_t bottom = name.empty() ? kBlankNameRows : nameLine.height;
    for (const PixelBlock& line : rendered) {
        stated += line.height;
        width = std::max(width, line.width);
        tops.push_back(bottom + kLineGap);
        bottom += kLineGap + line.height;
    }
    if (width <= 0) {
        return std::nullopt;
    }
    PixelBlock page;
    page.width = width;
    // If every line is 23 high, three lines without a name give stated 23 + 15 + 69 = 107 but
    // bottom 25 + 3 * 28 = 109, so 109 wins. One line under a name gives 61 against 51, so 61
    // wins.
    page.height = std::max(stated, bottom);
    page.pixels.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height),
                       0);
    if (!name.empty()) {
        blit(nameLine, page, 0);
    }
    for (std::size_t k = 0; k < rendered.size(); ++k) {
        blit(rendered[k], page, tops[k]);
    }
    return page;
}

} // namespace lae::adv::cmp
