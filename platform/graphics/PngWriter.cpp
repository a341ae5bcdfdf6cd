#include "platform/graphics/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform::gfx {

bool savePng(const Surface& surface, const std::string& path) {
    if (surface.width() <= 0 || surface.height() <= 0) {
        return false;
    }
    // SDL only reads the pixels here; the cast is for its C signature.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(surface.row(0)), surface.width(), surface.height(), 32,
        surface.pitch(), SDL_PIXELFORMAT_ARGB8888);
    if (view == nullptr) {
        return false;
    }
    const bool ok = IMG_SavePNG(view, path.c_str()) == 0;
    SDL_FreeSurface(view);
    return ok;
}

} // namespace platform::gfx
