#pragma once

#include "adventure/port/GlyphSource.h"

#include <map>
#include <memory>
#include <utility>

namespace platform::font {
class FontFace;
}

namespace lae::adv::port {

// Glyphs from the platform's font service, one opened face per size and
// face name.
class FontGlyphSource final : public GlyphSource {
public:
    FontGlyphSource();
    ~FontGlyphSource() override;
    LineMetrics metrics(const FontSpec& font) override;
    Glyph glyph(const FontSpec& font, char16_t character) override;

private:
    platform::font::FontFace* face(const FontSpec& font);

    std::map<std::pair<std::int32_t, std::u16string>, std::unique_ptr<platform::font::FontFace>>
        faces;
};

} // namespace lae::adv::port
