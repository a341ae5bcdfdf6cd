#include "platform/graphics/Surface.h"

#include "platform/graphics/OpacityMasks.h"

#include <algorithm>

namespace platform::gfx {

Surface::Surface(std::int32_t width, std::int32_t height, std::int32_t extraPitchBytes)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pitch_(((width_ * 4 + 15) & ~15) + std::max(extraPitchBytes & ~3, 0)),
      bytes_(new std::byte[static_cast<std::size_t>(pitch_) * height_ + 16]()) {}

Surface::~Surface() {
    settle();
}

void Surface::fill(std::uint32_t argb) {
    for (std::int32_t y = 0; y < height_; ++y) {
        std::fill_n(row(y), width_, argb);
    }
}

const OpacityMasks& Surface::opacity() const {
    if (masks_ == nullptr) {
        // Read without landing: queued draws only ever write the back
        // buffer, never a surface they read, and the queue asks for the
        // masks of surfaces it has already taken on.
        masks_ = std::make_unique<OpacityMasks>(
            reinterpret_cast<const std::uint32_t*>(bytes_.get()), pitch_, width_, height_);
    }
    return *masks_;
}

void Surface::dropMasks() {
    masks_.reset();
}

} // namespace platform::gfx
