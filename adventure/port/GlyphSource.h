#pragma once

#include "foundation/string/LString.h"

#include <cstdint>
#include <vector>

namespace lae::adv::port {

// A font as the text box asks for it.
struct FontSpec {
    std::int32_t height = 20;
    std::uint32_t style = 0;
    llib::LString face;
    bool operator==(const FontSpec&) const = default;
};

// The line height (the font's cell height) and the baseline row.
struct LineMetrics {
    std::int32_t height = 0;
    std::int32_t ascent = 0;
};

// One character's grey-level bitmap: boxH rows of boxW levels 0-16, `pitch`
// bytes apart; the box's top-left lies originX right of the pen and originY
// above the baseline. `advance` is the pen's step.
struct Glyph {
    std::int32_t advance = 0;
    std::int32_t boxW = 0;
    std::int32_t boxH = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t pitch = 0;
    std::vector<std::uint8_t> levels;
};

// Where glyph outlines come from: the platform's font service, or a fake
// with fixed metrics in tests.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual LineMetrics metrics(const FontSpec& font) = 0;
    // A blank or unknown character answers an empty box.
    virtual Glyph glyph(const FontSpec& font, char16_t character) = 0;
};

} // namespace lae::adv::port
