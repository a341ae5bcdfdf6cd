#pragma once

#include "adventure/port/Graphics.h"
#include "adventure/port/GlyphSource.h"

#include <cstdint>
#include <memory>

namespace advtest {

// The headless drawing device shared by the story engine's tests.
lae::adv::port::Device* device();

// A w x h picture of one colour.
std::unique_ptr<lae::adv::port::Texture> picture(std::int32_t w, std::int32_t h,
                                                 std::uint32_t argb = 0xFFFFFFFF);

// Fixed metrics: every character advances by the font height, the line is
// the font height high with the baseline 3 rows above its bottom, and every
// visible character is a 2x2 box of levels {16, 8 / 4, 0} whose top-left is
// one pixel right of the pen on the line's top row. Blanks have no box.
class FakeGlyphSource final : public lae::adv::port::GlyphSource {
public:
    lae::adv::port::LineMetrics metrics(const lae::adv::port::FontSpec& font) override;
    lae::adv::port::Glyph glyph(const lae::adv::port::FontSpec& font, char16_t c) override;
    int glyphCalls = 0;
};

} // namespace advtest
