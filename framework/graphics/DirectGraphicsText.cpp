// DirectGraphics: text made into textures from grey-level glyphs.
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "platform/font/FontFace.h"

#include <algorithm>
#include <optional>

namespace llib::dxt {

namespace {

// The alpha of grey level l (0-16) in a colour of alpha a: m = (l x 255) >> 4;
// level 16 takes a itself, levels 1-15 trunc(a / 255.0 x m). So level 15 is
// 239, never full, at a = 255.
std::uint32_t levelAlpha(std::uint32_t level, std::uint32_t a) {
    if (level >= 16) {
        return a;
    }
    const std::uint32_t m = (level * 255) >> 4;
    return static_cast<std::uint32_t>(a / 255.0 * m);
}

// Writes one glyph into its cell, which starts at column `pen` of the line
// and is `advance` wide; whatever falls outside the cell is cut.
void writeGlyph(TextLine& line, const platform::font::Glyph& g, std::int32_t pen,
                std::int32_t ascent, std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    const std::uint32_t rgb = argb & 0x00FFFFFFu;
    for (std::int32_t r = 0; r < g.boxHeight; ++r) {
        const std::int32_t y = ascent - g.originY + r;
        if (y < 0 || y >= line.height) {
            continue;
        }
        for (std::int32_t c = 0; c < g.boxWidth; ++c) {
            const std::int32_t x = g.originX + c;
            const std::uint32_t level = g.level(c, r);
            if (level == 0 || x < 0 || x >= g.advance) {
                continue;
            }
            line.pixels[static_cast<std::size_t>(y) * line.width + pen + x] =
                levelAlpha(level, a) << 24 | rgb;
        }
    }
}

bool hasBitmap(const platform::font::Glyph& g) {
    return g.boxWidth > 0 && g.boxHeight > 0 && g.pitch >= g.boxWidth &&
           g.levels.size() >= static_cast<std::size_t>(g.pitch) * (g.boxHeight - 1) + g.boxWidth;
}

} // namespace

TextLine DirectGraphics::rasterizeLine(const awt::LFont& font, material::Texture& texture,
                                       const LString& text, std::uint32_t argb) {
    auto face = platform::font::fontBackend().open(font.describe());
    TextLine line;
    const platform::font::LineMetrics metrics =
        face ? face->metrics() : platform::font::LineMetrics{};
    line.height = std::max(metrics.height, 0);
    // One cell per UTF-16 unit; a unit with no glyph gets an empty cell.
    std::vector<std::optional<platform::font::Glyph>> glyphs;
    glyphs.reserve(text.size());
    for (char16_t unit : text) {
        glyphs.push_back(face ? face->glyph(unit) : std::nullopt);
        if (glyphs.back()) {
            glyphs.back()->advance = std::max(glyphs.back()->advance, 0);
            line.width += glyphs.back()->advance;
        }
    }
    line.pixels.assign(static_cast<std::size_t>(line.width) * line.height, 0u);
    line.byteCount = static_cast<std::int32_t>(line.pixels.size() * 4);
    std::int32_t pen = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (!glyphs[i]) {
            continue;
        }
        // Blank glyphs (and the two spaces, whatever the face gives) only advance.
        const char16_t unit = text[i];
        if (unit != u' ' && unit != u'\u3000' && hasBitmap(*glyphs[i])) {
            writeGlyph(line, *glyphs[i], pen, metrics.ascent, argb);
        }
        pen += glyphs[i]->advance;
    }
    texture.width = texture.cellWidth = line.width;
    texture.height = texture.cellHeight = line.height;
    return line;
}

bool DirectGraphics::drawAntiAliasingString(const awt::LFont& font, material::Texture& texture,
                                            platform::gfx::Device* device, const LString& text,
                                            std::uint32_t argb) {
    if ((argb >> 24) == 0) {
        return false;
    }
    texture.release();
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(u'\n', start);
        const LString part =
            text.substring(start, end == LString::npos ? LString::npos : end - start);
        lines.push_back(rasterizeLine(font, texture, part, argb));
        if (end == LString::npos) {
            break;
        }
        start = end + 1;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    for (const TextLine& l : lines) {
        width = std::max(width, l.width);
        height += l.height;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0u);
    std::int32_t top = 0;
    for (const TextLine& l : lines) {
        for (std::int32_t y = 0; y < l.height; ++y) {
            std::copy_n(l.pixels.data() + static_cast<std::size_t>(y) * l.width, l.width,
                        pixels.data() + static_cast<std::size_t>(top + y) * width);
        }
        top += l.height;
    }
    return texture.createFromPixels(device, width, height, pixels.data());
}

} // namespace llib::dxt
