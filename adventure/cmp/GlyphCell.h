#pragma once

#include "adventure/port/GlyphSource.h"
#include "foundation/string/LString.h"

#include <cstdint>

namespace lae::adv::cmp {

// One laid-out character of the text box; alpha 0 means not yet revealed.
class GlyphCell {
public:
    // Empty character, alpha 0, the bare default font.
    GlyphCell() = default;
    // That character at alpha 255; ArrayIndexOutOfBoundsException with the
    // length for a text of more than one code unit.
    explicit GlyphCell(const llib::LString& text);

    void setCharacter(const llib::LString& text);
    void setFont(const port::FontSpec& spec) { font = spec; }

    char16_t character = 0;
    std::int32_t alpha = 0;
    port::FontSpec font;
};

// One laid-out line: its largest font size and its number of cells.
struct LineInfo {
    std::int32_t size = 0;
    std::int32_t count = 0;
};

} // namespace lae::adv::cmp
