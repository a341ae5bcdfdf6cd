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

class OpacityMasks;

// Draws recorded against surfaces but not carried out yet (the device's
// queue). A surface that such draws read or write lands them before anyone
// else touches its pixels, so the queue cannot be seen from outside.
class PendingDraws {
public:
    virtual void land() = 0;

protected:
    ~PendingDraws() = default;
};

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
    // Lands the draws that still read or write this surface.
    ~Surface();

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // Distance between rows in bytes.
    std::int32_t pitch() const { return pitch_; }

    // Every access to the pixels goes through row(): it lands pending draws
    // first, and a writable row drops the opacity summary.
    std::uint32_t* row(std::int32_t y) {
        settle();
        if (masks_ != nullptr) [[unlikely]] {
            dropMasks();
        }
        return reinterpret_cast<std::uint32_t*>(bytes_.get() +
                                                static_cast<std::size_t>(y) * pitch_);
    }
    const std::uint32_t* row(std::int32_t y) const {
        settle();
        return reinterpret_cast<const std::uint32_t*>(bytes_.get() +
                                                      static_cast<std::size_t>(y) * pitch_);
    }
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const { return row(y)[x]; }
    void setPixel(std::int32_t x, std::int32_t y, std::uint32_t argb) { row(y)[x] = argb; }
    void fill(std::uint32_t argb);
    Rect bounds() const { return {0, 0, width_, height_}; }

    // Which texels are see-through and which opaque, made on first use and
    // kept until the pixels are next written.
    const OpacityMasks& opacity() const;

    // The queue whose draws involve this surface, or null. Set and cleared
    // by the queue itself.
    void setPending(PendingDraws* pending) const { pending_ = pending; }
    PendingDraws* pending() const { return pending_; }

private:
    void settle() const {
        if (pending_ != nullptr) [[unlikely]] {
            pending_->land();
        }
    }
    void dropMasks();

    std::int32_t width_;
    std::int32_t height_;
    std::int32_t pitch_;
    std::unique_ptr<std::byte[]> bytes_;
    mutable PendingDraws* pending_ = nullptr;
    mutable std::unique_ptr<OpacityMasks> masks_;
};

} // namespace platform::gfx
