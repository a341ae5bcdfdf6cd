/*
 * Sorts each texel by its alpha into two bit sets of the same layout, so that later draws can test
 * 64 texels with one word.
 */
#include "platform/graphics/OpacityMasks.h"

namespace platform::gfx {

OpacityMasks::OpacityMasks(const std::uint32_t* pixels, std::int32_t pitchBytes, std::int32_t width,
                           std::int32_t height)
    : height_(height), shown_(static_cast<std::size_t>((width + 63) / 64 + 1) * height, 0),
      opaque_(shown_.size(), 0) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(pixels);
    for (std::int32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            bytes + static_cast<std::ptrdiff_t>(y) * pitchBytes);
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t alpha = row[x] >> 24;
            // Words run down a column before moving to the next: with height 10, texel (70, 2) is
            // bit 6 of word 12.
            const std::size_t at = static_cast<std::size_t>(x >> 6) * height + y;
            const std::uint64_t bit = std::uint64_t{1} << (x & 63);
            if (alpha != 0) {
                shown_[at] |= bit;
            }
            if (alpha == 0xFF) {
                opaque_[at] |= bit;
            }
        }
    }
}

} // namespace platform::gfx
