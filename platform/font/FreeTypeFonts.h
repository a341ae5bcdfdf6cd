#pragma once

#include "platform/font/FontFace.h"

#include <string>

namespace platform::font {

// Faces found through fontconfig and rendered by FreeType. A face name is
// matched together with lang=ja, so a name this machine does not have (such
// as "ＭＳ ゴシック", "default" or none) gives a Japanese gothic face.
class FreeTypeFontBackend final : public FontBackend {
public:
    FreeTypeFontBackend();
    ~FreeTypeFontBackend() override;
    FreeTypeFontBackend(const FreeTypeFontBackend&) = delete;
    FreeTypeFontBackend& operator=(const FreeTypeFontBackend&) = delete;

    std::unique_ptr<FontFace> open(const FontDesc& desc) override;

    // The font file fontconfig picks for a description (UTF-8 path and face
    // index), or an empty path.
    std::pair<std::string, int> match(const FontDesc& desc) const;

private:
    struct Library;
    std::unique_ptr<Library> library_;
};

// level = round(coverage x 16 / 255), so coverage 0-255 becomes 0-16.
constexpr std::uint8_t coverageToLevel(std::uint8_t coverage) {
    return static_cast<std::uint8_t>((coverage * 16 + 127) / 255);
}

} // namespace platform::font
