/*
 * Encodes a picture as PNG in memory by handing SDL_image a stream whose write callback grows a
 * vector. The stream and the source surface only borrow the result vector and the picture's
 * pixels, so both must stay in place until the save returns.
 */
#include "platform/image/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform::image {
namespace {

// An SDL stream that appends everything written to a vector.
size_t appendWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    // SDL counts items here, not bytes; any smaller number would mean a failed write.
    return count;
}
Sint64 appendSize(SDL_RWops* rw) {
    return static_cast<Sint64>(
        static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
}
// The position is always the end, so the offset is ignored and a tell gives the bytes written so
// far.
Sint64 appendSeek(SDL_RWops* rw, Sint64, int) {
    return appendSize(rw);
}
size_t appendRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
int appendClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

std::vector<std::uint8_t> encodePng(const DecodedImage& image) {
    std::vector<std::uint8_t> out;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        return out;
    }
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(image.pixels.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_RWops* rw = SDL_AllocRW();
    if (view == nullptr || rw == nullptr) {
        // Either one may exist without the other, and both calls accept null.
        SDL_FreeSurface(view);
        SDL_FreeRW(rw);
        return out;
    }
    rw->size = appendSize;
    rw->seek = appendSeek;
    rw->read = appendRead;
    rw->write = appendWrite;
    rw->close = appendClose;
    rw->hidden.unknown.data1 = &out;
    // The 1 closes the stream through appendClose, so it is not freed again here. A failed save
    // may leave part of a file, which is dropped.
    if (IMG_SavePNG_RW(view, rw, 1) != 0) {
        out.clear();
    }
    SDL_FreeSurface(view);
    return out;
}

} // namespace platform::image
