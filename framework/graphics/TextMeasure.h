#pragma once

#include "foundation/string/LString.h"
#include "framework/graphics/LFont.h"

#include <cstdint>

namespace llib::awt {

// Measures text with its own copy of a font, for one measuring task.
class TextMeasure {
public:
    explicit TextMeasure(const LFont& font);
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // The sum of the characters' advances, or -1 when there is no font.
    std::int32_t getWidth(const LString& text);
    // The line height ("＠" measured), or -1 when there is no font.
    std::int32_t getHeight();

    LFont font;
};

} // namespace llib::awt
