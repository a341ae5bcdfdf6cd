/*
 * Sets single pixels and filled rectangles on either a Surface or a DecodedImage, dropping
 * whatever falls outside the picture.
 */
#include "tools/common/PixelDrawing.h"

#include <cstddef>

namespace tools {

void put(platform::gfx::Surface& s, std::int32_t x, std::int32_t y, std::uint32_t argb) {
    if (x >= 0 && y >= 0 && x < s.width() && y < s.height()) {
        s.setPixel(x, y, argb);
    }
}

void put(platform::image::DecodedImage& image, std::int32_t x, std::int32_t y, std::uint32_t argb) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height) {
        // Pixels are stored row by row, so in an image 10 wide, (3, 2) is index 23. The factors
        // are widened before multiplying to avoid 32-bit overflow.
        image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                     static_cast<std::size_t>(x)] = argb;
    }
}

namespace {

template <typename Picture>
void fillClipped(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 std::uint32_t argb) {
    // Clipping is left to put, pixel by pixel, so a rectangle may hang over an edge. A zero or
    // negative size draws nothing.
    for (std::int32_t py = y; py < y + h; ++py) {
        for (std::int32_t px = x; px < x + w; ++px) {
            put(picture, px, py, argb);
        }
    }
}

} // namespace

void fillRect(platform::gfx::Surface& s, std::int32_t x, std::int32_t y, std::int32_t w,
              std::int32_t h, std::uint32_t argb) {
    fillClipped(s, x, y, w, h, argb);
}

void fillRect(platform::image::DecodedImage& image, std::int32_t x, std::int32_t y, std::int32_t w,
              std::int32_t h, std::uint32_t argb) {
    fillClipped(image, x, y, w, h, argb);
}

} // namespace tools
