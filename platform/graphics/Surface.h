#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::gfx {

// A rectangle in pixels, right and bottom exclusive.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Surfaces larger than this in either direction are never made: sizes come
// from content files, so they are capped before anything is allocated.
constexpr std::int32_t kMaxSurfaceSide = 8192;

// A block of 32-bit A8R8G8B8 pixels (0xAARRGGBB in a uint32, so B, G, R, A
// in memory on this little-endian machine). Rows are `pitch` bytes apart and
// the pitch may be wider than 4 x width: every writer and reader steps rows by
// the pitch, never by the width. Textures, off-screen image surfaces and the
// back buffer are all surfaces; the device makes them.
class Surface final {
public:
    // A zero-filled surface; the pitch is rounded up to a multiple of
    // 16 bytes and widened by `extraPitchBytes` (a multiple of 4).
    Surface(std::int32_t width, std::int32_t height, std::int32_t extraPitchBytes = 0);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // Distance between rows in bytes.
    std::int32_t pitch() const { return pitch_; }

    std::uint32_t* row(std::int32_t y) {
        return reinterpret_cast<std::uint32_t*>(bytes_.get() +
                                                static_cast<std::size_t>(y) * pitch_);
    }
    const std::uint32_t* row(std::int32_t y) const {
        return reinterpret_cast<const std::uint32_t*>(bytes_.get() +
                                                      static_cast<std::size_t>(y) * pitch_);
    }
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const { return row(y)[x]; }
    void setPixel(std::int32_t x, std::int32_t y, std::uint32_t argb) { row(y)[x] = argb; }
    void fill(std::uint32_t argb);
    Rect bounds() const { return {0, 0, width_, height_}; }

private:
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t pitch_;
    std::unique_ptr<std::byte[]> bytes_;
};

} // namespace platform::gfx
