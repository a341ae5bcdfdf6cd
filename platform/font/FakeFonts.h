#pragma once

#include "platform/font/FontFace.h"

#include <map>
#include <vector>

namespace platform::font {

// Hand-made glyphs for exact layout tests. Every face it opens has the
// metrics and glyphs given here; units without a glyph answer nothing.
class FakeFontBackend final : public FontBackend {
public:
    LineMetrics metrics{10, 8};
    std::map<char16_t, Glyph> glyphs;
    // Every description opened, in order.
    std::vector<FontDesc> opened;
    // While set, open() fails.
    bool failOpen = false;

    std::unique_ptr<FontFace> open(const FontDesc& desc) override;

    // A glyph of one level everywhere in a w x h box.
    static Glyph solid(std::int32_t advance, std::int32_t w, std::int32_t h, std::int32_t originX,
                       std::int32_t originY, std::uint8_t level = 16);
};

} // namespace platform::font
