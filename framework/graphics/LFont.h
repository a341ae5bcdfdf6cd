#pragma once

#include "foundation/string/LString.h"
#include "platform/font/FontFace.h"

#include <cstdint>
#include <memory>

namespace llib::awt {

// A font description and, once made, the font itself. The font is owned by
// this object alone: copies copy the description, never the font.
class LFont {
public:
    static constexpr std::uint32_t STYLE_LIGHT = 2;
    static constexpr std::uint32_t STYLE_BOLD = 4;
    static constexpr std::uint32_t STYLE_ITALIC = 8;
    static constexpr std::uint32_t STYLE_UNDERLINE = 16;
    static constexpr std::uint32_t STYLE_STRIKEOUT = 32;
    // Face names hold at most this many units (the original kept 64 with
    // the terminator).
    static constexpr std::size_t kFaceNameUnits = 63;

    // The components' default: height 23, style 0, "ＭＳ ゴシック".
    LFont();
    LFont(std::int32_t height, const LString& faceName);
    // Height 20, style 0 and no face name.
    static LFont bare();
    LFont(const LFont& other);
    // Copies height, style and face name; drops this object's own font.
    LFont& operator=(const LFont& other);
    ~LFont() = default;

    // Replaces the font with a new one made from the description; null when
    // no face at all can be had.
    platform::font::FontFace* createFont();
    // 300 for light (which wins), else 700 for bold, else 400.
    std::int32_t getWeight() const;
    // The description as the font service takes it.
    platform::font::FontDesc describe() const;
    void setFaceName(const LString& name);
    const LString& getFaceName() const { return faceName; }

    std::int32_t height;
    std::uint32_t style = 0;
    std::int32_t escapement = 0;
    std::unique_ptr<platform::font::FontFace> handle;

private:
    LString faceName;
};

} // namespace llib::awt
