/*
 * Measures text through the virtual glyph() and holds the one process-wide choice of font backend.
 */
#include "platform/font/FontFace.h"

#include "platform/font/FreeTypeFonts.h"

#include <atomic>

namespace platform::font {
namespace {

std::atomic<FontBackend*> installed{nullptr};

} // namespace

std::int32_t FontFace::textWidth(std::u16string_view text) {
    std::int32_t width = 0;
    for (char16_t unit : text) {
        if (const auto g = glyph(unit)) {
            width += g->advance;
        }
    }
    return width;
}

FontBackend& fontBackend() {
    if (FontBackend* backend = installed.load()) {
        return *backend;
    }
    // Built on the first call that finds nothing installed, so fontconfig and FreeType stay
    // unloaded while another backend is in place.
    static FreeTypeFontBackend freeType;
    return freeType;
}

void setFontBackend(FontBackend* backend) {
    installed.store(backend);
}

} // namespace platform::font
