/*
 * Turns picture bytes into SDL surfaces and those into ARGB pixels. The memory route and the file
 * route both end in decode(), which checks the stated size before SDL_image runs and passes its
 * result through adopt() for a second check. The opened picture owns its surface; a caller
 * converts it into memory of its own, or converted() does so into a vector. A failure comes back
 * as an empty optional or as false, with the surface or file already released.
 */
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

// Bounding both sides also keeps later arithmetic in range: at 8192 a row takes 32768 bytes, so
// `width * 4` cannot overflow. A header size cut down to 8193 still fails here.
bool sizeAllowed(std::int32_t width, std::int32_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

SDL_Surface* surfaceOf(void* surface) {
    return static_cast<SDL_Surface*>(surface);
}

// Takes over the surface: it is either freed here or owned by the returned picture. Null, the
// loader's answer on failure, becomes an empty result.
std::optional<OpenedImage> adopt(SDL_Surface* decoded) {
    if (decoded == nullptr) {
        return std::nullopt;
    }
    // The earlier check used the size read from the header; this one holds for the surface the
    // loader really produced.
    if (!sizeAllowed(decoded->w, decoded->h)) {
        SDL_FreeSurface(decoded);
        return std::nullopt;
    }
    return OpenedImage(decoded);
}

std::optional<DecodedImage> converted(const std::optional<OpenedImage>& opened) {
    if (!opened) {
        return std::nullopt;
    }
    DecodedImage image{opened->width(), opened->height(), {}};
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    if (!opened->convertTo(image.pixels.data(), image.width * 4)) {
        return std::nullopt;
    }
    return image;
}

std::optional<OpenedImage> decode(const std::uint8_t* data, std::size_t size) {
    // The upper bound keeps the cast to int exact when the stream is made below.
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        return std::nullopt;
    }
    // Only a format whose size was checked is decoded, and by its own
    // loader: SDL_image would otherwise detect and fully decode formats
    // that state no size up front (a 40-byte PNM claiming 20000 x 20000).
    const auto header = readImageHeader(data, size);
    if (!header || !sizeAllowed(header->width, header->height) ||
        !holdsItsPixels(*header, data, size)) {
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) {
        return std::nullopt;
    }
    const char* type = header->format == ImageFormat::Png   ? "PNG"
                       : header->format == ImageFormat::Bmp ? "BMP"
                                                            : "JPG";
    // The 1 makes SDL_image close the stream whether or not the load succeeds, so no path here
    // frees it.
    return adopt(IMG_LoadTyped_RW(rw, 1, type));
}

} // namespace

OpenedImage::OpenedImage(void* surface)
    : surface_(surface), width_(surfaceOf(surface)->w), height_(surfaceOf(surface)->h) {}

// The source keeps its size but loses its surface: its destructor then frees null, which SDL
// ignores, and its convertTo() answers false.
OpenedImage::OpenedImage(OpenedImage&& other) noexcept
    : surface_(other.surface_), width_(other.width_), height_(other.height_) {
    other.surface_ = nullptr;
}

OpenedImage& OpenedImage::operator=(OpenedImage&& other) noexcept {
    // Without this test a self-move would free the surface and then go on holding it.
    if (this != &other) {
        SDL_FreeSurface(surfaceOf(surface_));
        surface_ = other.surface_;
        width_ = other.width_;
        height_ = other.height_;
        other.surface_ = nullptr;
    }
    return *this;
}

OpenedImage::~OpenedImage() {
    SDL_FreeSurface(surfaceOf(surface_));
}

bool OpenedImage::convertTo(std::uint32_t* rows, std::int32_t pitchBytes) const {
    SDL_Surface* decoded = surfaceOf(surface_);
    if (decoded == nullptr || rows == nullptr || pitchBytes < width_ * 4) {
        return false;
    }
    // A format of plain pixels converts in one pass into the target. A
    // palette or a colour key needs the surface conversion, which gives
    // keyed pixels a transparent alpha; its rows are then copied.
    if (!SDL_ISPIXELFORMAT_INDEXED(decoded->format->format) && !SDL_HasColorKey(decoded)) {
        return SDL_ConvertPixels(width_, height_, decoded->format->format, decoded->pixels,
                                 decoded->pitch, SDL_PIXELFORMAT_ARGB8888, rows, pitchBytes) == 0;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) {
        return false;
    }
    // The two pitches may differ, so each row is copied on its own. With a width of 3 and a target
    // pitch of 16, 12 bytes are written and the last 4 stay as they were.
    for (int y = 0; y < argb->h; ++y) {
        std::memcpy(reinterpret_cast<std::uint8_t*>(rows) +
                        static_cast<std::size_t>(y) * pitchBytes,
                    static_cast<const std::uint8_t*>(argb->pixels) +
                        static_cast<std::size_t>(y) * argb->pitch,
                    static_cast<std::size_t>(argb->w) * 4);
    }
    SDL_FreeSurface(argb);
    return true;
}

std::optional<OpenedImage> openImage(const std::uint8_t* data, std::size_t size) {
    return decode(data, size);
}

std::optional<OpenedImage> openImageFile(const std::string& path) {
    std::FILE* in = platform::fs::open(platform::utf8ToUtf16(path), "rb");
    if (in == nullptr) {
        return std::nullopt;
    }
    // A failed seek gives -1, as a failed ftell does, so one test on the length refuses both along
    // with an empty file.
    const long length = std::fseek(in, 0, SEEK_END) == 0 ? std::ftell(in) : -1;
    if (length <= 0 || static_cast<std::uint64_t>(length) > kMaxPictureFileBytes ||
        std::fseek(in, 0, SEEK_SET) != 0) {
        std::fclose(in);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    // A short read, as when the file shrank after it was measured, is refused instead of decoding
    // a buffer with a zeroed tail.
    if (got != bytes.size()) {
        return std::nullopt;
    }
    return decode(bytes.data(), bytes.size());
}

std::optional<DecodedImage> decodeImage(const std::uint8_t* data, std::size_t size) {
    return converted(openImage(data, size));
}

std::optional<DecodedImage> decodeImageFile(const std::string& path) {
    return converted(openImageFile(path));
}

void applyColourKey(DecodedImage& image, std::uint32_t key) {
    applyColourKey(image.pixels.data(), image.width * 4, image.width, image.height, key);
}

void applyColourKey(std::uint32_t* rows, std::int32_t pitchBytes, std::int32_t width,
                    std::int32_t height, std::uint32_t key) {
    // Replacing 0 by 0 would change nothing, so leaving early only saves the pass.
    if (key == 0) {
        return;
    }
    for (std::int32_t y = 0; y < height; ++y) {
        // The pitch counts bytes, hence the step through a byte pointer; values between `width`
        // and the pitch are not touched.
        std::uint32_t* row = reinterpret_cast<std::uint32_t*>(
            reinterpret_cast<std::uint8_t*>(rows) + static_cast<std::size_t>(y) * pitchBytes);
        std::replace(row, row + width, key, 0u);
    }
}

} // namespace platform::image
