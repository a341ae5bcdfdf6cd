/*
 * Answers metric and glyph requests from platform font faces, which are opened on first use and
 * kept for the life of this object. Both requests go through face() and have a fallback for a face
 * that is null.
 */
#include "adventure/port/FontGlyphSource.h"

#include "platform/font/FontFace.h"

namespace lae::adv::port {

// Defined here, where FontFace is complete, because the map's unique_ptr must be able to delete
// it.
FontGlyphSource::FontGlyphSource() = default;
FontGlyphSource::~FontGlyphSource() = default;

platform::font::FontFace* FontGlyphSource::face(const FontSpec& font) {
    // The style is neither in the key nor passed on, so specs differing only in it share a face.
    auto key = std::make_pair(font.height, std::u16string(font.face));
    auto it = faces.find(key);
    if (it == faces.end()) {
        platform::font::FontDesc desc;
        desc.height = font.height;
        desc.weight = 400;
        desc.faceName = font.face;
        // The result is stored even when null, so a failed open is not tried again.
        it = faces.emplace(key, platform::font::fontBackend().open(desc)).first;
    }
    return it->second.get();
}

LineMetrics FontGlyphSource::metrics(const FontSpec& font) {
    platform::font::FontFace* f = face(font);
    if (f == nullptr) {
        // Without a face the baseline sits at the full height: 20 gives a line of 20 with ascent
        // 20.
        return {font.height, font.height};
    }
    const platform::font::LineMetrics m = f->metrics();
    return {m.height, m.ascent};
}

Glyph FontGlyphSource::glyph(const FontSpec& font, char16_t character) {
    Glyph out;
    platform::font::FontFace* f = face(font);
    if (f == nullptr) {
        return out;
    }
    std::optional<platform::font::Glyph> g = f->glyph(character);
    if (!g) {
        return out; // no glyph: draws nothing, does not advance
    }
    out.advance = g->advance;
    out.boxW = g->boxWidth;
    out.boxH = g->boxHeight;
    out.originX = g->originX;
    out.originY = g->originY;
    out.pitch = g->pitch;
    out.levels = std::move(g->levels);
    return out;
}

} // namespace lae::adv::port
