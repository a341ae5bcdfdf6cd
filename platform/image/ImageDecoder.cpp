#include "platform/image/ImageDecoder.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/TextCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::image {
namespace {

bool sizeAllowed(std::int32_t width, std::int32_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

std::optional<DecodedImage> fromSurface(SDL_Surface* decoded) {
    if (decoded == nullptr) {
        return std::nullopt;
    }
    std::optional<DecodedImage> out;
    if (sizeAllowed(decoded->w, decoded->h)) {
        // Conversion gives formats without alpha an opaque alpha, and keyed
        // palette entries a transparent one.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb != nullptr) {
            DecodedImage image{argb->w, argb->h, {}};
            image.pixels.resize(static_cast<std::size_t>(argb->w) * argb->h);
            for (int y = 0; y < argb->h; ++y) {
                std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * argb->w,
                            static_cast<const std::uint8_t*>(argb->pixels) +
                                static_cast<std::size_t>(y) * argb->pitch,
                            static_cast<std::size_t>(argb->w) * 4);
            }
            out = std::move(image);
            SDL_FreeSurface(argb);
        }
    }
    SDL_FreeSurface(decoded);
    return out;
}

std::optional<DecodedImage> decode(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        return std::nullopt;
    }
    // Only a format whose size was checked is decoded, and by its own
    // loader: SDL_image would otherwise detect and fully decode formats
    // that state no size up front (a 40-byte PNM claiming 20000 x 20000).
    const auto header = readImageHeader(data, size);
    if (!header || !sizeAllowed(header->width, header->height)) {
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) {
        return std::nullopt;
    }
    const char* type = header->format == ImageFormat::Png   ? "PNG"
                       : header->format == ImageFormat::Bmp ? "BMP"
                                                            : "JPG";
    return fromSurface(IMG_LoadTyped_RW(rw, 1, type));
}

} // namespace

std::optional<DecodedImage> decodeImage(const std::uint8_t* data, std::size_t size) {
    return decode(data, size);
}

std::optional<DecodedImage> decodeImageFile(const std::string& path) {
    std::FILE* in = platform::fs::open(platform::utf8ToUtf16(path), "rb");
    if (in == nullptr) {
        return std::nullopt;
    }
    const long length = std::fseek(in, 0, SEEK_END) == 0 ? std::ftell(in) : -1;
    // No picture file of this program comes near this; anything bigger is
    // not read into memory.
    if (length <= 0 || length > (long(256) << 20) || std::fseek(in, 0, SEEK_SET) != 0) {
        std::fclose(in);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    if (got != bytes.size()) {
        return std::nullopt;
    }
    return decode(bytes.data(), bytes.size());
}

void applyColourKey(DecodedImage& image, std::uint32_t key) {
    if (key == 0) {
        return;
    }
    std::replace(image.pixels.begin(), image.pixels.end(), key, 0u);
}

} // namespace platform::image
