#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::font {

// What a font is asked for. The height is the line height in pixels
// (ascent + descent); weight 300, 400 or 700.
struct FontDesc {
    std::int32_t height = 20;
    std::int32_t weight = 400;
    bool italic = false;
    std::u16string faceName;
};

struct LineMetrics {
    std::int32_t height = 0; // ascent + descent
    std::int32_t ascent = 0; // baseline row, counted from the top of the line
};

// One glyph as 17 grey levels: boxHeight rows of boxWidth levels 0..16,
// rows `pitch` bytes apart (the pitch may exceed the width). The box's
// top-left pixel lies originX right of the pen and originY rows above the
// baseline (up positive). A blank glyph (space) has an empty box and still
// advances.
struct Glyph {
    std::int32_t advance = 0;
    std::int32_t boxWidth = 0;
    std::int32_t boxHeight = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t pitch = 0;
    std::vector<std::uint8_t> levels;

    std::uint8_t level(std::int32_t x, std::int32_t y) const {
        return levels[static_cast<std::size_t>(y) * pitch + x];
    }
};

// An opened font. Text is taken one UTF-16 code unit at a time.
class FontFace {
public:
    virtual ~FontFace() = default;
    virtual LineMetrics metrics() const = 0;
    // Nothing when the unit has no glyph to give (a lone surrogate, a
    // failure): such a cell draws nothing and does not advance.
    virtual std::optional<Glyph> glyph(char16_t unit) = 0;
    // The sum of the advances, no kerning.
    std::int32_t textWidth(std::u16string_view text);
};

// Opens faces. Main thread only.
class FontBackend {
public:
    virtual ~FontBackend() = default;
    // Null when no face at all can be had.
    virtual std::unique_ptr<FontFace> open(const FontDesc& desc) = 0;
};

// The backend every font goes through: FreeType unless a test installed
// another (null restores it). The caller keeps ownership.
FontBackend& fontBackend();
void setFontBackend(FontBackend* backend);

} // namespace platform::font
